// The small server records: ground item visibility and expiry, quest state walk, node ids.
#include <gtest/gtest.h>

#include "shared/classes/enemy_data.h"
#include "shared/classes/energy_orb_data.h"
#include "shared/classes/ground_item_data.h"
#include "shared/classes/quest_def.h"
#include "shared/classes/resource_node_data.h"
#include "support/log_capture.h"

// Checks small records that are mostly plain fields set by a constructor, plus the few methods
// that compute something. Ground items compare the current tick with two stored limits, quests
// look up a state's successor in an ordered list, and resource nodes build their text id from a
// map name and a tile. The default values are pinned because code that creates a record may leave
// them untouched.
TEST(GroundItemData, PrivateToOwnerUntilItsTickThenPublicUntilExpiry) {
    GroundItemData item(9);
    EXPECT_EQ(item.id, 9);
    EXPECT_EQ(item.quantity, 1);
    item.owner_peer_id = 42;
    item.private_until_tick = 100;
    item.despawn_at_tick = 200;

    // The private period ends at its tick, not after it: with a limit of 100, peer 7 is shut out
    // at 99 and admitted at 100. The owner sees the item on both sides of the limit.
    EXPECT_TRUE(item.is_visible_to(42, 99));
    EXPECT_FALSE(item.is_visible_to(7, 99));
    EXPECT_TRUE(item.is_visible_to(7, 100));
    EXPECT_TRUE(item.is_visible_to(42, 100));

    // Expiry includes its own tick, so 199 is the last tick on which the item still counts as
    // present.
    EXPECT_FALSE(item.is_expired(199));
    EXPECT_TRUE(item.is_expired(200));
    EXPECT_TRUE(item.is_expired(201));
}

TEST(EnemyData, Defaults) {
    const EnemyData enemy(12);
    EXPECT_EQ(enemy.id, 12);
    EXPECT_EQ(enemy.state, EnemyData::IDLE);
    // Pins the number behind the name, so a state inserted before DEAD without explicit values
    // fails here.
    EXPECT_EQ(EnemyData::DEAD, 4);
    EXPECT_EQ(enemy.aggro_radius, 4);
    EXPECT_EQ(enemy.deaggro_radius, 10);
    EXPECT_EQ(enemy.locked_to_peer_id, -1);
    EXPECT_EQ(enemy.attack_speed, 4);
    EXPECT_EQ(enemy.attack_style, "melee");
    EXPECT_EQ(enemy.respawn_ticks, 25);
    // Minus one attack_speed: at tick 0 the distance to the last attack is 0 - (-4) = 4, already a
    // full interval.
    EXPECT_EQ(enemy.last_attack_tick, -4);
    EXPECT_EQ(enemy.special_fire_tick, -1);
    EXPECT_EQ(enemy.sweep_dir, 1);
    EXPECT_TRUE(enemy.sweep_hit.empty());
    EXPECT_TRUE(enemy.damage_dealt.empty());
}

TEST(EnergyOrbData, Defaults) {
    const EnergyOrbData orb(3);
    EXPECT_EQ(orb.orb_id, 3);
    EXPECT_EQ(orb.tier, 1);
    EXPECT_EQ(orb.tile, Vector2i(0, 0));
    // The default peer id is 0 here but -1 in EnemyData::locked_to_peer_id, so a test for the
    // default has to use the value of the record at hand.
    EXPECT_EQ(orb.owner_peer_id, 0);
}

TEST(QuestDef, NextStateWalksTheListAndEndsWithEmpty) {
    QuestDef quest("first_steps", "First Steps");
    quest.states = {"STARTED", "TALKED", "COMPLETE"};
    EXPECT_EQ(quest.get_next_state("STARTED"), "TALKED");
    EXPECT_EQ(quest.get_next_state("TALKED"), "COMPLETE");
    // An empty result covers both the last state and an unknown one, so a caller cannot tell them
    // apart by it.
    EXPECT_EQ(quest.get_next_state("COMPLETE"), "");
    // The empty state is not taken as the place before the first entry, so it does not lead to
    // "STARTED".
    EXPECT_EQ(quest.get_next_state(""), "");
    EXPECT_EQ(quest.get_next_state("NOPE"), "");

    EXPECT_TRUE(quest.is_complete("COMPLETE"));
    EXPECT_FALSE(quest.is_complete("TALKED"));
    EXPECT_FALSE(quest.is_complete(""));
}

TEST(QuestDef, NoStatesIsNeverCompleteAndSaysSo) {
    LogCapture logs;
    const QuestDef quest("hollow");
    EXPECT_EQ(quest.name, "");
    EXPECT_TRUE(quest.rewards.empty());
    EXPECT_EQ(quest.get_next_state(""), "");
    // Has to stand before is_complete: asking for the next state of an empty list is silent, and
    // only the completeness check reports the missing states.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_FALSE(quest.is_complete(""));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[QuestDef] Quest 'hollow' has no states defined."));
}

TEST(ResourceNodeData, IdFormAndDefaults) {
    EXPECT_EQ(ResourceNodeData::make_id("town", {12, 40}), "town:12:40");
    // Negative tiles keep their minus sign, which keeps them distinct from their positive
    // counterparts.
    EXPECT_EQ(ResourceNodeData::make_id("marsh", {-3, -17}), "marsh:-3:-17");
    EXPECT_EQ(ResourceNodeData::make_id("", {0, 0}), ":0:0");

    const ResourceNodeData node;
    EXPECT_EQ(node.node_type, ResourceNodeData::TREE);
    EXPECT_EQ(ResourceNodeData::CROP, 3);
    EXPECT_EQ(node.req_level, 1);
    EXPECT_EQ(node.respawn_ticks, 100);
    EXPECT_DOUBLE_EQ(node.deplete_chance, 1.0);
    EXPECT_FALSE(node.is_depleted);
}
