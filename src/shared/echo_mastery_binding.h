// What unlocks an echo: a mastery reaching one of its rank levels.
#pragma once

#include <string_view>

struct EchoMasteryBinding {
    std::string_view echo_id;  // "" only on the empty row
    std::string_view mastery;
    int level = 0;

    constexpr bool empty() const { return echo_id.empty(); }
};
