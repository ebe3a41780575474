// One kind of gathering node. Absent respawn ticks or depletion chance stay absent, so the
// server's node record keeps its own defaults.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "shared/fishing_method.h"

struct ResourceKindDefinition {
    std::string_view id;  // empty for the row of an unknown kind
    std::string_view type;
    std::string_view name;
    std::string_view skill;
    std::string_view loot_item_id;
    int xp_reward = 0;
    int req_level = 1;
    std::string_view tool_required;
    // Absent values leave the server's node record at its own defaults.
    std::optional<int> respawn_ticks;
    std::optional<double> deplete_chance;
    std::span<const FishingMethod> methods;

    bool empty() const { return id.empty(); }
};
