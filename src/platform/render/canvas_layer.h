// A screen-space layer: its canvas items ignore the camera and the world tint, and layers are
// drawn in the order of `layer` (below 0 under the world, from 0 above it), ties by tree order.
#pragma once

#include <cstdint>

#include "platform/core/node.h"
#include "platform/core/transform2d.h"

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(String name = "CanvasLayer") : Node(std::move(name)) {}

    int layer = 1;
    bool visible = true;
    Vector2 offset;
    double rotation = 0.0;
    Vector2 scale{1.0, 1.0};

    Transform2D get_transform() const { return Transform2D::from(offset, rotation, scale); }

    // Where a layer number falls in the drawing order: layers below 0, the world (0), then
    // layers from 0 up. Input routing ranks layers by the same key.
    static int64_t draw_key(int layer_number) {
        return static_cast<int64_t>(layer_number) * 2 + (layer_number >= 0 ? 1 : -1);
    }
};
