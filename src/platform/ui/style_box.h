// The look of a rectangle: fill, border and the inner margins content keeps from the edge.
#pragma once

#include "platform/core/color.h"
#include "platform/core/rect2.h"

class Canvas;

struct StyleBox {
    Color bg{0.0f, 0.0f, 0.0f, 0.0f};
    Color border{0.0f, 0.0f, 0.0f, 0.0f};
    int border_width = 0;
    double margin_left = 0.0, margin_top = 0.0, margin_right = 0.0, margin_bottom = 0.0;

    double horizontal_margins() const { return margin_left + margin_right; }
    double vertical_margins() const { return margin_top + margin_bottom; }
    // The rectangle less the margins.
    Rect2 content_rect(Rect2 r) const;
    void draw(Canvas& canvas, Rect2 rect) const;
};
