// Separators take no input.
#include "platform/ui/separator.h"

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

// Draws a line in the theme's separator colour, centred across the control and running its full
// length. The minimum size covers only the thickness, so the length comes from the layout.
Separator::Separator(bool vertical, String name) : Control(std::move(name)), _vertical(vertical) {
    mouse_filter = MouseFilter::IGNORE;
}

Vector2 Separator::_get_minimum_size() const {
    // A thickness of 2 asks for 6, which leaves 2 on each side of the line.
    const double t = thickness + 4.0;
    return _vertical ? Vector2(t, 0.0) : Vector2(0.0, t);
}

void Separator::_draw(Canvas& canvas) {
    const Color c = Theme::get().separator;
    const Vector2 s = get_size();
    if (_vertical)
        canvas.draw_rect(Rect2(std::floor((s.x - thickness) * 0.5), 0, thickness, s.y), c);
    else
        canvas.draw_rect(Rect2(0, std::floor((s.y - thickness) * 0.5), s.x, thickness), c);
}
