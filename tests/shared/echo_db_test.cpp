// Echoes: unlocks at mastery rank levels, skill families, flags and the unknown-id log.
#include "shared/echo_db.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/log_capture.h"

using Ids = std::vector<std::string_view>;

// Requires the two tables to match row by row: ECHO_MASTERY[i] binds the echo at ECHOES[i] to a
// mastery and a level. A row added, removed or moved in one table has to be changed the same way
// in the other.
TEST(EchoDB, TablesAreKeyedAlike) {
    // Fatal, because the loop below reads both tables with one index.
    ASSERT_EQ(EchoDB::ECHOES.size(), 25u);
    ASSERT_EQ(EchoDB::ECHO_MASTERY.size(), 25u);
    std::set<std::string_view> ids;
    for (size_t i = 0; i < EchoDB::ECHOES.size(); ++i) {
        const EchoDefinition& echo = EchoDB::ECHOES[i];
        // insert() reports false in .second for an id already seen, so a duplicate fails on its
        // second row.
        EXPECT_TRUE(ids.insert(echo.id).second) << echo.id;
        EXPECT_EQ(EchoDB::ECHO_MASTERY[i].echo_id, echo.id);
        EXPECT_FALSE(echo.name.empty()) << echo.id;
        EXPECT_FALSE(echo.description.empty()) << echo.id;
        const int level = EchoDB::ECHO_MASTERY[i].level;
        EXPECT_TRUE(level == 10 || level == 20 || level == 30 || level == 40) << echo.id;
    }
}

// The level must match exactly: fishing at 15 gives nothing, not the level 10 echoes. Comparing
// vectors makes the order count too, so patient_cast has to come before keen_eye_fishing. A
// mastery with nothing at that level, or an empty name, gives an empty list.
TEST(EchoDB, EchoesForMasteryLevel) {
    const struct {
        const char* mastery;
        int level;
        Ids echoes;
    } cases[] = {
        {"fishing", 10, {"patient_cast", "keen_eye_fishing"}},
        {"fishing", 40, {"bounty_of_the_deep", "living_off_the_land"}},
        {"casting", 40, {"spellsurge", "echo_of_the_ancients"}},
        {"casting", 10, {"residual_spark"}},
        {"hammersmith", 10, {"ironclad"}},
        {"axemastery", 30, {"executioner"}},
        {"woodcutting", 10, {"energy_axe"}},
        {"calling", 40, {}},
        {"swordplay", 20, {}},
        {"bowmanship", 10, {}},
        {"casting", 15, {}},
        {"fishing", 15, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EchoDB::get_echoes_for_mastery_level(c.mastery, c.level), c.echoes)
            << c.mastery << " " << c.level;
    }
}

TEST(EchoDB, UnlocksPerMastery) {
    using Levels = std::vector<int>;
    std::map<std::string_view, Levels> levels;
    // Levels are appended in table order, so the ascending lists below also fix the row order
    // within a mastery.
    for (const EchoMasteryBinding& b : EchoDB::ECHO_MASTERY) levels[b.mastery].push_back(b.level);
    EXPECT_EQ(levels["casting"], (Levels{10, 20, 30, 40, 40}));
    EXPECT_EQ(levels["calling"], (Levels{10, 20, 30}));
    EXPECT_EQ(levels["axemastery"], (Levels{20, 30, 40}));
    EXPECT_EQ(levels["hammersmith"], (Levels{10, 20, 40}));
    EXPECT_EQ(levels["swordplay"], (Levels{10, 30}));
    EXPECT_EQ(levels["fishing"], (Levels{10, 10, 20, 20, 30, 30, 40, 40}));
    EXPECT_EQ(levels["woodcutting"], (Levels{10}));
    // operator[] above would add a key for a missing mastery, but that check would already have
    // failed; a size of 7 therefore rules out further names.
    EXPECT_EQ(levels.size(), 7u);  // nothing for archery or any other mastery
}

TEST(EchoDB, EchoesForSkill) {
    const auto melee = EchoDB::get_echoes_for_skill("melee");
    // Fatal, since front() and back() below need a non-empty list. The four sizes, 8 + 8 + 8 + 1,
    // add up to the table's 25 rows.
    ASSERT_EQ(melee.size(), 8u);
    EXPECT_EQ(melee.front()->id, "ironclad");
    EXPECT_EQ(melee.back()->id, "immovable");
    EXPECT_EQ(melee.front(), &EchoDB::ECHOES[0]);  // the table's own rows
    EXPECT_EQ(EchoDB::get_echoes_for_skill("will").size(), 8u);
    EXPECT_EQ(EchoDB::get_echoes_for_skill("fishing").size(), 8u);
    EXPECT_EQ(EchoDB::get_echoes_for_skill("woodcutting").size(), 1u);
    EXPECT_TRUE(EchoDB::get_echoes_for_skill("archery").empty());
    EXPECT_TRUE(EchoDB::get_echoes_for_skill("").empty());
}

// Ties the flags to the data they follow from: an echo with charges resets them on use, one
// without does not, and the skilling echoes are exactly those not allowed in PvP. The 9 skilling
// echoes are 8 from fishing plus 1 from woodcutting.
TEST(EchoDB, FlagsFollowCharges) {
    size_t charged = 0, skilling = 0;
    for (const EchoDefinition& echo : EchoDB::ECHOES) {
        EXPECT_EQ(echo.stack_resets_on_use, echo.stack_required > 0) << echo.id;
        EXPECT_EQ(echo.pvp_allowed, !echo.is_skilling_echo) << echo.id;
        EXPECT_EQ(echo.is_skilling_echo, echo.source_skill == "fishing" || echo.source_skill == "woodcutting")
            << echo.id;
        charged += echo.stack_required > 0 ? 1 : 0;
        skilling += echo.is_skilling_echo ? 1 : 0;
    }
    EXPECT_EQ(charged, 8u);
    EXPECT_EQ(skilling, 9u);

    const EchoDefinition& surge = EchoDB::get_echo("spellsurge");
    EXPECT_EQ(surge.wp_cost, 0);
    EXPECT_EQ(surge.stack_required, 10);
    // A passive echo has nothing to pay, wait for or charge up.
    for (const char* id : {"gutted_knowledge", "depth_sense", "living_off_the_land"}) {
        const EchoDefinition& passive = EchoDB::get_echo(id);
        EXPECT_EQ(passive.wp_cost, 0) << id;
        EXPECT_EQ(passive.cooldown_ticks, 0) << id;
        EXPECT_EQ(passive.stack_required, 0) << id;
    }
    const EchoDefinition& bounty = EchoDB::get_echo("bounty_of_the_deep");
    // No tick cooldown here: its description limits it by the real-world day instead.
    EXPECT_EQ(bounty.cooldown_ticks, 0);
    EXPECT_EQ(bounty.wp_cost, 8);
    const EchoDefinition& sweep = EchoDB::get_echo("energy_axe");
    // The id and the shown name differ, so lookups must use the id.
    EXPECT_EQ(sweep.name, "Grovewarden's Sweep");
    EXPECT_EQ(sweep.wp_cost, 15);
    EXPECT_EQ(sweep.cooldown_ticks, 30);
    EXPECT_EQ(EchoDB::get_echo("bloodbound").cooldown_ticks, 100);
}

// The panels show the description as the echo's whole rule, so its figures and limits must be
// the ones the server applies.
TEST(EchoDB, DescriptionsStateTheirRulesFigures) {
    // One row per echo, in the order of ECHOES, with phrases its description must contain. The
    // search is a case-sensitive substring match, so "Five melee attacks" needs its capital.
    // Changing a rule's number means changing the description and this row together.
    const struct {
        const char* id;
        std::vector<const char*> figures;
    } cases[] = {
        {"ironclad", {"25%", "half"}},
        {"relentless", {"three hits", "double damage"}},
        {"parting_blow", {"kill", "5 ticks", "25%"}},
        {"grit", {"40%", "20%", "10 ticks"}},
        {"executioner", {"25%", "30%"}},
        {"war_rhythm", {"Five melee attacks", "10%", "10 ticks"}},
        {"bloodbound", {"1%", "10"}},
        {"immovable", {"2 ticks", "25%", "8 ticks"}},
        {"residual_spark", {"3 ticks", "15%"}},
        {"wellspring", {"wisp", "altar", "30%"}},
        {"overcharge", {"double damage", "three times"}},
        {"flickerfield", {"Guardian buff", "20%", "10 ticks"}},
        {"resonance", {"twice in a row", "20%"}},
        {"wisp_bond", {"three", "2 WP"}},
        {"spellsurge", {"tenth spell", "no WP"}},
        {"echo_of_the_ancients", {"single target", "15%", "Will level"}},
        {"patient_cast", {"five fishing attempts"}},
        {"keen_eye_fishing", {"20%"}},
        {"twinhaul", {"two fish"}},
        {"still_waters", {"3 ticks", "20%", "30 ticks"}},
        {"gutted_knowledge", {"Passive", "10%"}},
        {"depth_sense", {"Passive", "5 seconds"}},
        // Once a day by the real clock, not the world's day and night.
        {"bounty_of_the_deep", {"real-world day", "300 ticks"}},
        {"living_off_the_land", {"Passive", "3 WP"}},
        {"energy_axe", {"4 tiles"}},
    };
    ASSERT_EQ(std::size(cases), EchoDB::ECHOES.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const EchoDefinition& echo = EchoDB::ECHOES[i];
        EXPECT_EQ(echo.id, cases[i].id);
        for (const char* figure : cases[i].figures)
            EXPECT_NE(echo.description.find(figure), std::string_view::npos) << echo.id << ": " << figure;
    }
}

// get_echo logs an error for an id it cannot find, the empty id included, and returns an empty row
// with zero costs. find and get_binding return their empty rows without logging.
TEST(EchoDB, UnknownIdLogsAndGivesTheEmptyRow) {
    LogCapture logs;
    const EchoDefinition& none = EchoDB::get_echo("");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.wp_cost, 0);
    EXPECT_EQ(none.stack_required, 0);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[EchoDB] Unknown echo id: "));
    logs.clear();
    EXPECT_TRUE(EchoDB::get_echo("fireball").empty());
    // Compares the full list of lines, so one lookup must log exactly once.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[EchoDB] Unknown echo id: fireball"});
    logs.clear();
    // The silent readers say nothing.
    EXPECT_TRUE(EchoDB::find("fireball").empty());
    EXPECT_TRUE(EchoDB::get_binding("fireball").empty());
    EXPECT_EQ(EchoDB::get_binding("fireball").level, 0);
    EXPECT_EQ(EchoDB::get_binding("wisp_bond").mastery, "calling");
    EXPECT_EQ(logs.size(), 0u);
}
