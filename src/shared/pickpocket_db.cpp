// The pickpocket table and its chance and loot rules.
#include "shared/pickpocket_db.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "shared/constants.h"

namespace {

// Holds the pickpocket targets and works out the odds and extra loot of an attempt. Both the key
// lookups and the key form of roll_loot() go through _find(), while success_chance() needs only
// the two levels. The tables are constant, so the one thing that changes during a call is the
// random generator passed to roll_loot().
constexpr std::array<PickpocketLootEntry, 3> FARMHAND_LOOT = {{
    {"potato_seed", 0.2, 1, 3},
    {"carrot_seed", 0.1, 1, 2},
    {"wheat_seed", 0.05, 1, 2},
}};

constexpr std::array<PickpocketLootEntry, 3> MINER_LOOT = {{
    {"coal", 0.08, 1, 1},
    {"copper_ore", 0.06, 1, 1},
    {"tin_ore", 0.06, 1, 1},
}};

constexpr std::array<PickpocketLootEntry, 1> GUARD_LOOT = {{
    {"iron_arrow", 0.1, 3, 8},
}};

}  // namespace

// The last column is a span, which refers to the loot arrays above without copying them, so those
// arrays must live as long as this table.
constexpr std::array<PickpocketTarget, 6> PickpocketDB::TARGETS = {{
    {"villager", "villager", 1, 8, 1, 3, 1, 4, {}},
    {"citizen", "citizen", 3, 12, 2, 5, 1, 5, {}},
    {"farmhand", "farmhand", 6, 18, 2, 6, 1, 4, FARMHAND_LOOT},
    {"miner", "miner", 10, 26, 4, 10, 2, 5, MINER_LOOT},
    {"merchant", "merchant", 14, 36, 8, 20, 2, 5, {}},
    {"guard", "guard", 20, 55, 15, 35, 3, 6, GUARD_LOOT},
}};

const PickpocketTarget* PickpocketDB::_find(std::string_view key) {
    for (const PickpocketTarget& target : TARGETS) {
        if (target.key == key) return &target;
    }
    return nullptr;
}

bool PickpocketDB::has_target(std::string_view key) {
    return _find(key) != nullptr;
}

const PickpocketTarget& PickpocketDB::get_target(std::string_view key) {
    // Static, because the function returns a reference to it.
    static constexpr PickpocketTarget empty{};
    if (const PickpocketTarget* target = _find(key)) return *target;
    log_error("PickpocketDB",
              str_format("Unknown pickpocket target: %.*s", static_cast<int>(key.size()), key.data()));
    return empty;
}

double PickpocketDB::success_chance(int skill_level, int req_level) {
    // The target's mastery-scale level moved onto the 1-99 skill scale; std::round rounds
    // halves away from zero, so req_level 20 (49.5) gives 50.
    const double offset = std::round(static_cast<double>(req_level) / Constants::MASTERY_MAX_LEVEL * 99.0);
    // Equal footing gives 0.55 and each level shifts it by 0.0045. Against the guard (offset 50),
    // skill 1 gives 0.3295 and skill 99 gives 0.7705; the clamp only matters for wider gaps.
    const double chance = 0.55 + (static_cast<double>(skill_level) - offset) * 0.0045;
    return std::clamp(chance, 0.3, 0.95);
}

PickpocketLoot PickpocketDB::roll_loot(std::string_view key, Rng& rng) {
    const PickpocketTarget* target = _find(key);
    // An unknown key gives no loot, logs nothing and takes no number from `rng`.
    if (!target) return {};
    return roll_loot(*target, rng);
}

PickpocketLoot PickpocketDB::roll_loot(const PickpocketTarget& target, Rng& rng) {
    // One draw decides among all rows, so a success brings at most one extra item. It is taken
    // even when the target has no loot.
    double r = rng.randf();
    for (const PickpocketLootEntry& entry : target.loot) {
        // Subtracting lays the chances end to end. For the farmhand, a draw of 0.25 leaves 0.05
        // after potato_seed and falls below zero at carrot_seed; a draw of 0.5 passes all three
        // rows and gives nothing.
        r -= entry.chance;
        if (r < 0.0) {
            // A row written with min above max still draws inside its range.
            const int lo = std::min(entry.min, entry.max);
            const int hi = std::max(entry.min, entry.max);
            return {entry.item, static_cast<int>(rng.randi_range(lo, hi))};
        }
    }
    return {};
}
