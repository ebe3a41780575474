// Three bright dots on a flattened ring; the node's rotation turns them.
#include "client/vfx/stun_stars.h"

#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"

void StunStars::_draw(Canvas& canvas) {
    for (int i = 0; i < COUNT; ++i) {
        const double a = 2.0 * std::numbers::pi * i / COUNT;
        const Vector2 at(std::cos(a) * RING_PX, std::sin(a) * RING_PX);
        canvas.draw_circle(at, 3.0, color.with_alpha(0.4f));
        canvas.draw_circle(at, 1.6, color);
    }
}
