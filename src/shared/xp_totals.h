// Total XP by skill or mastery name, as the server sends it (XpTotals), kept in the order it came.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/variant.h"

class XpTotals {
public:
    using Entry = std::pair<String, int64_t>;

    // Only entries with a number are kept (a real is cut to an integer); others are skipped.
    static XpTotals from_dict(const Dictionary& totals);

    // 0 for a name not held.
    int64_t get(std::string_view name) const;
    bool has(std::string_view name) const;
    // A known name keeps its place; a new one goes last.
    void set(std::string_view name, int64_t total);
    const std::vector<Entry>& entries() const { return _entries; }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool operator==(const XpTotals&) const = default;

private:
    std::vector<Entry> _entries;
};
