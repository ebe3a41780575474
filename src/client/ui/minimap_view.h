// What the minimap asks the client for ten times a second: the local player's position and
// the dots around it, all in world pixels.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2.h"

struct MinimapDot {
    Vector2 position;
    // "npc", "enemy", "player", "item" or "self".
    String kind;

    bool operator==(const MinimapDot&) const = default;
};

struct MinimapView {
    Vector2 centre;
    std::vector<MinimapDot> dots;
};

// No view (no local player yet) leaves the minimap as it was.
using MinimapViewProvider = std::function<std::optional<MinimapView>()>;
