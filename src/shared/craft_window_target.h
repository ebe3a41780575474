// Which portable station window, and which tab of it, two inventory items open together.
#pragma once

#include <string_view>

struct CraftWindowTarget {
    std::string_view station;  // "" when the two items open no window
    std::string_view group;    // "" when the matching recipe sits in no tab

    constexpr bool empty() const { return station.empty(); }
    bool operator==(const CraftWindowTarget&) const = default;
};
