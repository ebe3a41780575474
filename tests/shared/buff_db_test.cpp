// Will buffs: rows and stat keys, drains, tier gates and category lists.
#include "shared/buff_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

// Flattens a buff's stats into one line so that keys, values and their order are compared
// together. std::to_string prints six decimals, so 5 percent reads "5.000000", and a comma appears
// only between entries.
std::string stats_of(const BuffDefinition& b) {
    std::string out;
    for (const BuffDB::StatPct& s : b.stats) {
        if (!out.empty()) out += ", ";
        out += std::string(s.key) + " " + std::to_string(s.pct);
    }
    return out;
}

}  // namespace

TEST(BuffDB, RowsInTableOrder) {
    using C = BuffDB::BuffCategory;
    using T = BuffDB::BuffTier;
    // Expected values are written out here rather than derived from BuffDB, so an accidental edit
    // of the game table shows up against them.
    struct Row {
        const char* id;
        const char* name;
        C category;
        T tier;
        int drain;
        const char* stats;
    };
    const Row rows[] = {
        {"steady_aim", "Steady Aim", C::MELEE, T::T1, 1, "melee_accuracy_pct 5.000000"},
        {"iron_skin", "Iron Skin", C::MELEE, T::T1, 1, "melee_defence_pct 5.000000"},
        {"battle_focus", "Battle Focus", C::MELEE, T::T1, 1, "melee_max_hit_pct 5.000000"},
        {"warlords_might", "Warlord's Might", C::MELEE, T::T2, 2,
         "melee_accuracy_pct 10.000000, melee_max_hit_pct 10.000000"},
        {"stone_guard", "Stone Guard", C::MELEE, T::T2, 2, "damage_reduction_pct 10.000000"},
        {"berserkers_pact", "Berserker's Pact", C::MELEE, T::T3, 4,
         "melee_max_hit_pct 15.000000, melee_defence_pct -5.000000"},
        {"unbreakable", "Unbreakable", C::MELEE, T::T3, 4, "damage_reduction_pct 15.000000"},
        {"eagle_eye", "Eagle Eye", C::RANGED, T::T1, 1, "ranged_accuracy_pct 5.000000"},
        {"leather_hide", "Leather Hide", C::RANGED, T::T1, 1, "ranged_defence_pct 5.000000"},
        {"swift_draw", "Swift Draw", C::RANGED, T::T1, 1, "ranged_max_hit_pct 5.000000"},
        {"marksmans_grace", "Marksman's Grace", C::RANGED, T::T2, 2,
         "ranged_accuracy_pct 10.000000, ranged_max_hit_pct 10.000000"},
        {"deflection", "Deflection", C::RANGED, T::T2, 2, "damage_reduction_pct 10.000000"},
        {"deadeye", "Deadeye", C::RANGED, T::T3, 4, "ranged_max_hit_pct 15.000000"},
        {"arrow_ward", "Arrow Ward", C::RANGED, T::T3, 4, "block_chance_pct 20.000000"},
        {"arcane_mind", "Arcane Mind", C::MAGIC, T::T1, 1, "spell_accuracy_pct 5.000000"},
        {"spirit_veil", "Spirit Veil", C::MAGIC, T::T1, 1, "magic_defence_pct 5.000000"},
        {"channel", "Channel", C::MAGIC, T::T1, 1, "spell_damage_pct 5.000000"},
        {"spell_surge", "Spell Surge", C::MAGIC, T::T2, 2,
         "spell_accuracy_pct 10.000000, spell_damage_pct 10.000000"},
        {"arcane_ward", "Arcane Ward", C::MAGIC, T::T2, 2, "damage_reduction_pct 10.000000"},
        {"arcane_tempest", "Arcane Tempest", C::MAGIC, T::T3, 4, "spell_damage_pct 20.000000"},
        {"nullification", "Nullification", C::MAGIC, T::T3, 4, "block_chance_pct 20.000000"},
    };
    // The loop below indexes both tables with the same i, so unequal lengths must stop the test
    // before it reads past the end of one.
    ASSERT_EQ(BuffDB::BUFFS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const BuffDefinition& b = BuffDB::BUFFS[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(b.id, r.id);
        // Compares addresses: the lookup returns the table row itself, not a copy. It also catches
        // a duplicate id, since both rows would resolve to one address.
        EXPECT_EQ(&BuffDB::get_buff(r.id), &b);
        EXPECT_EQ(b.name, r.name);
        EXPECT_EQ(b.category, r.category);
        EXPECT_EQ(b.tier, r.tier);
        EXPECT_EQ(b.wp_drain, r.drain);
        EXPECT_EQ(stats_of(b), r.stats);
    }
}

TEST(BuffDB, DrainFollowsTierAndStatKeysAreKnown) {
    // A misspelt key in a row would do no visible harm at run time, because asking for a stat that
    // a buff lacks gives 0.0. Checking against this closed list is what exposes it. A new stat has
    // to be added here too.
    const std::set<std::string_view> keys = {
        "melee_accuracy_pct",  "melee_defence_pct",  "melee_max_hit_pct",  "damage_reduction_pct",
        "ranged_accuracy_pct", "ranged_defence_pct", "ranged_max_hit_pct", "block_chance_pct",
        "spell_accuracy_pct",  "magic_defence_pct",  "spell_damage_pct"};
    // Tiers are numbered from 1 to 3 and used directly as the second index, so column 0 stays
    // empty and four columns are needed for three tiers.
    int per_category_tier[3][4] = {};
    for (const BuffDefinition& b : BuffDB::BUFFS) {
        // The drain doubles with each tier: 1, 2, 4.
        const int drain = b.tier == BuffDB::BuffTier::T1 ? 1 : b.tier == BuffDB::BuffTier::T2 ? 2 : 4;
        EXPECT_EQ(b.wp_drain, drain) << b.id;
        EXPECT_TRUE(b.stats.size() == 1 || b.stats.size() == 2) << b.id;
        for (const auto& s : b.stats) EXPECT_TRUE(keys.count(s.key)) << b.id << " " << s.key;
        ++per_category_tier[static_cast<int>(b.category)][static_cast<int>(b.tier)];
    }
    for (const auto& c : per_category_tier) {
        // Each category holds 3 + 2 + 2 = 7 buffs, which makes 21 rows in the whole table.
        EXPECT_EQ(c[1], 3);
        EXPECT_EQ(c[2], 2);
        EXPECT_EQ(c[3], 2);
    }
    // A penalty is stored as a negative percentage under the ordinary key, so summing code needs
    // no special case for it.
    EXPECT_EQ(BuffDB::get_buff("berserkers_pact").stat("melee_defence_pct"), -5.0);
    // A key the buff does not have reads as 0.0, and nothing is added to a sum.
    EXPECT_EQ(BuffDB::get_buff("berserkers_pact").stat("spell_damage_pct"), 0.0);
}

// The requirement table is indexed by tier number minus one, so entry 2 belongs to tier 3. The
// lookups by id go through the buff's own tier: "spell_surge" is tier 2 and needs Will level 20.
TEST(BuffDB, TierGatesAtOneTwentyForty) {
    EXPECT_EQ(BuffDB::TIER_WILL_REQ[0].will_level, 1);
    EXPECT_EQ(BuffDB::TIER_WILL_REQ[1].will_level, 20);
    EXPECT_EQ(BuffDB::TIER_WILL_REQ[2].will_level, 40);
    EXPECT_EQ(static_cast<int>(BuffDB::TIER_WILL_REQ[2].tier), 3);
    EXPECT_EQ(BuffDB::get_req_will_level("channel"), 1);
    EXPECT_EQ(BuffDB::get_req_will_level("spell_surge"), 20);
    EXPECT_EQ(BuffDB::get_req_will_level("nullification"), 40);
    EXPECT_EQ(BuffDB::get_wp_drain("berserkers_pact"), 4);
}

TEST(BuffDB, UnknownBuffLogsAndFallsBack) {
    LogCapture logs;
    // The fallbacks are harmless values for a caller that carries on: no drain, the lowest level
    // requirement and an empty row.
    EXPECT_EQ(BuffDB::get_wp_drain("haste"), 0);
    EXPECT_EQ(BuffDB::get_req_will_level("haste"), 1);
    EXPECT_TRUE(BuffDB::get_buff("haste").empty());
    // Three lookups give three equal lines, so each call logs the unknown id once, even where the
    // drain or level is derived from the row.
    EXPECT_EQ(logs.lines(), std::vector<std::string>(3, "[BuffDB] Unknown buff_id: haste"));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 3u);
}

TEST(BuffDB, BuffsForCategoryInTableOrder) {
    // The order of the list is part of the contract and follows the table, not the alphabet.
    EXPECT_EQ(BuffDB::get_buffs_for_category(BuffDB::BuffCategory::RANGED),
              (std::vector<std::string_view>{"eagle_eye", "leather_hide", "swift_draw", "marksmans_grace",
                                             "deflection", "deadeye", "arrow_ward"}));
    EXPECT_EQ(BuffDB::get_buffs_for_category(BuffDB::BuffCategory::MELEE).front(), "steady_aim");
    EXPECT_EQ(BuffDB::get_buffs_for_category(BuffDB::BuffCategory::MAGIC).size(), 7u);
    // The valid categories are 0 to 2. The casts to 3 and -1 lie just outside on either side and
    // must give an empty list.
    EXPECT_TRUE(BuffDB::get_buffs_for_category(static_cast<BuffDB::BuffCategory>(3)).empty());
    EXPECT_TRUE(BuffDB::get_buffs_for_category(static_cast<BuffDB::BuffCategory>(-1)).empty());
}
