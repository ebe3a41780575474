// Item wording shared by the inventory, bank, shop, trade and crafting windows.
#include "client/ui/item_text.h"

#include <climits>

#include "platform/core/log.h"
#include "shared/item_db.h"

// Turns item ids into display text and loosely typed inventory entries into plain values. The
// entry readers accept any Variant and fall back when it is no map, and held adds up what they
// return.
String ItemText::name(std::string_view item_id) {
    return ItemDB::item_name(item_id);
}

String ItemText::stack_label(std::string_view item_id, int quantity) {
    return str_format("%s ×%d", name(item_id).c_str(), quantity);
}

String ItemText::words(std::string_view id) {
    String out;
    out.reserve(id.size());
    bool word_start = true;
    for (const char c : id) {
        if (c == '_' || c == ' ') {
            out.push_back(' ');
            word_start = true;
            continue;
        }
        // Only ASCII a to z is raised; other bytes are copied unchanged, so "tier_2_bow" gives
        // "Tier 2 Bow".
        const bool lower = c >= 'a' && c <= 'z';
        out.push_back(word_start && lower ? static_cast<char>(c - 'a' + 'A') : c);
        word_start = false;
    }
    return out;
}

String ItemText::entry_item(const Variant& entry) {
    if (!entry.is_dict()) return {};
    return entry.as_dict().get_string("item_id", "");
}

int ItemText::entry_quantity(const Variant& entry, int missing) {
    if (!entry.is_dict()) return missing;
    return clamp_int(entry.as_dict().get_int("quantity", missing));
}

int64_t ItemText::held(const Array& inventory, std::string_view item_id, int missing) {
    int64_t total = 0;
    // entry_item returns "" for a malformed entry, so an empty id would otherwise match those and
    // count them.
    if (item_id.empty()) return 0;
    for (const Variant& entry : inventory) {
        if (entry_item(entry) != item_id) continue;
        const int64_t q = entry_quantity(entry, missing);
        // Saturate: a hostile list of huge stacks must not wrap into a small count.
        if (q > 0 && total > INT64_MAX - q) return INT64_MAX;
        total += q;
    }
    return total;
}

// The range is checked before the cast, so 3000000000 becomes 2147483647 instead of wrapping
// negative.
int ItemText::clamp_int(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
