// Gathering-node kinds, the fishing methods of each spot and the verb list.
#include "shared/resource_kind_db.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

// Flattens one method into a single line, so one string comparison covers its verb, tools, bait,
// start text and catches, and a mismatch prints as readable text. Each catch is written
// item/level/xp, which puts the level before the reward: raw_shrimp/1/10 is level 1 for 10 xp.
std::string describe(const FishingMethod& m) {
    std::string out = std::string(m.verb) + " [";
    // The comma goes in front of each tool except the first, so two tools read
    // [fishing_rod,spinner] and a single one has no stray separator.
    for (size_t i = 0; i < m.tools.size(); ++i) out += (i ? "," : "") + std::string(m.tools[i]);
    // A method without bait still prints "bait=", followed directly by the space before the quoted
    // text. The expected strings below rely on that.
    out += "] bait=" + std::string(m.bait) + " \"" + std::string(m.start) + "\"";
    for (const FishingCatch& c : m.catches) {
        out += " " + std::string(c.item) + "/" + std::to_string(c.level) + "/" + std::to_string(c.xp);
    }
    return out;
}

}  // namespace

// Pins the whole table by position, so adding, removing or moving a kind means making the same
// change in the list here.
TEST(ResourceKindDB, RowsInTableOrder) {
    // xp comes before level and both are plain ints, so swapped numbers in a row still compile and
    // show up only as failed comparisons. For oak_tree, 40, 10 means 40 xp at level 10.
    struct Row {
        const char* id;
        const char* type;
        const char* name;
        const char* skill;
        const char* loot;
        int xp, level;
        const char* tool;
        std::optional<int> respawn;
        std::optional<double> deplete;
    };
    // Empty optionals stand for "no value" in the rows. An empty optional equals only another
    // empty one, so a kind that stored 0 instead of leaving the field unset would fail.
    const std::optional<int> none;
    const std::optional<double> never;
    // Which optional columns are filled depends on the kind: trees have both a respawn time and a
    // deplete chance, crops have a respawn time but an empty tool, and fishing spots have neither
    // number. Among the rocks, copper, tin and iron leave the respawn time empty while silver,
    // gold and coal set it.
    const Row rows[] = {
        {"tree", "tree", "tree", "woodcutting", "logs", 25, 1, "woodcutting_axe", 100, 0.25},
        {"oak_tree", "tree", "oak tree", "woodcutting", "oak_logs", 40, 10, "woodcutting_axe", 150, 0.2},
        {"maple_tree", "tree", "maple tree", "woodcutting", "maple_logs", 90, 20, "woodcutting_axe", 250,
         0.15},
        {"wispelm_tree", "tree", "wispelm tree", "woodcutting", "wispelm_logs", 175, 30, "woodcutting_axe",
         400, 0.1},
        {"crop_carrot", "crop", "carrot plant", "farming", "carrot", 4, 1, "", 100, never},
        {"crop_cabbage", "crop", "cabbage plant", "farming", "cabbage", 4, 1, "", 100, never},
        {"crop_potato", "crop", "potato plant", "farming", "potato", 4, 1, "", 100, never},
        {"crop_cauliflower", "crop", "cauliflower plant", "farming", "cauliflower", 4, 1, "", 100, never},
        {"crop_garlic", "crop", "garlic plant", "farming", "garlic", 4, 1, "", 100, never},
        {"crop_bok_choy", "crop", "bok choy plant", "farming", "bok_choy", 4, 1, "", 100, never},
        {"crop_corn", "crop", "corn plant", "farming", "corn", 5, 1, "", 100, never},
        {"crop_pumpkin", "crop", "pumpkin plant", "farming", "pumpkin", 6, 1, "", 100, never},
        {"crop_radish", "crop", "radish plant", "farming", "radish", 4, 1, "", 100, never},
        {"crop_parsnip", "crop", "parsnip plant", "farming", "parsnip", 4, 1, "", 100, never},
        {"crop_wheat", "crop", "wheat", "farming", "wheat", 5, 1, "", 100, never},
        {"crop_flax", "crop", "flax", "farming", "flax", 5, 1, "", 100, never},
        {"copper_rock", "ore", "copper rock", "mining", "copper_ore", 17, 1, "pickaxe", none, never},
        {"tin_rock", "ore", "tin rock", "mining", "tin_ore", 17, 1, "pickaxe", none, never},
        {"iron_rock", "ore", "iron rock", "mining", "iron_ore", 35, 10, "pickaxe", none, never},
        {"silver_rock", "ore", "silver rock", "mining", "silver_ore", 40, 12, "pickaxe", 300, never},
        {"gold_rock", "ore", "gold rock", "mining", "gold_ore", 65, 18, "pickaxe", 400, never},
        {"coal_rock", "ore", "coal rock", "mining", "coal", 50, 15, "pickaxe", 200, never},
        {"shrimp_shallows", "fishing_spot", "shallows", "fishing", "raw_shrimp", 10, 1, "small_net", none,
         never},
        {"sea_spot", "fishing_spot", "fishing spot", "fishing", "raw_mackerel", 20, 5, "fishing_rod", none,
         never},
        {"river_spot", "fishing_spot", "river fishing spot", "fishing", "raw_perch", 30, 8, "fishing_rod",
         none, never},
        {"loch_spot", "fishing_spot", "loch fishing spot", "fishing", "raw_pike", 80, 25, "fishing_rod", none,
         never},
    };
    // ASSERT ends the test on a length mismatch. With EXPECT the loop would go on and index KINDS
    // past its end if the table were shorter.
    ASSERT_EQ(ResourceKindDB::KINDS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const ResourceKindDefinition& k = ResourceKindDB::KINDS[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(k.id, r.id);
        // Compares addresses, not contents: the lookup has to return a reference to this very
        // table element. A copy would fail, and so would an id that led to a different row.
        EXPECT_EQ(&ResourceKindDB::get_kind(r.id), &k);
        EXPECT_EQ(k.type, r.type);
        EXPECT_EQ(k.name, r.name);
        EXPECT_EQ(k.skill, r.skill);
        EXPECT_EQ(k.loot_item_id, r.loot);
        EXPECT_EQ(k.xp_reward, r.xp);
        EXPECT_EQ(k.req_level, r.level);
        EXPECT_EQ(k.tool_required, r.tool);
        // Both sides are compared as optionals, so this checks that a value is present as well as
        // what it is.
        EXPECT_EQ(k.respawn_ticks, r.respawn);
        EXPECT_EQ(k.deplete_chance, r.deplete);
        // Comparing the two conditions checks both directions at once: a fishing spot without
        // methods fails, and so does a tree, crop or rock that has some.
        EXPECT_EQ(k.methods.empty(), k.type != "fishing_spot");
    }
}

// Methods and catches are compared in order. The order of methods carries meaning, because the
// first one is what an empty verb selects.
TEST(ResourceKindDB, FishingMethodsOfEachSpot) {
    // Each string is in the format that describe produces. At river_spot the Fly method lists
    // raw_salmon (level 20) before raw_trout (level 12), so catches are not sorted by ascending
    // level.
    const std::pair<const char*, std::vector<std::string>> spots[] = {
        {"shrimp_shallows",
         {"Net [small_net] bait= \"You wade into the shallows and sweep your net...\" raw_shrimp/1/10"}},
        {"sea_spot",
         {"Feather [fishing_rod] bait=feathers \"You cast a string of feathers out to sea...\" "
          "raw_mackerel/5/20",
          "Bait [fishing_rod] bait=bait \"You bait your hook with a lugworm and cast out...\" "
          "raw_cod/15/45"}},
        {"river_spot",
         {"Bait [fishing_rod] bait=bait \"You bait your hook and watch the float...\" raw_perch/8/30",
          "Fly [fly_fishing_rod] bait=feathers \"You cast your fly across the current...\" raw_salmon/20/70 "
          "raw_trout/12/50"}},
        {"loch_spot",
         {"Lure [fishing_rod,spinner] bait= \"You cast your spinner out over the loch...\" raw_pike/25/80"}},
    };
    for (const auto& [spot, methods] : spots) {
        // Collected afresh for each spot, so a missing, extra or reordered method shows up as a
        // difference between the two whole lists.
        std::vector<std::string> got;
        for (const FishingMethod& m : ResourceKindDB::fishing_methods(spot)) got.push_back(describe(m));
        EXPECT_EQ(got, methods) << spot;
    }
}

// A fishing spot's own loot, xp, level and tool duplicate the first catch and first tool of its
// first method, so the two places must be edited together. For sea_spot both say raw_mackerel, 20
// xp, level 5 and fishing_rod.
TEST(ResourceKindDB, SpotRowRepeatsItsFirstCatch) {
    for (const ResourceKindDefinition& k : ResourceKindDB::KINDS) {
        // Kinds without methods have nothing to repeat, and calling front() on their empty list
        // would be undefined.
        if (k.methods.empty()) continue;
        SCOPED_TRACE(k.id);
        const FishingMethod& first = k.methods.front();
        // Has to be an ASSERT, since the comparisons below read the front of this list.
        ASSERT_FALSE(first.catches.empty());
        EXPECT_EQ(k.loot_item_id, first.catches.front().item);
        EXPECT_EQ(k.xp_reward, first.catches.front().xp);
        EXPECT_EQ(k.req_level, first.catches.front().level);
        EXPECT_EQ(k.tool_required, first.tools.front());
    }
    // insert reports false in second when the id is already in the set, so a duplicate fails on
    // its second appearance and is named in the message.
    std::set<std::string_view> ids;
    for (const ResourceKindDefinition& k : ResourceKindDB::KINDS)
        EXPECT_TRUE(ids.insert(k.id).second) << k.id;
}

// An empty verb selects the spot's first method, any other verb must match exactly, and a failed
// lookup yields an empty method instead of a fallback.
TEST(ResourceKindDB, FishingMethodByVerb) {
    EXPECT_EQ(ResourceKindDB::fishing_method("sea_spot", "").verb, "Feather");
    // The same address shows that the default is the list's own first element and not a copy of
    // it.
    EXPECT_EQ(&ResourceKindDB::fishing_method("sea_spot", ""),
              &ResourceKindDB::fishing_methods("sea_spot")[0]);
    EXPECT_EQ(ResourceKindDB::fishing_method("sea_spot", "Bait").bait, "bait");
    EXPECT_EQ(ResourceKindDB::fishing_method("river_spot", "Fly").catches.size(), 2u);
    // Fly is a real verb, but river_spot is the one that offers it. The search covers only the
    // methods of the spot that was asked for.
    EXPECT_TRUE(ResourceKindDB::fishing_method("sea_spot", "Fly").empty());
    EXPECT_TRUE(ResourceKindDB::fishing_method("sea_spot", "bait").empty());  // verbs match exactly
    // A tree is a known kind without methods, so even the empty verb has no first entry to select.
    // An unknown kind gives the same empty result.
    EXPECT_TRUE(ResourceKindDB::fishing_method("tree", "").empty());
    EXPECT_TRUE(ResourceKindDB::fishing_method("volcano", "").empty());
}

// Follows the table from spot to spot: shrimp_shallows gives Net, sea_spot gives Feather and Bait,
// river_spot repeats Bait and adds Fly, and loch_spot adds Lure. The repeated Bait keeps its first
// place.
TEST(ResourceKindDB, AllFishingVerbsOnceInFirstAppearanceOrder) {
    EXPECT_EQ(ResourceKindDB::all_fishing_verbs(),
              (std::vector<std::string_view>{"Net", "Feather", "Bait", "Fly", "Lure"}));
}

TEST(ResourceKindDB, UnknownKinds) {
    // Created before the lookups so that whatever they log is captured.
    LogCapture logs;
    EXPECT_TRUE(ResourceKindDB::fishing_methods("volcano").empty());
    EXPECT_TRUE(ResourceKindDB::fishing_methods("copper_rock").empty());
    EXPECT_FALSE(ResourceKindDB::has_kind("volcano"));
    EXPECT_TRUE(ResourceKindDB::has_kind("loch_spot"));
    // Checked before get_kind runs, which shows that fishing_methods and has_kind stay silent on
    // an unknown kind and that the error below comes from get_kind alone.
    EXPECT_EQ(logs.size(), 0u);
    // An unknown id still returns a definition, an empty one, so callers test empty() to notice
    // the failure.
    EXPECT_TRUE(ResourceKindDB::get_kind("volcano").empty());
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[ResourceKindDB] Unknown resource kind: volcano"});
    EXPECT_EQ(logs.count(LogLevel::ERROR), 1u);
}
