// One item-on-item recipe, made from the inventory menu of its "from" item.
#pragma once

#include <optional>
#include <string_view>

#include "shared/item_quantities.h"

struct ItemRecipe {
    std::string_view id;     // "" only on the empty row handed out for unknown ids
    std::string_view label;  // readers show "Make" when it is ""
    std::string_view from_item;
    ItemQuantities inputs;
    ItemQuantities outputs;
    std::string_view mastery;
    int xp = 0;
    std::optional<int> req_level;  // absent: no level requirement

    constexpr bool empty() const { return id.empty(); }
};
