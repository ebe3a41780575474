// Cross-table integrity of the content: every id a table names must exist where it points.
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/craft_db.h"
#include "shared/echo_db.h"
#include "shared/item_db.h"
#include "shared/mastery_db.h"
#include "shared/station_db.h"

namespace {
// Checks one side of a recipe: the list must have entries, and each entry needs a catalogue id and
// a quantity above zero. The emptiness check comes first because the loop alone would pass on a
// list with nothing in it.
void expect_items(const ItemQuantities& list, std::string_view where) {
    EXPECT_FALSE(list.empty()) << where;
    for (const ItemQuantities::Entry& e : list) {
        EXPECT_TRUE(ItemDB::exists(e.item_id)) << where << ": " << e.item_id;
        EXPECT_GT(e.quantity, 0) << where << ": " << e.item_id;
    }
}
}  // namespace

TEST(ContentIntegrity, EveryRowHasAValidKind) {
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        // Valid kinds run from 0 to ITEM_TYPE_COUNT - 1; the count itself is already out of range.
        EXPECT_GE(row.type, 0) << row.id;
        EXPECT_LT(row.type, ItemDB::ITEM_TYPE_COUNT) << row.id;
    }
}

TEST(ContentIntegrity, RecipesNameCatalogueItems) {
    for (const ItemRecipe& r : CraftDB::RECIPES) {
        expect_items(r.inputs, r.id);
        expect_items(r.outputs, r.id);
        EXPECT_TRUE(ItemDB::exists(r.from_item)) << r.id;
        // The item a recipe is offered from must also be one of its inputs. Existing in the
        // catalogue is not enough.
        EXPECT_TRUE(r.inputs.has(r.from_item)) << r.id;
        EXPECT_TRUE(MasteryDB::is_mastery(r.mastery)) << r.id;
    }
    for (const CookingRecipe& r : CraftDB::COOKING) {
        EXPECT_TRUE(ItemDB::exists(r.raw_item)) << r.raw_item;
        EXPECT_TRUE(ItemDB::exists(r.output)) << r.raw_item;
        EXPECT_TRUE(ItemDB::exists(r.burnt)) << r.raw_item;
        // Each key of the cooking table must carry the raw food kind, so making an item cookable
        // takes a matching type in its ItemDB row as well.
        EXPECT_EQ(ItemDB::find(r.raw_item).type, ItemDB::FOOD_RAW) << r.raw_item;
    }
    for (const StationRecipe& r : CraftDB::STATION_RECIPES) {
        expect_items(r.inputs, r.id);
        EXPECT_TRUE(ItemDB::exists(r.output)) << r.station << "/" << r.id;
        EXPECT_GT(r.qty, 0) << r.id;
        // Asks for the resolved tool, in which a recipe's own entry can replace the station's. An
        // empty answer means no tool is needed and is accepted.
        const std::string_view tool = CraftDB::recipe_tool(r.station, r.id);
        EXPECT_TRUE(tool.empty() || ItemDB::exists(tool)) << r.id << " tool " << tool;
        // A station recipe may go without a mastery, as filling the watering can does. The recipes
        // in the first loop have no such exemption.
        EXPECT_TRUE(r.mastery.empty() || MasteryDB::is_mastery(r.mastery)) << r.id;
        EXPECT_NE(std::find(CraftDB::STATION_TYPES.begin(), CraftDB::STATION_TYPES.end(), r.station),
                  CraftDB::STATION_TYPES.end())
            << r.station;
    }
    // Checks the station entries directly too, since an entry that every recipe overrides would
    // never show up through recipe_tool.
    for (const CraftDB::StationTool& t : CraftDB::STATION_TOOLS) {
        EXPECT_TRUE(t.tool.empty() || ItemDB::exists(t.tool)) << t.station;
    }
    EXPECT_TRUE(ItemDB::exists(CraftDB::KNIFE_ITEM));
}

TEST(ContentIntegrity, MasteriesNamedByContentExist) {
    // Bindings get no exemption for an empty name: each must point at a real mastery. The item
    // fields below may be empty.
    for (const EchoMasteryBinding& b : EchoDB::ECHO_MASTERY)
        EXPECT_TRUE(MasteryDB::is_mastery(b.mastery)) << b.echo_id;
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        EXPECT_TRUE(row.req_mastery.empty() || MasteryDB::is_mastery(row.req_mastery)) << row.id;
        EXPECT_TRUE(row.weapon_mastery.empty() || MasteryDB::is_mastery(row.weapon_mastery)) << row.id;
        // The lamp pointer is null for items that have none, so it is tested before its list is
        // read.
        if (row.lamp != nullptr) {
            for (std::string_view m : row.lamp->masteries)
                EXPECT_TRUE(MasteryDB::is_mastery(m)) << row.id << " " << m;
        }
    }
}

TEST(ContentIntegrity, RecipeStationsArePlacedTypesOrPortable) {
    // Every recipe station must be reachable in one of two ways: as a type known to StationDB or
    // as a portable one. The second loop forbids both at once for portable stations, so a station
    // moved from one group to the other has to leave the first.
    for (std::string_view station : CraftDB::STATION_TYPES) {
        EXPECT_TRUE(StationDB::is_type(station) || CraftDB::is_portable_station(station)) << station;
    }
    for (std::string_view station : CraftDB::PORTABLE_STATIONS)
        EXPECT_FALSE(StationDB::is_type(station)) << station;
}
