// A uniform light over the whole world view (the sun): colour x energy added everywhere.
#pragma once

#include "platform/core/node_2d.h"

class DirectionalLight2D : public Node2D {
public:
    explicit DirectionalLight2D(String name = "DirectionalLight2D") : Node2D(std::move(name)) {}
    bool enabled = true;
    Color color;
    double energy = 1.0;
};
