// Guild and combat-skill tables, the mastery list, ranks and the two level rules.
#include "shared/mastery_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Guild masteries come first, in the order of the guild rows: eight guilds with three and
// order_wisp with two make 26. The six weapon masteries without a guild follow, for 32.
TEST(MasteryDB, AllMasteriesInGuildThenWeaponOrder) {
    const std::vector<std::string_view> expected = {
        "mining",          "woodcutting", "farming",    "fishing",       "trapping",    "tanning",
        "weaponcraft",     "armourcraft", "toolcraft",  "provisioning",  "bakery",      "brewing",
        "bowery",          "fletching",   "carpentry",  "weaving",       "jewellery",   "leathercraft",
        "herbalism",       "alchemy",     "toxicology", "pickpocketing", "lockpicking", "blackjacking",
        "calling",         "casting",     "swordplay",  "axemastery",    "hammersmith", "bowmanship",
        "crossbowmanship", "throwing",
    };
    EXPECT_EQ(std::vector<std::string_view>(MasteryDB::ALL_MASTERIES.begin(), MasteryDB::ALL_MASTERIES.end()),
              expected);
    // A set drops repeats, so a size of 32 shows that the expected list names no mastery twice. As
    // the list equals ALL_MASTERIES, the same holds there.
    EXPECT_EQ(std::set<std::string_view>(expected.begin(), expected.end()).size(), 32u);
}

TEST(MasteryDB, GuildRows) {
    struct Row {
        const char* id;
        const char* name;
        std::string_view type;
        std::vector<std::string_view> masteries;
    };
    const Row rows[] = {
        {"earth_timber", "Fellowship of Earth & Timber", "frith", {"mining", "woodcutting", "farming"}},
        {"beast_stream", "Fellowship of Beast & Stream", "frith", {"fishing", "trapping", "tanning"}},
        {"hammer_anvil", "Hammer & Anvil", "chartered", {"weaponcraft", "armourcraft", "toolcraft"}},
        {"hearth_net", "Hearth & Net", "chartered", {"provisioning", "bakery", "brewing"}},
        {"bow_bough", "Bow & Bough", "chartered", {"bowery", "fletching", "carpentry"}},
        {"worshipful_craft", "Worshipful Craft", "chartered", {"weaving", "jewellery", "leathercraft"}},
        {"apothecaries", "Apothecaries' Guild", "chartered", {"herbalism", "alchemy", "toxicology"}},
        {"thieves", "Thieves' Guild", "shadow", {"pickpocketing", "lockpicking", "blackjacking"}},
        {"order_wisp", "Order of the Wisp", "arcane", {"calling", "casting"}},
    };
    // Has to stop the test on a mismatch, since the loop uses one index for both tables and would
    // read past the shorter one.
    ASSERT_EQ(MasteryDB::GUILDS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const GuildDefinition& g = MasteryDB::GUILDS[i];
        EXPECT_EQ(g.id, rows[i].id);
        EXPECT_EQ(g.name, rows[i].name);
        EXPECT_EQ(g.type, rows[i].type);
        EXPECT_EQ(std::vector<std::string_view>(g.masteries.begin(), g.masteries.end()), rows[i].masteries);
        // Looks the name up by id as well, so the row and the lookup cannot drift apart.
        EXPECT_EQ(MasteryDB::guild_name(g.id), rows[i].name);
    }
    ASSERT_EQ(MasteryDB::COMBAT_SKILLS.size(), 3u);
    EXPECT_EQ(MasteryDB::COMBAT_SKILLS[0].skill, "melee");
    EXPECT_EQ(MasteryDB::COMBAT_SKILLS[1].skill, "archery");
    EXPECT_EQ(MasteryDB::COMBAT_SKILLS[2].skill, "will");
    EXPECT_EQ(MasteryDB::COMBAT_SKILLS[1].masteries.back(), "throwing");
    EXPECT_EQ(MasteryDB::COMBAT_SKILLS[2].masteries.size(), 2u);
    EXPECT_EQ(MasteryDB::UNARMED_MELEE_MASTERY, "hammersmith");
}

// An unknown guild name comes back as given, while a mastery without a guild gives an empty
// string. swordplay is a real mastery and still has no guild, so an empty answer does not mean
// that the name is wrong.
TEST(MasteryDB, LookupsByName) {
    EXPECT_EQ(MasteryDB::guild_for_mastery("swordplay"), "");
    EXPECT_EQ(MasteryDB::guild_for_mastery("calling"), "order_wisp");
    EXPECT_EQ(MasteryDB::guild_for_mastery("tanning"), "beast_stream");
    EXPECT_EQ(MasteryDB::guild_for_mastery(""), "");
    EXPECT_EQ(MasteryDB::guild_name("no_such_guild"), "no_such_guild");
    EXPECT_EQ(MasteryDB::guild_name("thieves"), "Thieves' Guild");
    // will is the name of a combat skill, not of a mastery inside one, so it must not pass.
    EXPECT_FALSE(MasteryDB::is_mastery("will"));
    EXPECT_FALSE(MasteryDB::is_mastery("hitpoints"));
    EXPECT_FALSE(MasteryDB::is_mastery(""));
    EXPECT_TRUE(MasteryDB::is_mastery("casting"));
    EXPECT_TRUE(MasteryDB::is_mastery("throwing"));
}

// Ranks change after 10, 20 and 30, and the cases sit on both sides of each step. Levels below 1
// stay Apprentice and there is no upper end to Guildmaster.
TEST(MasteryDB, RanksAtTheirEdges) {
    const std::pair<int, const char*> cases[] = {
        {-3, "Apprentice"}, {0, "Apprentice"}, {10, "Apprentice"},  {11, "Journeyman"},  {20, "Journeyman"},
        {21, "Master"},     {30, "Master"},    {31, "Guildmaster"}, {40, "Guildmaster"}, {500, "Guildmaster"},
    };
    for (const auto& [level, rank] : cases) EXPECT_EQ(MasteryDB::get_rank(level), rank) << level;
}

// The scale is mastery * 99 / 40, rounded to nearest and held within 1 to 99. For example 10 gives
// 24.75 and becomes 25, 30 gives 74.25 and becomes 74, and the half at 20, 49.5, goes up to 50.
TEST(MasteryDB, MasteryToSkillLevelRoundsToNearest) {
    const std::pair<int, int> cases[] = {{-7, 1},  {0, 1},   {1, 2},   {10, 25},  {20, 50},
                                         {30, 74}, {40, 99}, {41, 99}, {1000, 99}};
    for (const auto& [mastery, level] : cases) EXPECT_EQ(MasteryDB::mastery_to_skill_level(mastery), level);
}

// Takes the average of the list times 99 / 40 and cuts off the fraction. {20} gives 49.5 and
// becomes 49, where mastery_to_skill_level makes it 50, so the two rules cannot stand in for each
// other. {40, 1} averages 20.5, which gives 50.7 and then 50. An empty list counts as level 1.
TEST(MasteryDB, DeriveLevelRoundsDown) {
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, 1},       {{20}, 49},  {{1, 1, 1}, 2}, {{40, 40, 40}, 99},
        {{40, 1}, 50}, {{0, 0}, 1}, {{-40}, 1},     {{400}, 99},
    };
    for (const auto& [levels, level] : cases) EXPECT_EQ(MasteryDB::derive_level(levels), level);
}

// Compares derive_level with pure integer division for every list of one, two or three levels from
// 1 to 40. The risk is a result that is exactly whole: three levels that add up to 40 give 40 * 99
// / 120 = 33, and a fraction computed a hair too low would be cut to 32.
TEST(MasteryDB, DeriveLevelMatchesExactIntegerFormForShortLists) {
    for (int a = 1; a <= 40; ++a) {
        // The divisor is 40 times the number of levels, hence 40, 80 and 120. No upper limit is
        // needed here, as levels of 40 give exactly 99.
        ASSERT_EQ(MasteryDB::derive_level(std::vector<int>{a}), std::max(1, a * 99 / 40)) << a;
        for (int b = 1; b <= 40; ++b) {
            ASSERT_EQ(MasteryDB::derive_level(std::vector<int>{a, b}), std::max(1, (a + b) * 99 / 80));
            for (int c = 1; c <= 40; ++c) {
                // ASSERT ends the test at the first mismatch; with 64000 triples, EXPECT could
                // flood the output.
                ASSERT_EQ(MasteryDB::derive_level(std::vector<int>{a, b, c}),
                          std::max(1, (a + b + c) * 99 / 120))
                    << a << " " << b << " " << c;
            }
        }
    }
}
