// A view that can face a point in the world (enemies turn toward what their beam sweeps).
#pragma once

#include "platform/core/vector2.h"

class Turnable {
public:
    virtual ~Turnable() = default;
    virtual void turn_to(Vector2 world_point) = 0;
};
