// Pickpocket targets: rows, the success chance at its clamps and the loot roll.
#include "shared/pickpocket_db.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

TEST(PickpocketDB, HoldsTheSixTargets) {
    const struct {
        const char* key;
        int req_level, xp, coins_min, coins_max, fail_damage, stun_ticks;
        size_t loot;
    } cases[] = {
        {"villager", 1, 8, 1, 3, 1, 4, 0},    {"citizen", 3, 12, 2, 5, 1, 5, 0},
        {"farmhand", 6, 18, 2, 6, 1, 4, 3},   {"miner", 10, 26, 4, 10, 2, 5, 3},
        {"merchant", 14, 36, 8, 20, 2, 5, 0}, {"guard", 20, 55, 15, 35, 3, 6, 1},
    };
    ASSERT_EQ(PickpocketDB::TARGETS.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const PickpocketTarget& row = PickpocketDB::get_target(c.key);
        // Comparing addresses pins the order of the table and the lookup by key at once.
        EXPECT_EQ(&row, &PickpocketDB::TARGETS[i]);
        EXPECT_EQ(row.name, c.key);
        EXPECT_EQ(row.req_level, c.req_level);
        EXPECT_EQ(row.xp, c.xp);
        EXPECT_EQ(row.coins_min, c.coins_min);
        EXPECT_EQ(row.coins_max, c.coins_max);
        EXPECT_EQ(row.fail_damage, c.fail_damage);
        EXPECT_EQ(row.stun_ticks, c.stun_ticks);
        EXPECT_EQ(row.loot.size(), c.loot) << c.key;
    }
    const PickpocketTarget& guard = PickpocketDB::get_target("guard");
    EXPECT_EQ(guard.loot[0].item, "iron_arrow");
    EXPECT_DOUBLE_EQ(guard.loot[0].chance, 0.1);
    EXPECT_EQ(guard.loot[0].min, 3);
    EXPECT_EQ(guard.loot[0].max, 8);
    EXPECT_EQ(PickpocketDB::SUCCESS_DELAY_TICKS, 2);
}

// Entries are matched by position as well as by value, since the loot roll walks them in order.
TEST(PickpocketDB, LootRowsMatchTheirTable) {
    // The roll test only bounds quantities from one side; this pins every entry exactly.
    const struct {
        const char* key;
        const char* item;
        double chance;
        int min, max;
    } cases[] = {
        {"farmhand", "potato_seed", 0.2, 1, 3}, {"farmhand", "carrot_seed", 0.1, 1, 2},
        {"farmhand", "wheat_seed", 0.05, 1, 2}, {"miner", "coal", 0.08, 1, 1},
        {"miner", "copper_ore", 0.06, 1, 1},    {"miner", "tin_ore", 0.06, 1, 1},
        {"guard", "iron_arrow", 0.1, 3, 8},
    };
    size_t total = 0;
    for (const PickpocketTarget& target : PickpocketDB::TARGETS) total += target.loot.size();
    // Makes sure that no target has a loot entry the table above leaves out.
    ASSERT_EQ(total, std::size(cases));
    size_t index_in_target = 0;
    std::string_view previous_key;
    for (const auto& c : cases) {
        // The position goes up while the key repeats and starts again at 0 when it changes. Rows
        // of one target therefore have to stand together and in order: farmhand takes 0, 1, 2,
        // then miner starts at 0.
        index_in_target = previous_key == c.key ? index_in_target + 1 : 0;
        previous_key = c.key;
        const PickpocketTarget& target = PickpocketDB::get_target(c.key);
        ASSERT_LT(index_in_target, target.loot.size()) << c.key;
        const PickpocketLootEntry& entry = target.loot[index_in_target];
        EXPECT_EQ(entry.item, c.item) << c.key;
        EXPECT_DOUBLE_EQ(entry.chance, c.chance) << c.item;
        EXPECT_EQ(entry.min, c.min) << c.item;
        EXPECT_EQ(entry.max, c.max) << c.item;
    }
}

// has_target is the quiet way to ask, get_target logs an error and gives the empty row, and
// roll_loot on a wrong key gives empty loot without logging.
TEST(PickpocketDB, UnknownTargetLogsAndGivesTheEmptyRow) {
    LogCapture logs;
    EXPECT_FALSE(PickpocketDB::has_target("king"));
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_TRUE(PickpocketDB::get_target("king").empty());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[PickpocketDB] Unknown pickpocket target: king"));
    logs.clear();
    // 0.0 is the lowest draw and would win the first entry of a target that has loot, so the empty
    // result comes from the unknown key.
    ScriptedRng rng{0.0};
    EXPECT_TRUE(PickpocketDB::roll_loot("king", rng).empty());
    EXPECT_EQ(logs.size(), 0u);
}

// The chance is 0.55 plus 0.0045 for each level above the offset, held within 0.3 to 0.95. The
// offset is req_level * 99 / 40, rounded. For level 1 against 20 the offset is 50, so 0.55 - 49 *
// 0.0045 = 0.3295.
TEST(PickpocketDB, SuccessChanceFollowsTheOffsetAndClamps) {
    const struct {
        int level;
        int req_level;
        double chance;
    } cases[] = {
        {1, 20, 0.3295},                                    // offset 50 (49.5 rounded away from zero)
        {50, 20, 0.55},   {99, 20, 0.7705}, {15, 6, 0.55},  // 14.85 rounds to 15
        {1, 1, 0.5455},   {99, 1, 0.95},                    // 0.9865 before the ceiling
        {91, 1, 0.95},    {90, 1, 0.946},  // the ceiling is reached 89 levels above the offset
        {1, 14, 0.397},                    // offset 35
        {-5, 20, 0.3025}, {-6, 20, 0.3},   // the floor is reached about 56 levels below the offset
        {-60, 1, 0.3},    {1, 40, 0.3},     {200, 1, 0.95}, {7, 3, 0.55}, {25, 10, 0.55}, {35, 14, 0.55},
    };
    for (const auto& c : cases) {
        // Steps of 0.0045 have no exact binary form, so the values are compared within a small
        // tolerance.
        EXPECT_NEAR(PickpocketDB::success_chance(c.level, c.req_level), c.chance, 1e-9)
            << c.level << " vs " << c.req_level;
    }
}

// One draw decides the item: each entry's chance is taken off in turn, and the first to bring the
// rest below zero wins. The farmhand's chances add up to 0.35, so 0.34 still finds wheat_seed and
// 0.36 finds nothing. For the guard 0.1 - 0.1 is zero, not below it, so that draw misses.
TEST(PickpocketDB, LootRollWalksTheEntriesInOrder) {
    const struct {
        const char* key;
        double r;
        int qty_draw;
        const char* item;
        int qty;
    } cases[] = {
        {"farmhand", 0.0, 3, "potato_seed", 3},
        {"farmhand", 0.19, 1, "potato_seed", 1},
        {"farmhand", 0.25, 2, "carrot_seed", 2},  // 0.25 - 0.2 = 0.05, then 0.05 - 0.1 < 0
        {"farmhand", 0.34, 9, "wheat_seed", 2},   // a draw above the range stays inside it
        {"farmhand", 0.36, 1, "", 0},
        {"farmhand", 0.99, 1, "", 0},
        {"miner", 0.07, 1, "coal", 1},
        {"miner", 0.13, 1, "copper_ore", 1},
        {"miner", 0.19, 1, "tin_ore", 1},
        {"miner", 0.21, 1, "", 0},
        {"guard", 0.05, 8, "iron_arrow", 8},
        {"guard", 0.1, 3, "", 0},
        {"villager", 0.0, 1, "", 0},
        {"merchant", 0.0, 1, "", 0},
    };
    for (const auto& c : cases) {
        ScriptedRng rng{c.r};
        // Queues the whole-number draw for the quantity, which is separate from the draw that
        // picks the item.
        rng.push_int(c.qty_draw);
        const PickpocketLoot loot = PickpocketDB::roll_loot(c.key, rng);
        EXPECT_EQ(loot.item, c.item) << c.key << " " << c.r;
        EXPECT_EQ(loot.qty, c.qty) << c.key << " " << c.r;
    }
}

TEST(PickpocketDB, LootQuantityWithMinAboveMaxStaysInRange) {
    static constexpr PickpocketLootEntry backwards[] = {{"coal", 1.0, 5, 2}};
    const PickpocketTarget target{"odd", "odd", 1, 1, 0, 0, 0, 0, backwards};
    DefaultRng rng(7);
    for (int i = 0; i < 200; ++i) {
        // Passes the row itself and not a key, which allows a target that is not in TARGETS.
        const PickpocketLoot loot = PickpocketDB::roll_loot(target, rng);
        EXPECT_EQ(loot.item, "coal");
        EXPECT_GE(loot.qty, 2);
        EXPECT_LE(loot.qty, 5);
    }
}
