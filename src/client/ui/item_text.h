// How item windows read inventory entries and word item texts: names from the catalogue,
// stack labels, quantities kept inside the range the request messages carry.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/variant.h"

class ItemText {
public:
    // The catalogue name, or the id itself.
    static String name(std::string_view item_id);
    // "%s ×%d" with the name and the quantity.
    static String stack_label(std::string_view item_id, int quantity);
    // Underscores to spaces, each word capitalised ("light_armour" -> "Light Armour").
    static String words(std::string_view id);

    // The entry's item id, or "" when the entry is no map or names no item.
    static String entry_item(const Variant& entry);
    // The entry's "quantity" (`missing` when absent), clamped to 32-bit range.
    static int entry_quantity(const Variant& entry, int missing);
    // Sums "quantity" over the entries holding `item_id`, each absent one counting `missing`.
    static int64_t held(const Array& inventory, std::string_view item_id, int missing);
    // An int64 from outside data clamped into the 32-bit range.
    static int clamp_int(int64_t value);
};
