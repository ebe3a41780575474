// Reads and rebuilds the inventory list; nothing the server sends can make it grow past its slots.
#include "shared/inventory_list.h"

#include "platform/core/log.h"

namespace {
// Turns the server's inventory list into a fixed array of typed slots and back, and counts items
// over those slots. Reading checks each entry and leaves the slot empty when it is malformed, so
// the other methods need no type checks. One shared empty value answers for indexes outside the
// array, which lets slot() return a reference in every case.
const std::optional<InventoryItem> NO_ITEM;
}

InventoryList InventoryList::from_entries(const Array& entries) {
    InventoryList list;
    if (entries.size() > static_cast<size_t>(SLOTS)) {
        log_warning("InventoryList", str_format("Inventory of %zu entries; only the first %d are slots.",
                                                entries.size(), SLOTS));
    }
    // The position in the list decides the slot; a "slot" key inside an entry is not read. A
    // skipped entry leaves its slot empty, so later ones do not move up.
    for (int i = 0; i < SLOTS && static_cast<size_t>(i) < entries.size(); ++i) {
        const Variant& entry = entries.at(static_cast<size_t>(i));
        if (!entry.is_dict()) continue;
        const Dictionary& d = entry.as_dict();
        const Variant& id = d.get("item_id");
        if (!id.is_string() || id.as_string().empty()) continue;
        InventoryItem item{id.as_string(), std::nullopt};
        const Variant& quantity = d.get("quantity");
        if (quantity.is_int()) item.quantity = quantity.as_int();
        list._slots[static_cast<size_t>(i)] = std::move(item);
    }
    return list;
}

const std::optional<InventoryItem>& InventoryList::slot(int index) const {
    if (index < 0 || index >= SLOTS) return NO_ITEM;
    return _slots[static_cast<size_t>(index)];
}

int64_t InventoryList::count_of(std::string_view item_id, int64_t missing) const {
    int64_t total = 0;
    for (const auto& s : _slots) {
        if (!s || s->item_id != item_id) continue;
        // Saturate rather than wrap: the server's numbers are outside data.
        const int64_t q = s->quantity.value_or(missing);
        // Skipping zero and negative stacks also keeps the subtraction from INT64_MAX below from
        // overflowing.
        if (q <= 0) continue;
        if (total > INT64_MAX - q) return INT64_MAX;
        total += q;
    }
    return total;
}

bool InventoryList::is_empty() const {
    for (const auto& s : _slots)
        if (s) return false;
    return true;
}

Array InventoryList::to_entries() const {
    Array out;
    // Full size from the start, so index i stays slot i even after empty slots.
    out.resize(SLOTS);  // nil = empty slot
    for (size_t i = 0; i < _slots.size(); ++i) {
        const auto& s = _slots[i];
        if (!s) continue;
        Dictionary entry;
        entry["slot"] = static_cast<int64_t>(i);
        entry["item_id"] = s->item_id;
        if (s->quantity) entry["quantity"] = *s->quantity;
        out[i] = std::move(entry);
    }
    return out;
}
