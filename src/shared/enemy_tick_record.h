// One enemy as the tick message carries it, decoded.
#pragma once

#include <cstdint>

#include "platform/core/vector2i.h"

struct EnemyTickRecord {
    int32_t enemy_id = 0;  // the server's instance id
    Vector2i tile;         // world tile, 0-65535 per axis
    int32_t hp = 0;

    bool operator==(const EnemyTickRecord&) const = default;
};
