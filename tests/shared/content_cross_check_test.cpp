// Every item id that the bestiary, the gathering nodes, the crops and the pickpocket targets
// hand out must be a catalogue id, or the player would receive an item nobody can show.
#include <gtest/gtest.h>

#include <string>

#include "shared/enemy_db.h"
#include "shared/farming_db.h"
#include "shared/item_db.h"
#include "shared/pickpocket_db.h"
#include "shared/resource_kind_db.h"

namespace {

// Looks up one id in ItemDB and uses a non-fatal check, so a single run reports every bad id. The
// where text is the only clue to the table row at fault, so callers build it from the row's own id
// or key.
void expect_item(std::string_view id, const std::string& where) {
    EXPECT_TRUE(ItemDB::exists(id)) << where << " names unknown item \"" << id << "\"";
}

}  // namespace

TEST(ContentCrossCheck, EnemyDropsAreCatalogueItems) {
    for (const EnemyDefinition& e : EnemyDB::ENEMIES) {
        const std::string where = "enemy " + std::string(e.id);
        // An enemy may have no drops at all, so the pointer-like member is tested before its two
        // lists are read.
        if (e.drops) {
            for (const auto& d : e.drops->always) expect_item(d.item_id, where + " always");
            for (const auto& d : e.drops->table) expect_item(d.item_id, where + " table");
        }
        for (const auto& q : e.quest_drops) {
            for (const auto& i : q.items) expect_item(i.item_id, where + " quest drop");
            // This id stands outside the items list and is optional, so it needs its own check,
            // made only when it is set.
            if (!q.unless_held.empty()) expect_item(q.unless_held, where + " unless_held");
        }
    }
}

TEST(ContentCrossCheck, GatheringLootAndToolsAreCatalogueItems) {
    for (const ResourceKindDefinition& k : ResourceKindDB::KINDS) {
        const std::string where = "node kind " + std::string(k.id);
        // Loot and tool may be left empty, and an empty id is skipped rather than looked up.
        if (!k.loot_item_id.empty()) expect_item(k.loot_item_id, where + " loot");
        if (!k.tool_required.empty()) expect_item(k.tool_required, where + " tool");
        // Kinds without methods pass through here with no checks. Within a method only the bait
        // may be empty; every listed tool and catch must exist.
        for (const FishingMethod& m : k.methods) {
            for (std::string_view t : m.tools) expect_item(t, where + " fishing tool");
            if (!m.bait.empty()) expect_item(m.bait, where + " bait");
            for (const FishingCatch& c : m.catches) expect_item(c.item, where + " catch");
        }
    }
}

TEST(ContentCrossCheck, CropsAndPickpocketLootAreCatalogueItems) {
    for (const CropDefinition& c : FarmingDB::CROPS) {
        // Unlike the node fields above, seed and produce have no exemption for an empty id, so
        // each crop row has to name both.
        expect_item(c.seed_id, "crop seed");
        expect_item(c.produce, "crop produce of " + std::string(c.seed_id));
    }
    // Loot entries are looked up one by one, and the target's key goes into the message because
    // the same item may be listed for several targets.
    for (const PickpocketTarget& t : PickpocketDB::TARGETS)
        for (const PickpocketLootEntry& l : t.loot)
            expect_item(l.item, "pickpocket target " + std::string(t.key));
}
