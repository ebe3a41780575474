// Examine sentences: written texts where they exist, built sentences for the rest.
#include "shared/examine_db.h"

#include <gtest/gtest.h>

#include <set>

#include "shared/dialogue/dialogue_db.h"
#include "shared/enemy_db.h"
#include "shared/item_db.h"
#include "shared/resource_kind_db.h"
#include "support/log_capture.h"

// Checks the three written tables in both directions: their ids and order against a reference, and
// the lookup by id against the row's own text. A new NPC, enemy or listed node without a sentence
// fails on size or order.
TEST(ExamineDB, WritesASentenceForEveryNpcEnemyAndNamedNode) {
    // The NPC rows are the dialogue table's NPCs, in its order.
    ASSERT_EQ(ExamineDB::NPCS.size(), DialogueDB::NPCS.size());
    for (size_t i = 0; i < ExamineDB::NPCS.size(); ++i) {
        EXPECT_EQ(ExamineDB::NPCS[i].id, DialogueDB::NPCS[i].id);
        EXPECT_FALSE(ExamineDB::NPCS[i].text.empty());
        // A display name is passed along to show that it is ignored when a written text exists; it
        // matters only for the fallback.
        EXPECT_EQ(ExamineDB::npc(ExamineDB::NPCS[i].id, "Anyone"), ExamineDB::NPCS[i].text);
    }
    const char* enemies[] = {"chicken",     "rat",     "mine_rat",        "cave_spider",   "city_guard",
                             "goblin",      "adder",   "goblin_scout",    "goblin_raider", "cave_bat",
                             "deep_spider", "footpad", "vorlune_acolyte", "smuggler",      "bloated_rat",
                             "burrow_worm", "watcher", "training_dummy",  "archery_target"};
    // Sizes are compared fatally first, since the loop uses the length of the list above to index
    // the table.
    ASSERT_EQ(ExamineDB::ENEMIES.size(), std::size(enemies));
    for (size_t i = 0; i < std::size(enemies); ++i) {
        EXPECT_EQ(ExamineDB::ENEMIES[i].id, enemies[i]);
        EXPECT_EQ(ExamineDB::enemy(enemies[i], "Orc Chief"), ExamineDB::ENEMIES[i].text);
    }
    const char* kinds[] = {"tree",        "oak_tree",  "maple_tree",      "wispelm_tree",
                           "copper_rock", "tin_rock",  "iron_rock",       "coal_rock",
                           "silver_rock", "gold_rock", "shrimp_shallows", "sea_spot",
                           "river_spot",  "loch_spot", "crop_wheat",      "crop_flax"};
    ASSERT_EQ(ExamineDB::RESOURCES.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(ExamineDB::RESOURCES[i].id, kinds[i]);
        EXPECT_EQ(ExamineDB::resource(kinds[i]), ExamineDB::RESOURCES[i].text);
    }
    // One set is shared by all three tables, so a sentence copied from an NPC to an enemy is
    // caught as well as a repeat within one table.
    std::set<std::string_view> texts;
    for (const ExamineText& row : ExamineDB::NPCS) EXPECT_TRUE(texts.insert(row.text).second) << row.id;
    for (const ExamineText& row : ExamineDB::ENEMIES) EXPECT_TRUE(texts.insert(row.text).second) << row.id;
    for (const ExamineText& row : ExamineDB::RESOURCES) EXPECT_TRUE(texts.insert(row.text).second) << row.id;
}

// Each lookup falls back in steps: a given name is used first, a general sentence when there is
// none. The NPC's name keeps its capitals, while the enemy's is lower-cased and put after "A", so
// "Big RAT" becomes "A big rat."
TEST(ExamineDB, FallbacksForUnwrittenIds) {
    LogCapture logs;
    // The lookups run while this array is being filled, so the log capture must be declared above
    // it for the final count to cover them.
    const struct {
        std::string got;
        const char* expected;
    } cases[] = {
        {ExamineDB::npc("stranger", "Wandering Bard"), "Wandering Bard."},
        {ExamineDB::npc("stranger"), "Someone going about their business."},
        {ExamineDB::enemy("orc_chief", "Orc Chief"), "A orc chief."},  // always "A", also before a vowel
        {ExamineDB::enemy("orc_chief"), "A creature."},
        {ExamineDB::enemy("", "Big RAT"), "A big rat."},
        {ExamineDB::resource("no_such_kind"), "Nothing special."},
        {ExamineDB::resource(""), "Nothing special."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(logs.size(), 0u);  // examine never fails, so it never complains
}

// Without a sentence of its own, an item is named in lower case after "a" or "an", chosen by the
// first letter: "iron bar" takes "an", "bronze sword" takes "a". Plurals get no special treatment,
// hence "an oak logs".
TEST(ExamineDB, ItemsUseTheirOwnSentenceOrTheirNameWithItsArticle) {
    LogCapture logs;
    const struct {
        const char* item_id;
        const char* expected;
    } cases[] = {
        {"iron_bar", "It's an iron bar."},  // "Iron Bar" in the catalogue
        {"bronze_sword", "It's a bronze sword."},
        {"oak_logs", "It's an oak logs."},
        {"Mystery_Box", "It's a mystery_box."},  // not in the catalogue: the id, lower-cased
        {"unknown_thing", "It's an unknown_thing."},
        {"watchers_eye", "A pale gem that seems to watch you whenever you look away."},
    };
    for (const auto& c : cases) EXPECT_EQ(ExamineDB::item(c.item_id), c.expected) << c.item_id;
    EXPECT_EQ(logs.size(), 0u);
}

// Guards the opposite direction: a sentence whose id was renamed or removed from the gameplay
// tables could no longer be reached by its subject, and shows up here.
TEST(ExamineDB, WrittenRowsNameRealEnemiesAndKinds) {
    for (const ExamineText& row : ExamineDB::ENEMIES) EXPECT_TRUE(EnemyDB::has_enemy(row.id)) << row.id;
    for (const ExamineText& row : ExamineDB::RESOURCES)
        EXPECT_TRUE(ResourceKindDB::has_kind(row.id)) << row.id;
}

// For a crop kind without a written row, the name is built from the id: the "crop_" prefix goes
// and underscores become spaces, so crop_bok_choy reads "bok choy".
TEST(ExamineDB, UnwrittenCropsArePlantsThatCanBePicked) {
    LogCapture logs;
    const struct {
        const char* kind;
        const char* expected;
    } cases[] = {
        {"crop_carrot", "A carrot plant. It can be picked."},
        {"crop_bok_choy", "A bok choy plant. It can be picked."},
        {"crop_parsnip", "A parsnip plant. It can be picked."},
    };
    for (const auto& c : cases) EXPECT_EQ(ExamineDB::resource(c.kind), c.expected);
    // Every kind of the gathering table has an answer of its own, never the unknown one.
    for (const ResourceKindDefinition& row : ResourceKindDB::KINDS) {
        // "Nothing special." is the answer for an unknown id, so a kind that returns it has
        // neither a written sentence nor a built one.
        EXPECT_NE(ExamineDB::resource(row.id), "Nothing special.") << row.id;
    }
    EXPECT_EQ(logs.size(), 0u);
}

// Catalogue rows with an empty examine field are passed over, because they get the built sentence,
// which would not equal the empty field.
TEST(ExamineDB, EveryCatalogueSentenceIsUsedAsWritten) {
    size_t written = 0;
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        if (row.examine.empty()) continue;
        ++written;
        EXPECT_EQ(ExamineDB::item(row.id), row.examine) << row.id;
    }
    // The exact count keeps the loop from passing without comparing anything, and it has to be
    // updated whenever a catalogue sentence is added or removed.
    EXPECT_EQ(written, 16u);
}
