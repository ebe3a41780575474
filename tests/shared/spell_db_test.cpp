// The spell book: rows, the Will-level gate and the tier-wide max hit.
#include "shared/spell_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

// Checks the spell table and SPELL_ORDER against one list, so a new spell has to be entered at the
// same position in both.
TEST(SpellDB, RowsInListOrder) {
    using T = SpellDB::Technique;
    // The four numbers are tier, Will cost, required level and base max hit. For bolt_ii, 2, 7,
    // 18, 4 is tier 2, cost 7, level 18 and a base hit of 4.
    const SpellDefinition rows[] = {
        {"bolt_i", "Energy Bolt I", T::BOLT, 1, 3, 1, 2},
        {"lance_i", "Energy Lance I", T::LANCE, 1, 3, 5, 2},
        {"siphon_i", "Energy Siphon I", T::SIPHON, 1, 4, 9, 3},
        {"nova_i", "Energy Nova I", T::NOVA, 1, 5, 13, 3},
        {"bolt_ii", "Energy Bolt II", T::BOLT, 2, 7, 18, 4},
        {"lance_ii", "Energy Lance II", T::LANCE, 2, 8, 24, 5},
        {"siphon_ii", "Energy Siphon II", T::SIPHON, 2, 9, 30, 6},
        {"nova_ii", "Energy Nova II", T::NOVA, 2, 10, 36, 7},
        {"bolt_iii", "Energy Bolt III", T::BOLT, 3, 13, 42, 8},
        {"lance_iii", "Energy Lance III", T::LANCE, 3, 15, 48, 10},
        {"siphon_iii", "Energy Siphon III", T::SIPHON, 3, 17, 54, 11},
        {"nova_iii", "Energy Nova III", T::NOVA, 3, 19, 60, 13},
        {"bolt_iv", "Energy Bolt IV", T::BOLT, 4, 24, 66, 14},
        {"lance_iv", "Energy Lance IV", T::LANCE, 4, 28, 74, 17},
        {"siphon_iv", "Energy Siphon IV", T::SIPHON, 4, 32, 82, 19},
        {"nova_iv", "Energy Nova IV", T::NOVA, 4, 37, 90, 22},
    };
    // Stops here on a length mismatch, because the loop indexes SPELLS with positions taken from
    // the expected rows.
    ASSERT_EQ(SpellDB::SPELLS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SpellDefinition& s = SpellDB::SPELLS[i];
        const SpellDefinition& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(s.id, r.id);
        EXPECT_EQ(SpellDB::SPELL_ORDER[i], r.id);
        // The lookup must return the table's own element, so the addresses are compared.
        EXPECT_EQ(&SpellDB::get_spell(r.id), &s);
        EXPECT_EQ(s.name, r.name);
        EXPECT_EQ(s.technique, r.technique);
        EXPECT_EQ(s.tier, r.tier);
        EXPECT_EQ(s.wp_cost, r.wp_cost);
        EXPECT_EQ(s.req_level, r.req_level);
        EXPECT_EQ(s.base_max_hit, r.base_max_hit);
    }
    // Pins the numeric value of the enumerator, so a technique inserted ahead of NOVA without
    // explicit numbering would fail here.
    EXPECT_EQ(static_cast<int>(SpellDB::Technique::NOVA), 3);
}

// The required level is inclusive. At 17 four spells are open, and at 18 bolt_ii makes five; at 89
// nova_iv is still missing, and 90 completes the sixteen. Zero and negative levels open none.
TEST(SpellDB, AvailabilityByWillLevel) {
    const std::pair<int, size_t> counts[] = {{-5, 0}, {0, 0},  {1, 1},   {4, 1},   {5, 2},  {13, 4},
                                             {17, 4}, {18, 5}, {89, 15}, {90, 16}, {99, 16}};
    for (const auto& [level, n] : counts) {
        const auto ids = SpellDB::get_spells_available_at_level(level);
        ASSERT_EQ(ids.size(), n) << level;
        // Always a prefix of the list order.
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], SpellDB::SPELL_ORDER[i]);
    }
    EXPECT_EQ(SpellDB::get_spells_available_at_level(1), std::vector<std::string_view>{"bolt_i"});
    const auto at17 = SpellDB::get_spells_available_at_level(17);
    EXPECT_EQ(std::find(at17.begin(), at17.end(), "bolt_ii"), at17.end());
    const auto at18 = SpellDB::get_spells_available_at_level(18);
    EXPECT_EQ(at18.back(), "bolt_ii");
}

// The result is the highest base hit among the tier's spells unlocked at that level, but never
// less than the spell's own. For bolt_ii, level 29 gives 5 through lance_ii (level 24), level 30
// gives 6 through siphon_ii and level 36 gives 7 through nova_ii.
TEST(SpellDB, EffectiveMaxHitTakesTheStrongestUnlockedOfTheTier) {
    LogCapture logs;
    struct Case {
        const char* id;
        int level;
        int max_hit;
    };
    // The spell's own base hit counts even when its level is not reached: bolt_ii at 17 still
    // gives 4, and nova_iv at level 1 gives 22. Unknown and empty ids give 0.
    const Case cases[] = {
        {"bolt_ii", 17, 4},  {"bolt_ii", 29, 5},  {"bolt_ii", 30, 6}, {"bolt_ii", 36, 7}, {"bolt_ii", 99, 7},
        {"nova_i", 1, 3},    {"nova_i", 99, 3},   {"bolt_i", 1, 2},   {"bolt_i", 9, 3},   {"bolt_iv", 66, 14},
        {"bolt_iv", 82, 19}, {"bolt_iv", 90, 22}, {"nova_iv", 1, 22}, {"nope", 50, 0},    {"", 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellDB::get_effective_max_hit(c.id, c.level), c.max_hit) << c.id << c.level;
    // The unknown ids above must not log, unlike a failed get_spell.
    EXPECT_EQ(logs.size(), 0u);
}

// A failed get_spell returns an empty definition and logs one error that names the id.
TEST(SpellDB, UnknownSpellLogs) {
    LogCapture logs;
    EXPECT_TRUE(SpellDB::get_spell("fireball").empty());
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[SpellDB] Unknown spell_id: fireball"});
    EXPECT_EQ(logs.count(LogLevel::ERROR), 1u);
}
