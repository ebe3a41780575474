// The inventory as the server sends it (a list of InventoryEntry values, index = slot), read
// into typed slots with every key defaulted; panels get the list form back from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/variant.h"
#include "shared/constants.h"

struct InventoryItem {
    String item_id;
    // Absent when the entry carried none: readers keep their own default (1 when a stack is
    // drawn or listed, 0 when items are counted).
    std::optional<int64_t> quantity;

    bool operator==(const InventoryItem&) const = default;
};

class InventoryList {
public:
    static constexpr int SLOTS = Constants::INVENTORY_SLOTS;

    // An entry that is not a map with a non-empty string "item_id" is an empty slot; entries
    // past the last slot are dropped with a warning.
    static InventoryList from_entries(const Array& entries);

    // Empty for an empty slot and for an index outside 0..SLOTS-1.
    const std::optional<InventoryItem>& slot(int index) const;
    // Items of that id over every slot, saturating; a stack without a quantity counts `missing`
    // (0 when items are counted, 1 where a stack counts as the one item it is drawn as), and a
    // stack of none or fewer counts nothing.
    int64_t count_of(std::string_view item_id, int64_t missing = 0) const;
    bool is_empty() const;

    // SLOTS entries: nil for an empty slot, else a map with "slot", "item_id" and, when known,
    // "quantity".
    Array to_entries() const;

    bool operator==(const InventoryList&) const = default;

private:
    std::array<std::optional<InventoryItem>, SLOTS> _slots;
};
