// Enemy rows, defaults of the optional fields, the drop walk and rate parsing.
#include "shared/enemy_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/log_capture.h"

namespace {

// Answers rolls from a script and records every quantity range asked for.
class RecordingRng : public Rng {
public:
    // The script is taken by value and moved in, so a test can pass a braced list and the
    // generator owns its rolls for its whole life.
    explicit RecordingRng(std::vector<double> reals) : _reals(std::move(reals)) {}
    // Rolls come out in script order. Once the script is used up the answer is 0.0, which selects
    // the first table entry with a positive rate, so an extra draw shows up as an unexpected drop
    // and not as a read past the vector.
    double randf() override { return _next < _reals.size() ? _reals[_next++] : 0.0; }
    // Returning the upper bound makes quantities predictable: a 5-15 entry yields 15. The lower
    // bound leaves no trace in the result, so it can only be checked through the recorded pair.
    int64_t randi_range(int64_t lo, int64_t hi) override {
        ranges.emplace_back(lo, hi);
        return hi;
    }
    // Pairs are kept in call order, so comparing this list checks both the bounds and the sequence
    // of the quantity draws.
    std::vector<std::pair<int64_t, int64_t>> ranges;

private:
    std::vector<double> _reals;
    // Index of the next unused roll. It stops at the script's size because only a successful read
    // advances it.
    size_t _next = 0;
};

// Flattens drop entries into one line so a whole list can be compared as text, for example "coins
// 2-6 2/7; copper_ore 1 1/16". An empty list gives an empty string, which is what rows with an
// empty column expect.
std::string describe(std::span<const EnemyDropEntry> entries, bool with_rate) {
    std::string out;
    for (const EnemyDropEntry& e : entries) {
        if (!out.empty()) out += "; ";
        out += std::string(e.item_id) + " " + std::to_string(e.min);
        // The upper bound is printed only when it differs, so an entry with min and max 1 reads
        // "1" and not "1-1". The expected strings depend on this short form.
        if (e.max != e.min) out += "-" + std::to_string(e.max);
        // The rate is copied as written, not evaluated: "2/4" would not match "1/2" although the
        // values are equal.
        if (with_rate) out += " " + std::string(e.rate);
    }
    return out;
}

// Turns rolled drops into strings such as "coins x5", in the order they were rolled, so a failed
// comparison prints readable items instead of nested dictionaries.
std::vector<std::string> items_of(const Array& drops) {
    std::vector<std::string> out;
    for (const Variant& v : drops) {
        out.push_back(v.as_dict().get_string("item_id") + " x" +
                      std::to_string(v.as_dict().get_int("quantity")));
    }
    return out;
}

}  // namespace

// Rows are matched by position, so moving an enemy within the table fails here as surely as
// changing a number. Adding one needs a new row at the same index.
TEST(EnemyDB, RowsMatchTheBestiary) {
    // The last two columns tell three states apart: nullptr means the enemy has no drops value at
    // all, an empty string means drops exist but that list is empty, and other text is the list as
    // describe() prints it.
    struct Row {
        const char* id;
        const char* name;
        int level, hp, atk, str, def_level, def_bonus, speed, respawn;
        const char* always;
        const char* table;
    };
    // Written out a second time so that a slip in either copy shows.
    const Row rows[] = {
        {"chicken", "Chicken", 1, 3, 0, 0, 1, 0, 4, 20, "raw_chicken 1", "feathers 5-15 3/5"},
        {"rat", "Rat", 1, 3, 0, 0, 1, 0, 4, 20, "raw_rat_meat 1", "coins 1-3 1/4"},
        {"mine_rat", "Tunnel rat", 3, 6, 2, 1, 2, 0, 4, 25, "raw_rat_meat 1",
         "coins 2-6 2/7; copper_ore 1 1/16; tin_ore 1 1/16"},
        {"cave_spider", "Cave spider", 8, 12, 8, 6, 6, 4, 4, 40, "", "coins 4-12 3/10; iron_ore 1 1/16"},
        {"city_guard", "Guard", 20, 22, 12, 10, 18, 16, 4, 50, "",
         "coins 5-15 1/3; bread 1 1/32; bronze_helm 1 1/64; iron_sword 1 1/128"},
        {"goblin", "Goblin", 2, 5, 0, 0, 1, 0, 4, 25, "", "coins 1-5 3/4; bronze_sword 1 1/64"},
        {"adder", "Adder", 4, 7, 6, 4, 3, 2, 3, 30, "", "coins 2-6 1/4; bait 3-8 1/12; snakeskin 1 1/10"},
        {"goblin_scout", "Goblin scout", 5, 8, 4, 4, 4, 4, 4, 30, "",
         "coins 3-10 1/3; bronze_arrow 4-8 1/32; bronze_sword 1 1/64; bronze_helm 1 1/128"},
        {"goblin_raider", "Goblin raider", 10, 14, 10, 8, 8, 8, 4, 35, "",
         "coins 8-20 2/5; bronze_arrow 5-10 1/32; bread 1 1/32; bronze_helm 1 1/64; iron_sword 1 1/128"},
        {"cave_bat", "Cave bat", 6, 8, 8, 2, 3, 0, 3, 30, "",
         "coins 2-8 1/3; copper_ore 1 1/20; tin_ore 1 1/20"},
        {"deep_spider", "Deep spider", 14, 18, 14, 12, 10, 8, 4, 40, "",
         "coins 8-20 3/10; spider_silk 1 1/8; iron_ore 1 1/14; iron_helm 1 1/128"},
        {"footpad", "Footpad", 20, 22, 20, 20, 16, 14, 4, 50, "",
         "coins 15-40 2/5; knife 1 1/64; leather_body 1 1/100; iron_sword 1 1/100"},
        {"vorlune_acolyte", "Vorlune acolyte", 20, 24, 18, 18, 16, 16, 4, 60, "",
         "coins 10-30 2/5; bread 1 1/32"},
        {"smuggler", "Smuggler", 16, 18, 16, 14, 12, 10, 5, 45, "",
         "coins 10-30 2/5; smuggled_rum 1 1/8; wooden_arrow 5-10 1/32; cooked_shrimp 1 1/32"},
        {"bloated_rat", "Bloated rat", 12, 16, 10, 10, 8, 6, 5, 40, "raw_rat_meat 1",
         "coins 5-15 3/10; iron_ore 1 1/16"},
        {"burrow_worm", "Burrow worm", 16, 22, 14, 16, 12, 10, 5, 40, "", "coins 5-20 1/3"},
        {"watcher", "The Watcher", 40, 150, 40, 30, 35, 40, 5, 500, "coins 60-180", "watchers_eye 1 1/10"},
        {"training_dummy", "Training dummy", 1, 50, 0, 0, 1, 0, 4, 1, nullptr, nullptr},
        {"archery_target", "Archery target", 1, 50, 0, 0, 1, 0, 4, 1, nullptr, nullptr},
    };
    // A fatal check, because the loop below indexes the enemy table by the length of the expected
    // rows and would read past its end if the table were shorter.
    ASSERT_EQ(EnemyDB::ENEMIES.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const EnemyDefinition& e = EnemyDB::ENEMIES[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(e.id, r.id);
        EXPECT_EQ(&EnemyDB::get_enemy_def(r.id), &e);  // the table's own row
        EXPECT_EQ(e.name, r.name);
        // Eight numbers are compared as one vector, so a failure prints the full set. Both braces
        // must list the fields in the same order, otherwise equal data would look different.
        EXPECT_EQ(
            std::vector<int>({e.level, e.hp, e.attack_bonus, e.strength_bonus, e.defence_level,
                              e.defence_bonus, e.attack_speed, e.respawn_ticks}),
            std::vector<int>({r.level, r.hp, r.atk, r.str, r.def_level, r.def_bonus, r.speed, r.respawn}));
        // This must run before the comparisons below: a row without drops has nothing to
        // dereference, and its nullptr columns cannot be compared as text.
        if (r.table == nullptr) {
            EXPECT_FALSE(e.drops.has_value());
            continue;
        }
        ASSERT_TRUE(e.drops.has_value());
        // Guaranteed entries are described without their rate, so whatever rate text they carry is
        // not compared here.
        EXPECT_EQ(describe(e.drops->always, false), r.always);
        EXPECT_EQ(describe(e.drops->table, true), r.table);
    }
}

// A single roll is walked through the table's rates as a running sum, so they may add up to at
// most 1; beyond that the last entries would lose part of their chance. The tunnel rat's 2/7 +
// 1/16 + 1/16 comes to about 0.41, leaving about 0.59 for no table drop.
TEST(EnemyDB, DropTablesAreWellFormed) {
    // The capture has to be open before the rates are parsed. A malformed rate counts as 0.0,
    // which would only lower the total and pass the sum check; the log line is what reveals it.
    LogCapture logs;
    std::set<std::string_view> ids;
    for (const EnemyDefinition& e : EnemyDB::ENEMIES) {
        // insert() reports false in its second member when the id is already present, so a
        // duplicate id fails with its name.
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        if (!e.drops) continue;
        double total = 0.0;
        for (const EnemyDropEntry& d : e.drops->table) {
            EXPECT_LE(d.min, d.max) << e.id << " " << d.item_id;
            EXPECT_GE(d.min, 1) << e.id << " " << d.item_id;
            total += EnemyDB::parse_rate(d.rate);
        }
        for (const EnemyDropEntry& d : e.drops->always) EXPECT_LE(d.min, d.max) << e.id;
        EXPECT_LE(total, 1.0) << e.id;
    }
    EXPECT_EQ(logs.size(), 0u);
}

// The readers take an id and supply a default where the row leaves the field out. The unknown id
// in the last row shows the bare defaults: melee, range 1, no projectile, aggressive, not
// training.
TEST(EnemyDB, OptionalFieldsAndTheirDefaults) {
    LogCapture logs;
    struct Case {
        const char* id;
        const char* style;
        int range;
        const char* projectile;
        bool aggressive, training;
    };
    const Case cases[] = {
        {"goblin", "melee", 1, "", true, false},        {"city_guard", "melee", 1, "", false, false},
        {"smuggler", "ranged", 5, "shot", true, false}, {"bloated_rat", "ranged", 4, "bubble", true, false},
        {"watcher", "magic", 7, "eye", true, false},    {"training_dummy", "melee", 1, "", true, true},
        {"archery_target", "melee", 1, "", true, true}, {"no_such_enemy", "melee", 1, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EnemyDB::attack_style(c.id), c.style);
        EXPECT_EQ(EnemyDB::attack_range(c.id), c.range);
        EXPECT_EQ(EnemyDB::projectile(c.id), c.projectile);
        EXPECT_EQ(EnemyDB::is_aggressive(c.id), c.aggressive);
        EXPECT_EQ(EnemyDB::is_training(c.id), c.training);
    }
    EXPECT_EQ(logs.size(), 0u);  // these readers never log
    // Written-out optional fields stay distinguishable from absent ones.
    EXPECT_FALSE(EnemyDB::get_enemy_def("goblin").aggressive.has_value());
    EXPECT_EQ(EnemyDB::get_enemy_def("city_guard").aggressive, std::optional<bool>(false));
}

// Pins the one enemy with special attacks and the one with a quest drop, whose values no other
// test reads.
TEST(EnemyDB, WatcherSpecialsAndAcolyteQuestDrop) {
    const EnemyDefinition& w = EnemyDB::get_enemy_def("watcher");
    // Fatal, since the lines below dereference all four optionals.
    ASSERT_TRUE(w.beam && w.sweep && w.spin && w.burst);
    // The range is itself optional, so the expected side is wrapped as optional<int>(10): an
    // absent range then compares unequal instead of being read.
    EXPECT_EQ(std::make_tuple(w.beam->every, w.beam->charge_ticks, w.beam->max_hit, w.beam->range),
              std::make_tuple(9, 3, 20, std::optional<int>(10)));
    EXPECT_EQ(std::make_tuple(w.sweep->every, w.sweep->charge_ticks, w.sweep->max_hit, w.sweep->range,
                              w.sweep->ticks),
              std::make_tuple(20, 3, 20, std::optional<int>(10), std::optional<int>(8)));
    EXPECT_EQ(std::make_tuple(w.spin->every, w.spin->charge_ticks, w.spin->max_hit, w.spin->radius),
              std::make_tuple(8, 2, 16, std::optional<int>(1)));
    // The spin is described by a radius and leaves the range unset, unlike the other three
    // specials.
    EXPECT_FALSE(w.spin->range.has_value());
    EXPECT_EQ(std::make_tuple(w.burst->every, w.burst->charge_ticks, w.burst->max_hit, w.burst->range),
              std::make_tuple(15, 2, 12, std::optional<int>(9)));
    EXPECT_FALSE(EnemyDB::get_enemy_def("goblin").beam.has_value());

    int with_quest_drops = 0;
    // Counts the rows that carry quest drops. Giving a second enemy such a drop fails the count
    // below, a reminder to cover the new one as well.
    for (const EnemyDefinition& e : EnemyDB::ENEMIES) with_quest_drops += e.quest_drops.empty() ? 0 : 1;
    EXPECT_EQ(with_quest_drops, 1);
    const auto& qd = EnemyDB::get_enemy_def("vorlune_acolyte").quest_drops;
    ASSERT_EQ(qd.size(), 1u);
    EXPECT_EQ(qd[0].quest, "sealed_workings");
    // The states are copied into a vector to get an equality that checks both content and order.
    EXPECT_EQ(
        std::vector<std::string_view>(qd[0].states.begin(), qd[0].states.end()),
        (std::vector<std::string_view>{"THE_SEAL", "THE_FORK", "THE_DESERTER", "WARD_SONG", "WORKINGS"}));
    ASSERT_EQ(qd[0].items.size(), 2u);
    EXPECT_EQ(qd[0].items[0].item_id, "stilling_fork");
    EXPECT_EQ(qd[0].items[0].quantity, 1);
    EXPECT_EQ(qd[0].items[1].item_id, "vorlune_parchment");
    EXPECT_EQ(qd[0].items[1].quantity, 1);
    // The item named here is also the first one handed out above, so the two ids have to change
    // together.
    EXPECT_EQ(qd[0].unless_held, "stilling_fork");
}

// Written as 1 / 12 with integers, such a constant would be 0. Comparing with 1.0 / 12.0 catches
// that slip.
TEST(EnemyDB, RateConstantsAreReals) {
    EXPECT_DOUBLE_EQ(EnemyDB::RESOURCE_MAX_RATE, 1.0 / 12.0);
    EXPECT_DOUBLE_EQ(EnemyDB::PRODUCT_MAX_RATE, 1.0 / 32.0);
    EXPECT_DOUBLE_EQ(EnemyDB::EQUIPMENT_MAX_RATE, 1.0 / 64.0);
    EXPECT_EQ(EnemyDB::RESOURCE_MAX_QTY, 3);
}

TEST(EnemyDB, GoblinDropWalkAroundItsRateEdges) {
    struct Case {
        double roll;
        std::vector<std::string> drops;
        std::vector<std::pair<int64_t, int64_t>> ranges;
    };
    const Case cases[] = {
        {0.0, {"coins x5"}, {{1, 5}}},
        {0.7499999, {"coins x5"}, {{1, 5}}},
        {0.75, {"bronze_sword x1"}, {{1, 1}}},
        {0.7656249, {"bronze_sword x1"}, {{1, 1}}},
        {0.765625, {}, {}},
        {0.9999999, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingRng rng({c.roll});
        EXPECT_EQ(items_of(EnemyDB::roll_drops("goblin", rng)), c.drops) << c.roll;
        // On a miss the expected list is empty, which proves that no quantity is drawn unless an
        // entry was hit. An extra draw would shift the sequence of a seeded generator.
        EXPECT_EQ(rng.ranges, c.ranges) << c.roll;
    }
}

// Guaranteed items are added whatever the roll, then one roll decides the table. For the chicken,
// 0.59 lies under the 3/5 of the feathers and 0.6 does not, so the second run yields only the
// meat.
TEST(EnemyDB, AlwaysDropsComeFirstThenOneTableDrop) {
    RecordingRng feathers({0.59});
    EXPECT_EQ(items_of(EnemyDB::roll_drops("chicken", feathers)),
              (std::vector<std::string>{"raw_chicken x1", "feathers x15"}));
    // The first pair is the guaranteed meat: even a fixed quantity of 1 goes through randi_range,
    // and it does so before the table's quantity is drawn.
    EXPECT_EQ(feathers.ranges, (std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {5, 15}}));
    RecordingRng none({0.6});
    EXPECT_EQ(items_of(EnemyDB::roll_drops("chicken", none)), (std::vector<std::string>{"raw_chicken x1"}));
    RecordingRng watcher({0.05});
    EXPECT_EQ(items_of(EnemyDB::roll_drops("watcher", watcher)),
              (std::vector<std::string>{"coins x180", "watchers_eye x1"}));
    // Quantities are drawn inside the range with the real generator too.
    DefaultRng real(7);
    // The fixed seed makes the 200 rolls the same on every run. Coins are the watcher's guaranteed
    // drop and so sit at index 0 whether or not the eye follows.
    for (int i = 0; i < 200; ++i) {
        const Array drops = EnemyDB::roll_drops("watcher", real);
        // Fatal, because the next line reads the first element.
        ASSERT_GE(drops.size(), 1u);
        const int64_t coins = drops[0].as_dict().get_int("quantity");
        ASSERT_TRUE(coins >= 60 && coins <= 180) << coins;
    }
}

// Separates two empty results: a known enemy without drops is silent, while an unknown id gives
// the same empty array plus one error line. The capture is checked between the two groups so that
// the line can only come from the unknown id.
TEST(EnemyDB, RowsWithoutDropsAndUnknownTypes) {
    LogCapture logs;
    RecordingRng rng({0.0});
    EXPECT_TRUE(EnemyDB::roll_drops("training_dummy", rng).empty());
    EXPECT_TRUE(EnemyDB::roll_drops("archery_target", rng).empty());
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_TRUE(EnemyDB::roll_drops("dragon", rng).empty());
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[EnemyDB] Unknown enemy type: dragon"});
    EXPECT_EQ(logs.count(LogLevel::ERROR), 1u);
    // An unknown id still yields a definition that can be asked whether it is empty, so callers
    // need no null check.
    EXPECT_TRUE(EnemyDB::get_enemy_def("").empty());
    EXPECT_FALSE(EnemyDB::has_enemy("dragon"));
    EXPECT_TRUE(EnemyDB::has_enemy("goblin_scout"));
}

// The accepted form is two whole numbers around one slash. A minus sign is allowed in front of the
// first number only; a plus sign, spaces, decimals, a second slash, a zero divisor and a number
// too large to hold are all refused.
TEST(EnemyDB, ParseRateGoodAndBadForms) {
    const std::pair<const char*, double> good[] = {{"3/10", 0.3},        {"1/4", 0.25}, {"0/1", 0.0},
                                                   {"1/128", 1.0 / 128}, {"3/5", 0.6},  {"-1/4", -0.25}};
    for (const auto& [text, value] : good) {
        // A fresh capture for each text keeps the count tied to that text alone.
        LogCapture logs;
        EXPECT_DOUBLE_EQ(EnemyDB::parse_rate(text), value) << text;
        EXPECT_EQ(logs.size(), 0u) << text;
    }
    const char* bad[] = {"1/0",
                         "1/2/3",
                         "a/4",
                         "1.5/4",
                         "",
                         "1",
                         "/4",
                         "1/",
                         " 1/4",
                         "1/4 ",
                         "+1/4",
                         "1/-4",
                         "99999999999999999999/2"};
    for (const char* text : bad) {
        LogCapture logs;
        // The value cannot tell a refusal from a real zero, as "0/1" is valid and gives 0.0 too.
        // The log line checked next is what marks the text as bad.
        EXPECT_EQ(EnemyDB::parse_rate(text), 0.0) << text;
        EXPECT_EQ(logs.lines(), std::vector<std::string>{std::string("[EnemyDB] Bad drop rate '") + text +
                                                         "' — write it as 1/x or a/b"});
        EXPECT_EQ(logs.count(LogLevel::ERROR), 1u);
    }
}
