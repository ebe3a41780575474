// A shape that blocks 2D lights: a closed polygon in the node's own pixels.
#pragma once

#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"

class LightOccluder2D : public Node2D {
public:
    explicit LightOccluder2D(String name = "LightOccluder2D") : Node2D(std::move(name)) {}
    std::vector<Vector2> polygon;
    // Off: the polygon occludes from both sides.
    bool cull_disabled = false;
};
