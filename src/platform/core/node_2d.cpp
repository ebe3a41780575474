// Transforms of canvas nodes.
#include "platform/core/node_2d.h"

// Stores a transform as position, rotation and scale; the global setters first apply the inverse
// of the canvas parent's global transform, or take the value as it is when there is no such
// parent.
void Node2D::set_transform(const Transform2D& t) {
    position = t.origin;
    rotation = t.get_rotation();
    scale = t.get_scale();
}

void Node2D::set_global_transform(const Transform2D& t) {
    const CanvasItem* parent = get_canvas_parent();
    set_transform(parent ? parent->get_global_transform().affine_inverse() * t : t);
}

void Node2D::set_global_position(Vector2 p) {
    const CanvasItem* parent = get_canvas_parent();
    position = parent ? parent->get_global_transform().affine_inverse().xform(p) : p;
}
