// Story content names items and enemies of the other tables; each name must exist there.
#include <gtest/gtest.h>

#include "shared/enemy_db.h"
#include "shared/item_db.h"
#include "shared/pickpocket_db.h"
#include "shared/quests/puzzle_db.h"
#include "shared/quests/quest_db.h"

// Walks the quest, puzzle and pickpocket tables and looks up the item, enemy and quest ids they
// mention in the tables that define them. The tables refer to one another by plain strings, so a
// renamed item would otherwise go unnoticed until play. Optional ids are skipped when empty.
TEST(StoryReferences, QuestItemsAndEnemiesExist) {
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        for (const QuestItem& item : quest.rewards.items)
            EXPECT_TRUE(ItemDB::exists(item.item_id)) << item.item_id;
        for (const QuestStep& step : quest.steps) {
            for (const QuestObjective& objective : step.objectives) {
                // For these events the target is an item id. Add a new event about items here, or
                // its targets go unchecked.
                const bool names_item = objective.event == "gather" || objective.event == "cook" ||
                                        objective.event == "eat" || objective.event == "craft" ||
                                        objective.event == "buy" || objective.event == "sell" ||
                                        objective.event == "deposit";
                // Reads as "if it names an item, the item exists"; a talk_npc target passes
                // without a lookup.
                EXPECT_TRUE(!names_item || ItemDB::exists(objective.target)) << objective.id;
                EXPECT_TRUE(objective.event != "kill" || EnemyDB::has_enemy(objective.target))
                    << objective.id;
                for (const QuestItem& item : objective.hand_in) EXPECT_TRUE(ItemDB::exists(item.item_id));
                for (const QuestItem& item : objective.gives) EXPECT_TRUE(ItemDB::exists(item.item_id));
                EXPECT_TRUE(objective.holding.empty() || ItemDB::exists(objective.holding));
                EXPECT_TRUE(objective.without.empty() || ItemDB::exists(objective.without));
            }
        }
    }
}

TEST(StoryReferences, PuzzleAndPickpocketItemsExist) {
    for (const PuzzleDefinition& puzzle : PuzzleDB::PUZZLES) {
        // A puzzle may do without an item, as vault_lectern does.
        EXPECT_TRUE(puzzle.item.empty() || ItemDB::exists(puzzle.item)) << puzzle.id;
        EXPECT_TRUE(puzzle.submit_item.empty() || ItemDB::exists(puzzle.submit_item)) << puzzle.id;
        // Puzzles are tied to a quest by id, so an unknown id would leave their live states
        // without meaning.
        EXPECT_TRUE(QuestDB::has_quest(puzzle.quest)) << puzzle.id;
    }
    for (const PickpocketTarget& target : PickpocketDB::TARGETS) {
        for (const PickpocketLootEntry& entry : target.loot)
            EXPECT_TRUE(ItemDB::exists(entry.item)) << entry.item;
    }
}
