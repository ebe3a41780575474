// A short ordered list: a few skills or 32 masteries, so a linear lookup is the cheap one.
#include "shared/xp_totals.h"

XpTotals XpTotals::from_dict(const Dictionary& totals) {
    XpTotals out;
    for (const auto& [key, value] : totals) {
        if (!key.is_string() || !value.is_number()) continue;
        out.set(key.as_string(), value.as_int());
    }
    return out;
}

int64_t XpTotals::get(std::string_view name) const {
    for (const auto& [n, total] : _entries)
        if (n == name) return total;
    return 0;
}

bool XpTotals::has(std::string_view name) const {
    for (const auto& e : _entries)
        if (e.first == name) return true;
    return false;
}

void XpTotals::set(std::string_view name, int64_t total) {
    for (auto& [n, t] : _entries) {
        if (n == name) {
            t = total;
            return;
        }
    }
    _entries.emplace_back(String(name), total);
}
