// The item catalogue shared by client and server: every item's kind, worth, bonuses and texts,
// with lookups that hand out the table's own rows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/item_definition.h"
#include "shared/lamp_reward.h"

class ItemDB {
public:
    // Stored in rows as the integer value, so each member keeps its number.
    enum ItemType : int {
        WEAPON_MELEE = 0,
        WEAPON_RANGED = 1,
        WEAPON_MAGIC = 2,
        AMMO = 3,
        ARMOUR_HEAD = 4,
        ARMOUR_BODY = 5,
        ARMOUR_LEGS = 6,
        ARMOUR_HANDS = 7,
        ARMOUR_FEET = 8,
        ARMOUR_CAPE = 9,
        ARMOUR_NECK = 10,
        ARMOUR_RING = 11,
        TOOL = 12,
        FOOD_RAW = 13,
        FOOD_COOKED = 14,
        CONSUMABLE = 15,
        JUNK = 16,
        CURRENCY = 17,
        ARMOUR_SHIELD = 18,
    };
    static constexpr int ITEM_TYPE_COUNT = 19;

    // Every row, in table order.
    static const std::span<const ItemDefinition> ITEMS;

    // The row, or the empty row after logging "[ItemDB] Unknown item_id: %s".
    static const ItemDefinition& get_item(std::string_view item_id);
    // The row's "stackable"; an unknown id logs as get_item does and answers false.
    static bool is_stackable(std::string_view item_id);

    // Silent readers, for windows that label whatever id the server sends.
    static bool exists(std::string_view item_id);
    // The row, or the empty row, without logging.
    static const ItemDefinition& find(std::string_view item_id);
    // The catalogue name, or the id itself when the id is not in the catalogue.
    static std::string item_name(std::string_view item_id);
    // The kind, or -1 when the id is not in the catalogue.
    static int item_type(std::string_view item_id);
    // "assets/items/<id>.png" for a catalogue id; "" for any other id, so text from the
    // server never becomes a file path.
    static std::string icon_path(std::string_view item_id);
    // The ids of one kind, in table order.
    static std::vector<std::string_view> ids_of_type(int type);

    // What a kind allows in the inventory.
    static bool is_wearable_type(int type);
    static bool is_edible_type(int type);
    static bool is_hotbar_type(int type);
};
