// One recipe of a crafting station: what a craft consumes and makes, and which tab holds it.
#pragma once

#include <optional>
#include <string_view>

#include "shared/item_quantities.h"

struct StationRecipe {
    std::string_view station;  // the station type the recipe belongs to
    std::string_view id;       // "" only on the empty row handed out for unknown ids
    std::string_view label;
    ItemQuantities inputs;
    std::string_view output;
    int qty = 1;
    std::string_view mastery;  // "" means no mastery and no requirement
    int req_level = 1;
    int xp = 0;
    std::string_view group;  // "" when the recipe sits in no explicit tab
    // Overrides the station's tool when present; an explicit "" means no tool at all.
    std::optional<std::string_view> tool;

    constexpr bool empty() const { return id.empty(); }
};
