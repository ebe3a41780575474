// The reward of a rubbed lamp: experience and the masteries the player may choose it for.
#pragma once

#include <span>
#include <string_view>

struct LampReward {
    int xp = 0;
    // Menu order: the inventory offers one "Rub" entry per mastery, in this order.
    std::span<const std::string_view> masteries;

    constexpr bool empty() const { return xp == 0 && masteries.empty(); }
};
