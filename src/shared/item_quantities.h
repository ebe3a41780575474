// A short, fixed-capacity list of item ids with quantities: the inputs or outputs of a recipe,
// small enough to live inside a constant table row.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

class ItemQuantities {
public:
    struct Entry {
        std::string_view item_id;
        int quantity = 0;
    };
    static constexpr size_t CAPACITY = 3;

    constexpr ItemQuantities() = default;
    constexpr ItemQuantities(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            if (_count == CAPACITY) {
                _overflow = true;  // the tables hold this false at compile time
                break;
            }
            _entries[_count++] = e;
        }
    }

    constexpr size_t size() const { return _count; }
    constexpr bool empty() const { return _count == 0; }
    constexpr bool overflowed() const { return _overflow; }
    constexpr const Entry* begin() const { return _entries.data(); }
    constexpr const Entry* end() const { return _entries.data() + _count; }
    constexpr const Entry& operator[](size_t i) const { return _entries[i]; }

    constexpr bool has(std::string_view item_id) const {
        for (const Entry& e : *this) {
            if (e.item_id == item_id) return true;
        }
        return false;
    }
    // 0 when the item is not listed.
    constexpr int quantity_of(std::string_view item_id) const {
        for (const Entry& e : *this) {
            if (e.item_id == item_id) return e.quantity;
        }
        return 0;
    }

private:
    std::array<Entry, CAPACITY> _entries{};
    size_t _count = 0;
    bool _overflow = false;
};
