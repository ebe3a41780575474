// A polyline node: per-point colours, a gradient along it (or one colour), a width, and optionally a texture
// stretched along each segment (beams).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/gradient.h"
#include "platform/render/texture.h"

class Line2D : public Node2D, public CanvasDrawable {
public:
    explicit Line2D(String name = "Line2D") : Node2D(std::move(name)) {}

    std::vector<Vector2> points;
    std::vector<Color> point_colors;  // one per point, or empty for `default_color`
    Color default_color;
    double width = 10.0;
    std::shared_ptr<Texture> texture;
    // Colours the line from its first point (0) to its last (1), in place of the other colours.
    std::shared_ptr<Gradient> gradient;

    void _draw(Canvas& canvas) override;

private:
    std::vector<Color> _gradient_colors;  // kept across frames, so drawing allocates nothing
};
