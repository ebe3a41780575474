// One stack of items as the server keeps it, and its map form (ItemStackDict) on the wire.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/variant.h"

// A plain value: every inventory slot, bank row and trade offer holds its own copy, so a
// change to one can never show up in another.
class ItemStack {
public:
    String item_id;
    int64_t quantity = 1;

    ItemStack() = default;
    explicit ItemStack(String item_id_, int64_t quantity_ = 1)
        : item_id(std::move(item_id_)), quantity(quantity_) {}

    // ItemStackDict: {"item_id": String, "quantity": int}.
    Dictionary to_dict() const;
    // Reads an ItemStackDict with defaults "" and 1. A quantity below 1 is refused (nothing),
    // since such a stack would let a transfer create or destroy items.
    static std::optional<ItemStack> from_dict(const Dictionary& map);

    bool operator==(const ItemStack&) const = default;
};
