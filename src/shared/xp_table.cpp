// Builds both curves once, on first use, and answers level lookups by binary search.
#include "shared/xp_table.h"

#include <cmath>
#include <span>

#include "platform/core/log.h"

namespace {

// Both curves accumulate a floored exponential term per level. Each table holds running totals,
// with entry 0 left at zero for level 1. The forward getters check the level and then index the
// table, while the reverse getters share one search over it.
XPTable::SkillTable build_skill_table() {
    XPTable::SkillTable table{};
    int64_t sum = 0;
    for (int level = 2; level <= Constants::MAX_SKILL_LEVEL; ++level) {
        const double x = level - 1;
        // Level 2 adds floor(1 + 300 * 2^(1/7)) = 332 and stores 83; level 3 adds 367, so 699 / 4
        // stores 174.
        sum += static_cast<int64_t>(std::floor(x + 300.0 * std::pow(2.0, x / 7.0)));
        // The quarter is taken of the running sum; per-level quarters drift low.
        table[static_cast<size_t>(level - 1)] = sum / 4;
    }
    return table;
}

XPTable::MasteryTable build_mastery_table() {
    XPTable::MasteryTable table{};
    int64_t sum = 0;
    for (int level = 2; level <= Constants::MASTERY_MAX_LEVEL; ++level) {
        const double x = level - 1;
        // Dividing by 5 makes this curve steeper, and the sum is stored whole: 345 at level 2, 742
        // at level 3.
        sum += static_cast<int64_t>(std::floor(x + 300.0 * std::pow(2.0, x / 5.0)));
        table[static_cast<size_t>(level - 1)] = sum;
    }
    return table;
}

// Highest entry whose XP is at most `xp`, as a 1-based level.
int level_for(std::span<const int64_t> table, int64_t xp) {
    size_t lo = 0;
    // Needs a non-empty, ascending table. XP below zero gives level 1, and XP past the last entry
    // gives the top level.
    size_t hi = table.size() - 1;
    while (lo < hi) {
        // Rounding up matters: with lo 0 and hi 1, rounding down would pick 0 again and never
        // finish.
        const size_t mid = (lo + hi + 1) / 2;
        if (table[mid] <= xp) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<int>(lo) + 1;
}

}  // namespace

const XPTable::SkillTable& XPTable::skill_table() {
    static const SkillTable table = build_skill_table();
    return table;
}

const XPTable::MasteryTable& XPTable::mastery_table() {
    static const MasteryTable table = build_mastery_table();
    return table;
}

int64_t XPTable::get_xp(int level) {
    if (level < 1 || level > Constants::MAX_SKILL_LEVEL) {
        log_error("XPTable", str_format("Level %d out of range", level));
        return 0;
    }
    return skill_table()[static_cast<size_t>(level - 1)];
}

int XPTable::get_level(int64_t xp) {
    return level_for(skill_table(), xp);
}

int64_t XPTable::get_mastery_xp(int level) {
    if (level < 1 || level > Constants::MASTERY_MAX_LEVEL) {
        log_error("XPTable", str_format("Mastery level %d out of range", level));
        return 0;
    }
    return mastery_table()[static_cast<size_t>(level - 1)];
}

int XPTable::get_mastery_level(int64_t xp) {
    return level_for(mastery_table(), xp);
}
