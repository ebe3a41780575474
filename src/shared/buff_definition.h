// One Will buff: category, tier, drain per tick and its stat percentages.
#pragma once

#include <span>
#include <string_view>

enum class BuffCategory : int { MELEE = 0, RANGED = 1, MAGIC = 2 };
enum class BuffTier : int { T1 = 1, T2 = 2, T3 = 3 };

// One stat key ("melee_accuracy_pct", ...) and its percentage; negative lowers the stat.
struct BuffStatPct {
    std::string_view key;
    double pct = 0.0;
};

struct BuffDefinition {
    std::string_view id;  // empty for the row of an unknown buff
    std::string_view name;
    BuffCategory category = BuffCategory::MELEE;
    BuffTier tier = BuffTier::T1;
    int wp_drain = 0;
    std::span<const BuffStatPct> stats;

    constexpr bool empty() const { return id.empty(); }
    // A key the row lacks counts as 0.
    constexpr double stat(std::string_view key) const {
        for (const BuffStatPct& s : stats) {
            if (s.key == key) return s.pct;
        }
        return 0.0;
    }
};
