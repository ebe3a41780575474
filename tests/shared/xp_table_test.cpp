// Skill and mastery curves: anchors, edges of the level lookup, out-of-range levels.
#include "shared/xp_table.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/log_capture.h"

// Pins the skill curve of 99 levels and the mastery curve of 40 to fixed XP totals, then checks
// the way back from XP to level. That lookup gives the highest level whose total has been reached,
// held between 1 and the top level. It relies on both tables rising strictly, which has a test of
// its own.
TEST(XPTable, SkillCurveHitsItsAnchors) {
    const std::pair<int, int64_t> anchors[] = {
        {1, 0},        {2, 83},       {3, 174},       {4, 276},       {5, 388},
        {9, 969},      {10, 1154},    {11, 1358},     {20, 4470},     {30, 13363},
        {40, 37224},   {50, 101333},  {60, 273742},   {70, 737627},   {80, 1986068},
        {90, 5346332}, {92, 6517253}, {98, 11805606}, {99, 13034431},
    };
    for (const auto& [level, xp] : anchors) EXPECT_EQ(XPTable::get_xp(level), xp) << level;
}

TEST(XPTable, MasteryCurveHitsItsAnchors) {
    // Each number is the total at which a level starts, not the step to it: going from mastery 2
    // to 3 takes 742 - 345 = 397.
    const std::pair<int, int64_t> anchors[] = {
        {1, 0},      {2, 345},    {3, 742},     {4, 1199},    {5, 1725},    {10, 5793},   {11, 7003},
        {20, 30143}, {21, 34963}, {30, 127224}, {31, 146454}, {39, 448031}, {40, 514928},
    };
    for (const auto& [level, xp] : anchors) EXPECT_EQ(XPTable::get_mastery_xp(level), xp) << level;
}

TEST(XPTable, CurvesRiseStrictly) {
    const auto& skill = XPTable::skill_table();
    // Two equal neighbours would leave the lower level unreachable, as the lookup would pass
    // straight to the higher one.
    for (size_t i = 1; i < skill.size(); ++i) EXPECT_LT(skill[i - 1], skill[i]) << i;
    const auto& mastery = XPTable::mastery_table();
    for (size_t i = 1; i < mastery.size(); ++i) EXPECT_LT(mastery[i - 1], mastery[i]) << i;
}

TEST(XPTable, LevelLookupEdges) {
    // One XP short stays on the level before: 82 gives 1 and 83 gives 2. Negative and huge values
    // stop at the ends of the curve.
    const std::pair<int64_t, int> skill[] = {
        {-5, 1},        {0, 1},         {82, 1},        {83, 2},        {1153, 9},       {1154, 10},
        {13034430, 98}, {13034431, 99}, {50000000, 99}, {INT64_MIN, 1}, {INT64_MAX, 99},
    };
    for (const auto& [xp, level] : skill) EXPECT_EQ(XPTable::get_level(xp), level) << xp;
    const std::pair<int64_t, int> mastery[] = {
        {-1, 1}, {344, 1}, {345, 2}, {514927, 39}, {514928, 40}, {INT64_MAX, 40},
    };
    for (const auto& [xp, level] : mastery) EXPECT_EQ(XPTable::get_mastery_level(xp), level) << xp;
}

TEST(XPTable, EveryLevelRoundTripsThroughItsOwnXp) {
    for (int level = 1; level <= 99; ++level) {
        EXPECT_EQ(XPTable::get_level(XPTable::get_xp(level)), level);
        // Level 1 starts at 0 XP and -1 still gives level 1, so it has no level below to expect.
        if (level > 1) {
            EXPECT_EQ(XPTable::get_level(XPTable::get_xp(level) - 1), level - 1);
        }
    }
    for (int level = 1; level <= 40; ++level) {
        EXPECT_EQ(XPTable::get_mastery_level(XPTable::get_mastery_xp(level)), level);
    }
}

TEST(XPTable, OutOfRangeLevelsLogAndGiveZero) {
    LogCapture logs;
    // 0 is also the true total of level 1, so the log line is what marks a bad level.
    EXPECT_EQ(XPTable::get_xp(0), 0);
    EXPECT_EQ(XPTable::get_xp(100), 0);
    EXPECT_EQ(XPTable::get_mastery_xp(41), 0);
    EXPECT_EQ(XPTable::get_mastery_xp(0), 0);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "[XPTable] Level 0 out of range",
                                "[XPTable] Level 100 out of range",
                                "[XPTable] Mastery level 41 out of range",
                                "[XPTable] Mastery level 0 out of range",
                            }));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 4u);
}
