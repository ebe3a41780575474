// The world tint: multiplies the colour of everything drawn in the world (not screen-space
// layers). The first visible one in the world counts.
#pragma once

#include "platform/core/node_2d.h"

class CanvasModulate : public Node2D {
public:
    explicit CanvasModulate(String name = "CanvasModulate") : Node2D(std::move(name)) {}
    Color color;
};
