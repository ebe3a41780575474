// The circle is the largest that fits: its radius is the smaller half side.
#include "platform/ui/circle_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/canvas.h"

// Hit testing and the ring use the same centre and radius, both worked out from the current size,
// so they stay in step when the control is resized.
CircleMask::CircleMask(String name) : Control(std::move(name)) {
    clip_contents = true;
}

double CircleMask::get_radius() const {
    return std::min(get_size().x, get_size().y) * 0.5;
}

bool CircleMask::has_point(Vector2 local) const {
    return local.distance_to(get_center()) <= get_radius();
}

void CircleMask::_draw(Canvas& canvas) {
    if (texture) canvas.draw_texture_rect(texture.get(), Rect2({}, get_size()));
    if (ring_width <= 0.0 || ring_color.a <= 0.0f) return;
    constexpr int SEGMENTS = 48;
    std::vector<Vector2> points;
    points.reserve(SEGMENTS + 1);
    // Half the width comes off so that a stroke centred on the path ends at the circle: radius 50
    // and width 2 give a path at 49.
    const double r = get_radius() - ring_width * 0.5;
    // Runs to SEGMENTS inclusive, so the last point meets the first and closes the ring.
    for (int i = 0; i <= SEGMENTS; ++i) {
        const double a = 6.283185307179586 * i / SEGMENTS;
        points.push_back(get_center() + Vector2(std::cos(a), std::sin(a)) * r);
    }
    const Color c[1] = {ring_color};
    canvas.draw_polyline(points, c, ring_width);
}
