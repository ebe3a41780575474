// Fill first, border over it.
#include "platform/ui/style_box.h"

#include <algorithm>

#include "platform/render/canvas.h"

// Shrinks a rectangle by the margins, stopping its size at zero when the margins exceed it, and
// draws a fill and border, skipping either when it would not show.
Rect2 StyleBox::content_rect(Rect2 r) const {
    return {r.position.x + margin_left, r.position.y + margin_top,
            std::max(0.0, r.size.x - horizontal_margins()), std::max(0.0, r.size.y - vertical_margins())};
}

void StyleBox::draw(Canvas& canvas, Rect2 rect) const {
    if (bg.a > 0.0f) canvas.draw_rect(rect, bg);
    if (border_width > 0 && border.a > 0.0f) canvas.draw_rect(rect, border, false, border_width);
}
