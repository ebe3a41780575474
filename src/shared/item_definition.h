// One row of the item catalogue. Optional columns are std::optional (or "" / nullptr) so a
// reader can tell a column that is absent from one that holds the default.
#pragma once

#include <optional>
#include <string_view>

#include "shared/lamp_reward.h"

struct ItemDefinition {
    std::string_view id;  // "" only on the empty row handed out for unknown ids
    std::string_view name;
    int type = -1;  // an ItemDB::ItemType value; -1 when there is no row
    bool stackable = false;
    int value = 0;
    int attack_bonus = 0;
    int strength_bonus = 0;
    int defence_bonus = 0;
    int ranged_bonus = 0;
    int magic_bonus = 0;
    int req_level = 1;
    std::string_view req_mastery;  // "" means no requirement

    std::optional<int> heal_hp;
    std::optional<bool> is_fish;
    std::string_view weapon_mastery;  // "" when the item is no weapon
    std::optional<int> attack_speed;
    std::optional<int> attack_range;
    std::optional<int> ranged_strength;
    std::optional<bool> two_handed;
    std::string_view examine;    // "" when the item has no sentence of its own
    std::string_view read_text;  // lines separated by '\n'; "" when not readable
    const LampReward* lamp = nullptr;

    constexpr bool empty() const { return id.empty(); }
};
