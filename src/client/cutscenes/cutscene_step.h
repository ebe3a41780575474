// One step of a cutscene: its op and the fields that op reads. A field left unset takes the
// op's own default when the player reads it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/vector2i.h"

struct CutsceneStep {
    std::string_view op{};
    // "bars": slide in (true) or out.
    std::optional<bool> on{};
    // "camera": what to pan to, "player" or "wisp"; anything else pans to `tile`.
    std::string_view camera_on{};
    // "tint": "dusk", "morning", anything else clears.
    std::string_view mode{};
    // "actor": the NPC id it stands in for, its scene and whether it faces the other way.
    std::string_view id{};
    std::string_view scene{};
    bool flip = false;
    // Local to the cutscene's zone.
    std::optional<Vector2i> tile{};
    std::optional<double> secs{};
    // "fade": the opacity to reach.
    std::optional<double> to{};
    std::string_view speaker{};
    std::string_view text{};
    // "event": the name raised.
    std::string_view name{};

    double secs_or(double fallback) const { return secs.value_or(fallback); }
};
