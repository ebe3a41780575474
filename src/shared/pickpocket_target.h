// Typed rows of the pickpocket table: who can be robbed, for how much, and at what risk.
#pragma once

#include <span>
#include <string_view>

// One possible extra item of a success; quantities run from min to max inclusive.
struct PickpocketLootEntry {
    std::string_view item;
    double chance = 0.0;
    int min = 1;
    int max = 1;
};

struct PickpocketTarget {
    std::string_view key;  // "" marks the empty row handed out for an unknown key
    std::string_view name;
    int req_level = 1;  // on the mastery scale, 1 to 40
    int xp = 0;
    int coins_min = 0;
    int coins_max = 0;
    int fail_damage = 0;
    int stun_ticks = 0;
    std::span<const PickpocketLootEntry> loot;

    constexpr bool empty() const { return key.empty(); }
};

// The extra item of one success; an empty item means none. Keys differ from ItemStackDict's on purpose.
struct PickpocketLoot {
    std::string_view item;
    int qty = 0;

    constexpr bool empty() const { return item.empty(); }
};
