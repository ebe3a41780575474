// The two progression curves: total XP per skill level (1-99) and per mastery level (1-40),
// and the reverse lookups from a total to a level.
#pragma once

#include <array>
#include <cstdint>

#include "shared/constants.h"

class XPTable {
public:
    using SkillTable = std::array<int64_t, Constants::MAX_SKILL_LEVEL>;
    using MasteryTable = std::array<int64_t, Constants::MASTERY_MAX_LEVEL>;

    // Entry L - 1 is the total XP at which level L is reached.
    static const SkillTable& skill_table();
    static const MasteryTable& mastery_table();

    // 0 after logging for a level outside 1-99.
    static int64_t get_xp(int level);
    static int get_level(int64_t xp);
    // 0 after logging for a level outside 1-40.
    static int64_t get_mastery_xp(int level);
    static int get_mastery_level(int64_t xp);
};
