// A canvas node with a position, rotation and scale relative to its canvas parent.
#pragma once

#include "platform/core/canvas_item.h"
#include "platform/core/vector2.h"

class Node2D : public CanvasItem {
public:
    explicit Node2D(String name = "Node2D") : CanvasItem(std::move(name)) {}

    Vector2 position;
    double rotation = 0.0;  // radians
    Vector2 scale{1.0, 1.0};

    Transform2D get_transform() const override { return Transform2D::from(position, rotation, scale); }
    void set_transform(const Transform2D& t);

    Vector2 get_global_position() const { return get_global_transform().origin; }
    void set_global_position(Vector2 p);
    void set_global_transform(const Transform2D& t);
    // A point in this node's space to global space and back.
    Vector2 to_global(Vector2 local) const { return get_global_transform().xform(local); }
    Vector2 to_local(Vector2 global) const { return get_global_transform().affine_inverse().xform(global); }
};
