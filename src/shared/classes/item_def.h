// The server's typed copy of one item catalogue row.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/variant.h"

class ItemDef {
public:
    String id;
    String name;
    int type = 0;  // an ItemDB::ItemType value
    bool stackable = false;
    int value = 0;
    int heal_hp = 0;
    int attack_bonus = 0;
    int strength_bonus = 0;
    int defence_bonus = 0;
    int ranged_bonus = 0;
    int magic_bonus = 0;
    int req_level = 1;
    String req_mastery;

    // A copy of the catalogue row; nothing (after logging) for an id the catalogue lacks.
    static std::optional<ItemDef> from_id(std::string_view item_id);
};
