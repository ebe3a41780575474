// A filled rectangle.
#include "platform/ui/color_rect.h"

#include "platform/render/canvas.h"

// Fills the control's whole current size with its one colour.
void ColorRect::_draw(Canvas& canvas) {
    canvas.draw_rect(Rect2({}, get_size()), color);
}
