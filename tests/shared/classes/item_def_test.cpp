// ItemDef: a typed copy of a catalogue row, and nothing for an id the catalogue lacks.
#include "shared/classes/item_def.h"

#include <gtest/gtest.h>

#include "shared/item_db.h"
#include "support/log_capture.h"

// from_id returns an optional, so each result is asserted before it is dereferenced. Three items
// with different types, a weapon, a food and a currency, check that the fields land in the right
// places.
TEST(ItemDef, CopiesTheCatalogueRow) {
    const auto sword = ItemDef::from_id("bronze_sword");
    ASSERT_TRUE(sword.has_value());
    EXPECT_EQ(sword->id, "bronze_sword");
    EXPECT_EQ(sword->name, "Bronze Sword");
    EXPECT_EQ(sword->type, ItemDB::WEAPON_MELEE);
    EXPECT_FALSE(sword->stackable);
    EXPECT_EQ(sword->value, 10);
    EXPECT_EQ(sword->attack_bonus, 4);
    EXPECT_EQ(sword->strength_bonus, 3);
    EXPECT_EQ(sword->heal_hp, 0);  // column absent on weapons
    EXPECT_EQ(sword->req_level, 1);
    EXPECT_EQ(sword->req_mastery, "");

    const auto shrimp = ItemDef::from_id("cooked_shrimp");
    ASSERT_TRUE(shrimp.has_value());
    EXPECT_EQ(shrimp->heal_hp, 3);
    EXPECT_EQ(shrimp->type, ItemDB::FOOD_COOKED);

    const auto coins = ItemDef::from_id("coins");
    ASSERT_TRUE(coins.has_value());
    EXPECT_TRUE(coins->stackable);
    EXPECT_EQ(coins->type, ItemDB::CURRENCY);

    // Every row copies its requirement columns as they stand.
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        // Going through the whole catalogue catches a column that happens to be right for the
        // samples above, for instance because its value there equals the default.
        const auto def = ItemDef::from_id(row.id);
        ASSERT_TRUE(def.has_value()) << row.id;
        EXPECT_EQ(def->req_level, row.req_level) << row.id;
        EXPECT_EQ(def->req_mastery, row.req_mastery) << row.id;
        EXPECT_EQ(def->defence_bonus, row.defence_bonus) << row.id;
    }
}

TEST(ItemDef, UnknownIdGivesNothingAfterBothLogs) {
    LogCapture logs;
    // An unknown id gives an empty optional, not a blank definition. ItemDB logs first, during the
    // lookup, and ItemDef adds its own line after it.
    EXPECT_FALSE(ItemDef::from_id("cheese_wheel").has_value());
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[ItemDB] Unknown item_id: cheese_wheel",
                                                      "[ItemDef] Item not found in ItemDB: cheese_wheel"}));

    // A default-made definition asks for level 1, the same as an item without a real requirement.
    const ItemDef blank;
    EXPECT_EQ(blank.type, 0);
    EXPECT_EQ(blank.req_level, 1);
}
