// One way of fishing a spot: the menu verb, the tools and bait it needs, and what it can catch.
#pragma once

#include <span>
#include <string_view>

struct FishingCatch {
    std::string_view item;
    int level = 1;
    int xp = 0;
};

struct FishingMethod {
    std::string_view verb;                    // empty for the row of "no such method"
    std::span<const std::string_view> tools;  // all of them are needed
    std::string_view bait;                    // used up per catch; "" for none
    std::string_view start;                   // shown when the player starts
    std::span<const FishingCatch> catches;

    bool empty() const { return verb.empty(); }
};
