// One cooking row: what a raw food becomes on a fire or range, and when it burns.
#pragma once

#include <optional>
#include <string_view>

struct CookingRecipe {
    std::string_view raw_item;  // the key; "" only on the empty row
    std::string_view output;
    std::string_view burnt;
    int xp = 0;
    std::optional<int> level;  // absent: no level requirement

    constexpr bool empty() const { return raw_item.empty(); }
};
