// The pointer hit test on a sprite's current frame.
#include "client/input/frame_hit_box.h"

#include <algorithm>
#include <cmath>

#include "platform/render/animated_sprite_2d.h"

bool frame_hit_box_holds(const AnimatedSprite2D& sprite, Vector2 world, double cap, bool scaled,
                         const Rect2& figure) {
    if (!sprite.get_current_texture()) {
        if (figure.size.x <= 0.0 || figure.size.y <= 0.0) return false;
        const Vector2 from = sprite.get_global_position() + figure.position;
        const Vector2 to = from + figure.size;
        return world.x >= from.x && world.x <= to.x && world.y >= from.y && world.y <= to.y;
    }
    const Vector2 cell = sprite.get_current_region().size;
    const Vector2 scale = scaled ? sprite.scale : Vector2(1.0, 1.0);
    // The cap applies after scaling, and a mirrored sprite's negative scale still gives a positive
    // width: a 48 pixel cell at scale -2 is 96, cut to 64 by a cap of 64.
    const double w = std::min(cell.x * std::abs(scale.x), cap);
    const double h = std::min(cell.y * std::abs(scale.y), cap);
    Vector2 centre = sprite.get_global_position();
    if (scaled) centre = centre + Vector2(sprite.offset.x * scale.x, sprite.offset.y * scale.y);
    return std::abs(world.x - centre.x) <= w / 2.0 && std::abs(world.y - centre.y) <= h / 2.0;
}
