// One player as the tick message carries it, decoded.
#pragma once

#include <cstdint>

#include "platform/core/vector2i.h"

struct PlayerTickRecord {
    int32_t peer_id = 0;
    Vector2i tile;        // world tile, 0-65535 per axis
    int hp = 0;           // 0-65535
    bool moving = false;  // changed tile this tick
    bool skulled = false;
    int activity = 0;  // Activity code 0-31
    int facing = 0;    // index into Activity::DIRS

    bool operator==(const PlayerTickRecord&) const = default;
};
