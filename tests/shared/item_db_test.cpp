// The item catalogue: row counts per kind, lookups, defaults and the icon-path guard.
#include "shared/item_db.h"

#include <set>

#include <gtest/gtest.h>

#include "support/log_capture.h"

TEST(ItemDB, HasEveryRowOnceWithTheKindCounts) {
    ASSERT_EQ(ItemDB::ITEMS.size(), 156u);
    std::set<std::string_view> ids;
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate " << row.id;
        EXPECT_GE(row.type, 0) << row.id;
        EXPECT_LT(row.type, ItemDB::ITEM_TYPE_COUNT) << row.id;
        EXPECT_FALSE(row.name.empty()) << row.id;
    }
    const struct {
        ItemDB::ItemType type;
        size_t rows;
    } cases[] = {
        {ItemDB::WEAPON_MELEE, 9}, {ItemDB::WEAPON_RANGED, 6}, {ItemDB::WEAPON_MAGIC, 1},  {ItemDB::AMMO, 4},
        {ItemDB::ARMOUR_HEAD, 3},  {ItemDB::ARMOUR_BODY, 4},   {ItemDB::ARMOUR_LEGS, 3},   {ItemDB::ARMOUR_HANDS, 0},
        {ItemDB::ARMOUR_FEET, 3},  {ItemDB::ARMOUR_CAPE, 0},   {ItemDB::ARMOUR_NECK, 5},   {ItemDB::ARMOUR_RING, 2},
        {ItemDB::TOOL, 16},        {ItemDB::FOOD_RAW, 12},     {ItemDB::FOOD_COOKED, 27},  {ItemDB::CONSUMABLE, 1},
        {ItemDB::JUNK, 56},        {ItemDB::CURRENCY, 1},      {ItemDB::ARMOUR_SHIELD, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemDB::ids_of_type(c.type).size(), c.rows) << c.type;
}

TEST(ItemDB, UnknownIdLogsAndGivesTheEmptyRow) {
    LogCapture logs;
    const ItemDefinition& row = ItemDB::get_item("");
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(row.type, -1);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[ItemDB] Unknown item_id: "));
    logs.clear();
    EXPECT_FALSE(ItemDB::is_stackable("no_such_item"));
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[ItemDB] Unknown item_id: no_such_item"});
}
