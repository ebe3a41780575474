// The panel's style.
#include "platform/ui/panel.h"

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

// Draws its own style override when one is set, otherwise the theme's panel style, over its full
// size.
const StyleBox& Panel::get_style() const {
    return style_override ? *style_override : Theme::get().panel;
}

void Panel::_draw(Canvas& canvas) {
    get_style().draw(canvas, Rect2({}, get_size()));
}
