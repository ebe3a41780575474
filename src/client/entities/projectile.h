// What every projectile scene offers its launcher: start here and home in on that node.
#pragma once

#include "platform/core/vector2.h"

class Node2D;

class Projectile {
public:
    virtual ~Projectile() = default;
    // The target is held weakly; the projectile frees itself on arrival.
    virtual void launch(Vector2 from, Node2D* target) = 0;
};
