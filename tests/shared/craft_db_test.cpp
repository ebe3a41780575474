// Recipes, cooking and stations: tabs, tab contents, tab names, tools and the two-item window.
#include "shared/craft_db.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

using Ids = std::vector<std::string_view>;

// Queries the CraftDB tables by station, tab, item pair and single item, mostly through lists of
// cases with the expected answer. Results keep the order of the table rows, so moving a row can
// fail a test even when no recipe changed. Unknown stations and station recipes give empty results
// without a log line, while get_recipe reports an unknown id as an error. Station recipes, item
// recipes and cooking live in separate tables, and an id from one is not found through another.
TEST(CraftDB, StationsHoldTheirRecipesInOrder) {
    const struct {
        const char* station;
        size_t rows;
        const char* first;
        const char* last;
    } cases[] = {
        {"furnace", 11, "bronze_bar", "gold_amulet_u"},
        {"mill", 1, "flour", "flour"},
        {"range", 8, "bread", "pumpkin_pie"},
        {"well", 1, "watering_can_full", "watering_can_full"},
        {"fletching", 22, "arrow_shafts", "steel_arrows"},
        {"spinning_wheel", 2, "bowstring", "silk_thread"},
        {"anvil", 29, "bronze_sword", "steel_arrowheads"},
    };
    size_t total = 0;
    for (const auto& c : cases) {
        const Ids ids = CraftDB::station_recipe_ids(c.station);
        // Stops the test on a wrong count, because front and back below are undefined on an empty
        // vector.
        ASSERT_EQ(ids.size(), c.rows) << c.station;
        EXPECT_EQ(ids.front(), c.first) << c.station;
        EXPECT_EQ(ids.back(), c.last) << c.station;
        total += ids.size();
    }
    // The rows add up to 11 + 1 + 8 + 1 + 22 + 2 + 29 = 74. If the table holds more, some recipe
    // belongs to a station not listed here.
    EXPECT_EQ(total, CraftDB::STATION_RECIPES.size());
    // A new station type fails here until it gets a row of its own above.
    EXPECT_EQ(CraftDB::STATION_TYPES.size(), std::size(cases));
    EXPECT_TRUE(CraftDB::station_recipe_ids("bonfire").empty());
    EXPECT_TRUE(CraftDB::station_recipe_ids("").empty());
}

TEST(CraftDB, StationRecipeLookupIsSilentAndSharesTheRow) {
    LogCapture logs;
    const StationRecipe& steel = CraftDB::get_station_recipe("furnace", "steel_bar");
    EXPECT_EQ(steel.label, "Steel bar");
    EXPECT_EQ(steel.inputs.quantity_of("coal"), 2);
    EXPECT_EQ(steel.inputs.quantity_of("iron_ore"), 1);
    EXPECT_EQ(steel.req_level, 20);
    // Compares addresses, not contents: both lookups must return the same stored row, so a caller
    // may keep the reference instead of copying the recipe.
    EXPECT_EQ(&steel, &CraftDB::get_station_recipe("furnace", "steel_bar"));
    const StationRecipe& shafts = CraftDB::get_station_recipe("fletching", "wispelm_arrow_shafts");
    // The recipe id and the item it makes differ, so the output must be read from the row and
    // never derived from the id.
    EXPECT_EQ(shafts.output, "arrow_shaft");
    EXPECT_EQ(shafts.qty, 30);
    EXPECT_EQ(CraftDB::get_station_recipe("anvil", "iron_arrowheads").qty, 15);
    EXPECT_EQ(CraftDB::get_station_recipe("well", "watering_can_full").mastery, "");
    // Flour is a real recipe, but of the mill. Station and id must both match, or the result is an
    // empty row.
    EXPECT_TRUE(CraftDB::get_station_recipe("anvil", "flour").empty());
    EXPECT_TRUE(CraftDB::get_station_recipe("nowhere", "flour").empty());
    // Counted after the two misses, so it covers failed lookups as well as successful ones.
    EXPECT_EQ(logs.size(), 0u);
}

TEST(CraftDB, FourArrowShaftRecipesShareALabelAndDifferByTab) {
    Ids tabs;
    for (const StationRecipe& row : CraftDB::STATION_RECIPES) {
        if (row.label == "Arrow shafts") tabs.push_back(row.group);
    }
    // The label alone cannot pick out one of these recipes; the group tells them apart. The
    // comparison also fixes the order of the tabs.
    EXPECT_EQ(tabs, (Ids{"logs", "oak_logs", "maple_logs", "wispelm_logs"}));
}

// A station whose recipes name no tab gets its tabs from the materials, but only when each recipe
// takes a single input and there is more than one material. Flax and spider silk give two tabs,
// while the mill's single material gives none. An empty list means the recipes are shown without
// tabs, and an unknown station gives the same answer.
TEST(CraftDB, StationGroups) {
    const struct {
        const char* station;
        Ids groups;
    } cases[] = {
        {"furnace", {"bars", "silver", "gold"}},
        {"fletching", {"logs", "oak_logs", "maple_logs", "wispelm_logs", "string", "arrows"}},
        {"anvil", {"bronze_bar", "iron_bar", "steel_bar"}},
        {"spinning_wheel", {"flax", "spider_silk"}},
        {"range", {}},  // its second recipe takes two inputs
        {"mill", {}},   // one material makes no tabs
        {"well", {}},
        {"unknown_station", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CraftDB::station_groups(c.station), c.groups) << c.station;
}

TEST(CraftDB, StationRecipesInGroup) {
    // An empty group means no filter, so the result equals the station's full list. This is how a
    // station without tabs, such as the range below, still delivers all 8 recipes.
    EXPECT_EQ(CraftDB::station_recipes_in_group("anvil", ""), CraftDB::station_recipe_ids("anvil"));
    EXPECT_EQ(CraftDB::station_recipes_in_group("anvil", "iron_bar"),
              (Ids{"iron_sword", "iron_battleaxe", "iron_warhammer", "iron_helm", "iron_boots", "iron_shield",
                   "iron_platelegs", "iron_platebody", "iron_arrowheads"}));
    EXPECT_EQ(CraftDB::station_recipes_in_group("spinning_wheel", "flax"), (Ids{"bowstring"}));
    // The tab is called "silver" though the material is silver_bar; the material's id finds
    // nothing, as the next check shows.
    EXPECT_EQ(CraftDB::station_recipes_in_group("furnace", "silver"),
              (Ids{"silver_ring", "silver_necklace", "silver_amulet_u"}));
    // A grouped recipe stays in its own tab even when its input names another tab.
    EXPECT_EQ(CraftDB::station_recipes_in_group("furnace", "silver_bar"), Ids{});
    EXPECT_EQ(CraftDB::station_recipes_in_group("fletching", "string").size(), 6u);
    EXPECT_EQ(CraftDB::station_recipes_in_group("fletching", "logs"),
              (Ids{"arrow_shafts", "shortbow_u", "longbow_u", "wooden_handle", "crossbow_stock"}));
    EXPECT_EQ(CraftDB::station_recipes_in_group("range", "").size(), 8u);
    EXPECT_TRUE(CraftDB::station_recipes_in_group("nowhere", "").empty());
    // A tab the station does not have gives an empty list. It does not fall back to the full list
    // as the empty group does.
    EXPECT_TRUE(CraftDB::station_recipes_in_group("anvil", "gold_bar").empty());
}

TEST(CraftDB, GroupLabels) {
    const struct {
        const char* group;
        const char* label;
    } cases[] = {
        {"bars", "Bars"},
        {"string", "String"},
        {"arrows", "Arrows"},
        {"silver", "Silver"},
        {"gold", "Gold"},
        {"bronze_bar", "Bronze"},
        {"iron_bar", "Iron"},
        {"steel_bar", "Steel"},
        {"logs", "Logs"},
        {"oak_logs", "Oak"},
        {"maple_logs", "Maple"},
        {"wispelm_logs", "Wispelm"},
        {"flax", "Flax"},
        {"spider_silk", "Spider Silk"},
        {"unknown_group", "unknown_group"},
        {"", ""},
    };
    // GROUP_LABELS has only 5 entries, fewer than the names tested here, so the other labels have
    // to come from elsewhere. A name that nothing resolves is returned unchanged, which leaves the
    // window with some text for it.
    for (const auto& c : cases) EXPECT_EQ(CraftDB::group_label(c.group), c.label) << c.group;
}

TEST(CraftDB, RecipeTools) {
    const struct {
        const char* station;
        const char* recipe;
        const char* tool;
    } cases[] = {
        {"fletching", "string_shortbow", ""},  // an explicit "" overrides the knife
        {"fletching", "steel_arrows", ""},
        {"fletching", "arrow_shafts", "knife"},
        {"fletching", "maple_longbow_u", "knife"},
        {"furnace", "silver_ring", "ring_mould"},
        {"furnace", "gold_amulet_u", "amulet_mould"},
        {"furnace", "iron_bar", ""},
        {"mill", "flour", ""},
        {"anvil", "steel_platebody", "hammer"},
        {"nowhere", "flour", ""},
    };
    // The furnace shows that the tool can vary within a station: rings and amulets need different
    // moulds, and bars need none. An empty answer covers both a recipe without a tool and an
    // unknown station, so it does not prove that the recipe exists.
    for (const auto& c : cases) EXPECT_EQ(CraftDB::recipe_tool(c.station, c.recipe), c.tool) << c.recipe;
}

// Two items open a window in one of two ways. A knife with a log leads to the tab named after that
// log, and two items that belong to one recipe lead to that recipe's tab, so shortbow_u with
// bowstring opens "string". A default CraftWindowTarget means no window. Logs with bowstring get
// that answer although fletching uses each of them, since no recipe joins the two.
TEST(CraftDB, WindowForPair) {
    const struct {
        const char* a;
        const char* b;
        CraftWindowTarget want;
    } cases[] = {
        {"knife", "logs", {"fletching", "logs"}},
        {"knife", "oak_logs", {"fletching", "oak_logs"}},
        {"knife", "wispelm_logs", {"fletching", "wispelm_logs"}},
        {"maple_longbow_u", "bowstring", {"fletching", "string"}},
        {"shortbow_u", "bowstring", {"fletching", "string"}},
        {"arrow_shaft", "feathers", {"fletching", "arrows"}},
        {"feathers", "steel_arrowheads", {"fletching", "arrows"}},
        {"knife", "bowstring", {}},  // stringing needs no knife
        {"knife", "knife", {}},
        {"logs", "logs", {}},
        {"knife", "", {}},
        {"", "", {}},
        {"hammer", "bronze_bar", {}},  // the anvil is no portable station
        {"logs", "bowstring", {}},
    };
    for (const auto& c : cases) {
        // Each pair is asked in both orders, because the result must not depend on which item was
        // used on which.
        EXPECT_EQ(CraftDB::window_for_pair(c.a, c.b), c.want) << c.a << " + " << c.b;
        EXPECT_EQ(CraftDB::window_for_pair(c.b, c.a), c.want) << c.b << " + " << c.a;
    }
}

TEST(CraftDB, StationLists) {
    // Copied into a vector so that contents and order are compared in one step. The mill and the
    // well are station types too, but with one recipe each they are not window stations.
    EXPECT_EQ(Ids(CraftDB::WINDOW_STATIONS.begin(), CraftDB::WINDOW_STATIONS.end()),
              (Ids{"furnace", "anvil", "spinning_wheel", "range", "fletching"}));
    EXPECT_TRUE(CraftDB::is_window_station("range"));
    EXPECT_FALSE(CraftDB::is_window_station("mill"));
    EXPECT_FALSE(CraftDB::is_window_station("well"));
    EXPECT_TRUE(CraftDB::is_portable_station("fletching"));
    EXPECT_FALSE(CraftDB::is_portable_station("anvil"));
    EXPECT_EQ(CraftDB::KNIFE_ITEM, "knife");
    // A label added to the table fails here, as a reminder to extend the label cases above.
    EXPECT_EQ(CraftDB::GROUP_LABELS.size(), 5u);
}

TEST(CraftDB, IsLogOnlyForTheFourLogs) {
    for (const char* id : {"logs", "oak_logs", "maple_logs", "wispelm_logs"})
        EXPECT_TRUE(CraftDB::is_log(id)) << id;
    // The other fletching tabs are no logs.
    for (const char* id : {"string", "arrows", "bowstring", "knife", "", "Logs"}) {
        // The comparison respects case, so "Logs", which is the tab's label, is not accepted in
        // place of the id "logs".
        EXPECT_FALSE(CraftDB::is_log(id)) << id;
    }
}

TEST(CraftDB, ItemRecipes) {
    LogCapture logs;
    EXPECT_EQ(CraftDB::RECIPES.size(), 3u);
    // Maps an item to recipe ids, not to products: watchers_eye leads to the recipe
    // watchers_eye_amulet, whose row is then fetched with get_recipe.
    EXPECT_EQ(CraftDB::recipe_ids_for_item("watchers_eye"), (Ids{"watchers_eye_amulet"}));
    EXPECT_EQ(CraftDB::recipe_ids_for_item("silver_amulet_u"), (Ids{"string_silver_amulet"}));
    // Offered only from the "from" item, never from another input.
    EXPECT_TRUE(CraftDB::recipe_ids_for_item("bowstring").empty());
    EXPECT_TRUE(CraftDB::recipe_ids_for_item("").empty());
    const ItemRecipe& gold = CraftDB::get_recipe("string_gold_amulet");
    EXPECT_EQ(gold.label, "String the Gold Amulet");
    EXPECT_EQ(gold.outputs.quantity_of("gold_amulet"), 1);
    EXPECT_EQ(gold.req_level, 16);
    // A recipe without a requirement has no value at all, so req_level must be tested before it is
    // read.
    EXPECT_FALSE(CraftDB::get_recipe("watchers_eye_amulet").req_level.has_value());
    // Checked before the failing lookup below, which adds a line of its own.
    EXPECT_EQ(logs.size(), 0u);

    // Flour exists only as a station recipe, so this lookup misses. The caller still gets a usable
    // empty row, but unlike get_station_recipe this one logs an error.
    EXPECT_TRUE(CraftDB::get_recipe("flour").empty());
    // Compares the whole log, so a second line for the same miss would fail as well.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[CraftDB] Unknown recipe id: flour"});
    EXPECT_EQ(logs.records().front().level, LogLevel::ERROR);
}

TEST(CraftDB, Cooking) {
    EXPECT_EQ(CraftDB::COOKING.size(), 12u);
    const struct {
        const char* raw;
        const char* output;
        const char* burnt;
        std::optional<int> level;
    } cases[] = {
        {"raw_shrimp", "cooked_shrimp", "burnt_shrimp", std::nullopt},
        {"raw_pike", "cooked_pike", "burnt_fish", 25},
        {"raw_mackerel", "cooked_mackerel", "burnt_fish", 5},
        {"raw_chicken", "cooked_chicken", "burnt_food", std::nullopt},
        {"pumpkin", "roast_pumpkin", "burnt_food", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(CraftDB::is_cookable(c.raw)) << c.raw;
        const CookingRecipe& row = CraftDB::get_cooking(c.raw);
        EXPECT_EQ(row.output, c.output) << c.raw;
        // Several foods share one burnt item, such as pike and mackerel with burnt_fish, so a
        // burnt item cannot be traced back to its raw one.
        EXPECT_EQ(row.burnt, c.burnt) << c.raw;
        // Compares optionals: a row that spelled out level 0 or 1 would not equal nullopt and
        // would fail.
        EXPECT_EQ(row.level, c.level) << c.raw;
    }
    size_t with_level = 0;
    for (const CookingRecipe& row : CraftDB::COOKING) with_level += row.level.has_value() ? 1 : 0;
    // The cases above cover two of the levelled rows. The count over all 12 catches a level added
    // or lost in the others.
    EXPECT_EQ(with_level, 6u);
    // Only raw ids are keys of the table. A cooked result is not cookable again, and neither is an
    // empty id.
    for (const char* id : {"cooked_shrimp", "carrot", "wheat", ""})
        EXPECT_FALSE(CraftDB::is_cookable(id)) << id;
}
