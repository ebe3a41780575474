// Line nodes.
#include "platform/render/line_2d.h"

#include "platform/render/canvas.h"

// Draws the line in the first style it finds: texture, gradient, per-point colours, then the
// default colour. Fewer than two points draw nothing, which also keeps the gradient's divisor,
// size - 1, above zero.
void Line2D::_draw(Canvas& canvas) {
    if (points.size() < 2) return;
    if (texture) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            canvas.draw_textured_line(texture.get(), points[i], points[i + 1], width, default_color);
        return;
    }
    if (gradient) {
        _gradient_colors.resize(points.size());
        // Spaced by index, not distance: five points sample at 0, 0.25, 0.5, 0.75 and 1.
        for (size_t i = 0; i < points.size(); ++i)
            _gradient_colors[i] =
                gradient->sample(static_cast<double>(i) / static_cast<double>(points.size() - 1));
        canvas.draw_polyline(points, _gradient_colors, width);
    } else if (point_colors.size() >= points.size())
        canvas.draw_polyline(points, point_colors, width);
    else
        canvas.draw_polyline(points, std::span<const Color>(&default_color, 1), width);
}
