// A clickable rectangle in the world (or on a screen layer): input routing offers it the
// mouse and touch events that no control took, top-most area first.
#pragma once

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"

class HitArea2D : public Node2D {
public:
    // The group every hit area joins, which input routing reads.
    static constexpr const char* GROUP = "_hit_area";

    explicit HitArea2D(String name = "HitArea2D") : Node2D(std::move(name)) { add_to_group(GROUP); }

    // In the area's own coordinates.
    Rect2 rect{-16.0, -16.0, 32.0, 32.0};
    bool input_pickable = true;

    // A mouse or touch event over the area, with the world position in `position`; a slot that
    // calls accept_event() consumes it.
    Signal<const InputEvent&> input_event;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    void accept_event();
    bool contains_world_point(Vector2 world) const { return rect.has_point(to_local(world)); }
};
