// The recipe tables and the rules that turn them into menus, tabs and windows.
#include "shared/craft_db.h"

#include <algorithm>
#include <array>

#include "platform/core/log.h"
#include "shared/item_db.h"

namespace {

// Declaration order is the table order. Columns a row leaves out keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
constexpr ItemRecipe ITEM_RECIPE_ROWS[] = {
    {.id = "string_silver_amulet", .label = "String the Silver Amulet", .from_item = "silver_amulet_u", .inputs = {{"silver_amulet_u", 1}, {"bowstring", 1}}, .outputs = {{"silver_amulet", 1}}, .mastery = "jewellery", .xp = 10, .req_level = 7},
    {.id = "string_gold_amulet", .label = "String the Gold Amulet", .from_item = "gold_amulet_u", .inputs = {{"gold_amulet_u", 1}, {"bowstring", 1}}, .outputs = {{"gold_amulet", 1}}, .mastery = "jewellery", .xp = 15, .req_level = 16},
    {.id = "watchers_eye_amulet", .label = "String the Watcher's Eye", .from_item = "watchers_eye", .inputs = {{"watchers_eye", 1}, {"silk_thread", 1}}, .outputs = {{"watchers_eye_amulet", 1}}, .mastery = "jewellery", .xp = 120},
};

// get_cooking scans these rows from the top by raw_item and stops at the first match, so a second
// row with the same key would never be found. The products can't be worked out from the key:
// raw_rat_meat becomes cooked_meat, and the fish from mackerel to pike share one burnt item. A row
// without a level, such as raw_shrimp, has no requirement, which differs from storing a number
// there.
constexpr CookingRecipe COOKING_ROWS[] = {
    {.raw_item = "raw_shrimp", .output = "cooked_shrimp", .burnt = "burnt_shrimp", .xp = 30},
    {.raw_item = "raw_mackerel", .output = "cooked_mackerel", .burnt = "burnt_fish", .xp = 40, .level = 5},
    {.raw_item = "raw_perch", .output = "cooked_perch", .burnt = "burnt_fish", .xp = 50, .level = 8},
    {.raw_item = "raw_trout", .output = "cooked_trout", .burnt = "burnt_fish", .xp = 70, .level = 12},
    {.raw_item = "raw_cod", .output = "cooked_cod", .burnt = "burnt_fish", .xp = 75, .level = 15},
    {.raw_item = "raw_salmon", .output = "cooked_salmon", .burnt = "burnt_fish", .xp = 90, .level = 20},
    {.raw_item = "raw_pike", .output = "cooked_pike", .burnt = "burnt_fish", .xp = 100, .level = 25},
    {.raw_item = "raw_rat_meat", .output = "cooked_meat", .burnt = "burnt_food", .xp = 20},
    {.raw_item = "raw_chicken", .output = "cooked_chicken", .burnt = "burnt_food", .xp = 25},
    {.raw_item = "potato", .output = "baked_potato", .burnt = "burnt_food", .xp = 25},
    {.raw_item = "corn", .output = "roast_corn", .burnt = "burnt_food", .xp = 30},
    {.raw_item = "pumpkin", .output = "roast_pumpkin", .burnt = "burnt_food", .xp = 45},
};

// Row order carries meaning here. rows_of returns one unbroken run per station, so a new row has
// to sit inside its station's block, and both menus and tabs come out in the order written. The
// tool column overrides the station's entry in STATION_TOOL_ROWS, as ring_mould does for
// silver_ring. The group column names a tab; where a whole station leaves it out, as the anvil
// does, station_groups may derive tabs from the inputs.
constexpr StationRecipe STATION_ROWS[] = {
    // Furnace
    {.station = "furnace", .id = "bronze_bar", .label = "Bronze bar", .inputs = {{"copper_ore", 1}, {"tin_ore", 1}}, .output = "bronze_bar", .mastery = "toolcraft", .req_level = 1, .xp = 15, .group = "bars"},
    {.station = "furnace", .id = "iron_bar", .label = "Iron bar", .inputs = {{"iron_ore", 1}}, .output = "iron_bar", .mastery = "toolcraft", .req_level = 10, .xp = 30, .group = "bars"},
    {.station = "furnace", .id = "silver_bar", .label = "Silver bar", .inputs = {{"silver_ore", 1}}, .output = "silver_bar", .mastery = "toolcraft", .req_level = 12, .xp = 35, .group = "bars"},
    {.station = "furnace", .id = "gold_bar", .label = "Gold bar", .inputs = {{"gold_ore", 1}}, .output = "gold_bar", .mastery = "toolcraft", .req_level = 18, .xp = 55, .group = "bars"},
    {.station = "furnace", .id = "steel_bar", .label = "Steel bar", .inputs = {{"iron_ore", 1}, {"coal", 2}}, .output = "steel_bar", .mastery = "toolcraft", .req_level = 20, .xp = 50, .group = "bars"},
    {.station = "furnace", .id = "silver_ring", .label = "Silver ring", .inputs = {{"silver_bar", 1}}, .output = "silver_ring", .mastery = "jewellery", .req_level = 1, .xp = 30, .group = "silver", .tool = "ring_mould"},
    {.station = "furnace", .id = "silver_necklace", .label = "Silver necklace", .inputs = {{"silver_bar", 1}}, .output = "silver_necklace", .mastery = "jewellery", .req_level = 4, .xp = 45, .group = "silver", .tool = "necklace_mould"},
    {.station = "furnace", .id = "silver_amulet_u", .label = "Silver amulet (u)", .inputs = {{"silver_bar", 1}}, .output = "silver_amulet_u", .mastery = "jewellery", .req_level = 7, .xp = 55, .group = "silver", .tool = "amulet_mould"},
    {.station = "furnace", .id = "gold_ring", .label = "Gold ring", .inputs = {{"gold_bar", 1}}, .output = "gold_ring", .mastery = "jewellery", .req_level = 10, .xp = 60, .group = "gold", .tool = "ring_mould"},
    {.station = "furnace", .id = "gold_necklace", .label = "Gold necklace", .inputs = {{"gold_bar", 1}}, .output = "gold_necklace", .mastery = "jewellery", .req_level = 13, .xp = 75, .group = "gold", .tool = "necklace_mould"},
    {.station = "furnace", .id = "gold_amulet_u", .label = "Gold amulet (u)", .inputs = {{"gold_bar", 1}}, .output = "gold_amulet_u", .mastery = "jewellery", .req_level = 16, .xp = 90, .group = "gold", .tool = "amulet_mould"},
    // Mill
    {.station = "mill", .id = "flour", .label = "Flour", .inputs = {{"wheat", 1}}, .output = "flour", .mastery = "bakery", .req_level = 1, .xp = 5},
    // Range
    {.station = "range", .id = "bread", .label = "Bread", .inputs = {{"flour", 1}}, .output = "bread", .mastery = "bakery", .req_level = 1, .xp = 40},
    {.station = "range", .id = "cornbread", .label = "Cornbread", .inputs = {{"flour", 1}, {"corn", 1}}, .output = "cornbread", .mastery = "bakery", .req_level = 3, .xp = 50},
    {.station = "range", .id = "garlic_bread", .label = "Garlic bread", .inputs = {{"bread", 1}, {"garlic", 1}}, .output = "garlic_bread", .mastery = "bakery", .req_level = 5, .xp = 55},
    {.station = "range", .id = "vegetable_pasty", .label = "Vegetable pasty", .inputs = {{"flour", 1}, {"potato", 1}, {"carrot", 1}}, .output = "vegetable_pasty", .mastery = "bakery", .req_level = 7, .xp = 65},
    {.station = "range", .id = "meat_pie", .label = "Meat pie", .inputs = {{"flour", 1}, {"cooked_meat", 1}}, .output = "meat_pie", .mastery = "bakery", .req_level = 10, .xp = 80},
    {.station = "range", .id = "fish_pie", .label = "Fish pie", .inputs = {{"flour", 1}, {"cooked_mackerel", 1}, {"potato", 1}}, .output = "fish_pie", .mastery = "bakery", .req_level = 13, .xp = 95},
    {.station = "range", .id = "chicken_pie", .label = "Chicken pie", .inputs = {{"flour", 1}, {"cooked_chicken", 1}, {"parsnip", 1}}, .output = "chicken_pie", .mastery = "bakery", .req_level = 16, .xp = 110},
    {.station = "range", .id = "pumpkin_pie", .label = "Pumpkin pie", .inputs = {{"flour", 1}, {"pumpkin", 1}}, .output = "pumpkin_pie", .mastery = "bakery", .req_level = 20, .xp = 130},
    // Well
    {.station = "well", .id = "watering_can_full", .label = "Watering can", .inputs = {{"watering_can", 1}}, .output = "watering_can_full", .mastery = "", .req_level = 1, .xp = 0},
    // Fletching: the portable station a knife or a material opens from the inventory
    {.station = "fletching", .id = "arrow_shafts", .label = "Arrow shafts", .inputs = {{"logs", 1}}, .output = "arrow_shaft", .qty = 15, .mastery = "fletching", .req_level = 1, .xp = 10, .group = "logs"},
    {.station = "fletching", .id = "shortbow_u", .label = "Shortbow (u)", .inputs = {{"logs", 1}}, .output = "shortbow_u", .mastery = "fletching", .req_level = 1, .xp = 25, .group = "logs"},
    {.station = "fletching", .id = "longbow_u", .label = "Longbow (u)", .inputs = {{"logs", 1}}, .output = "longbow_u", .mastery = "fletching", .req_level = 5, .xp = 35, .group = "logs"},
    {.station = "fletching", .id = "wooden_handle", .label = "Wooden handle", .inputs = {{"logs", 1}}, .output = "wooden_handle", .mastery = "fletching", .req_level = 1, .xp = 20, .group = "logs"},
    {.station = "fletching", .id = "crossbow_stock", .label = "Crossbow stock", .inputs = {{"logs", 1}}, .output = "crossbow_stock", .mastery = "fletching", .req_level = 3, .xp = 30, .group = "logs"},
    {.station = "fletching", .id = "oak_arrow_shafts", .label = "Arrow shafts", .inputs = {{"oak_logs", 1}}, .output = "arrow_shaft", .qty = 20, .mastery = "fletching", .req_level = 10, .xp = 20, .group = "oak_logs"},
    {.station = "fletching", .id = "oak_shortbow_u", .label = "Oak Shortbow (u)", .inputs = {{"oak_logs", 1}}, .output = "oak_shortbow_u", .mastery = "fletching", .req_level = 10, .xp = 50, .group = "oak_logs"},
    {.station = "fletching", .id = "oak_longbow_u", .label = "Oak Longbow (u)", .inputs = {{"oak_logs", 1}}, .output = "oak_longbow_u", .mastery = "fletching", .req_level = 14, .xp = 65, .group = "oak_logs"},
    {.station = "fletching", .id = "maple_arrow_shafts", .label = "Arrow shafts", .inputs = {{"maple_logs", 1}}, .output = "arrow_shaft", .qty = 25, .mastery = "fletching", .req_level = 18, .xp = 30, .group = "maple_logs"},
    {.station = "fletching", .id = "maple_shortbow_u", .label = "Maple Shortbow (u)", .inputs = {{"maple_logs", 1}}, .output = "maple_shortbow_u", .mastery = "fletching", .req_level = 18, .xp = 85, .group = "maple_logs"},
    {.station = "fletching", .id = "maple_longbow_u", .label = "Maple Longbow (u)", .inputs = {{"maple_logs", 1}}, .output = "maple_longbow_u", .mastery = "fletching", .req_level = 22, .xp = 105, .group = "maple_logs"},
    {.station = "fletching", .id = "wispelm_arrow_shafts", .label = "Arrow shafts", .inputs = {{"wispelm_logs", 1}}, .output = "arrow_shaft", .qty = 30, .mastery = "fletching", .req_level = 28, .xp = 45, .group = "wispelm_logs"},
    {.station = "fletching", .id = "string_shortbow", .label = "Shortbow", .inputs = {{"shortbow_u", 1}, {"bowstring", 1}}, .output = "shortbow", .mastery = "fletching", .req_level = 1, .xp = 25, .group = "string", .tool = ""},
    {.station = "fletching", .id = "string_longbow", .label = "Longbow", .inputs = {{"longbow_u", 1}, {"bowstring", 1}}, .output = "longbow", .mastery = "fletching", .req_level = 5, .xp = 35, .group = "string", .tool = ""},
    {.station = "fletching", .id = "string_oak_shortbow", .label = "Oak Shortbow", .inputs = {{"oak_shortbow_u", 1}, {"bowstring", 1}}, .output = "oak_shortbow", .mastery = "fletching", .req_level = 10, .xp = 50, .group = "string", .tool = ""},
    {.station = "fletching", .id = "string_oak_longbow", .label = "Oak Longbow", .inputs = {{"oak_longbow_u", 1}, {"bowstring", 1}}, .output = "oak_longbow", .mastery = "fletching", .req_level = 14, .xp = 65, .group = "string", .tool = ""},
    {.station = "fletching", .id = "string_maple_shortbow", .label = "Maple Shortbow", .inputs = {{"maple_shortbow_u", 1}, {"bowstring", 1}}, .output = "maple_shortbow", .mastery = "fletching", .req_level = 18, .xp = 85, .group = "string", .tool = ""},
    {.station = "fletching", .id = "string_maple_longbow", .label = "Maple Longbow", .inputs = {{"maple_longbow_u", 1}, {"bowstring", 1}}, .output = "maple_longbow", .mastery = "fletching", .req_level = 22, .xp = 105, .group = "string", .tool = ""},
    {.station = "fletching", .id = "wooden_arrows", .label = "Wooden arrows", .inputs = {{"arrow_shaft", 10}, {"feathers", 10}}, .output = "wooden_arrow", .qty = 10, .mastery = "fletching", .req_level = 1, .xp = 15, .group = "arrows", .tool = ""},
    {.station = "fletching", .id = "bronze_arrows", .label = "Bronze arrows", .inputs = {{"arrow_shaft", 10}, {"feathers", 10}, {"bronze_arrowheads", 10}}, .output = "bronze_arrow", .qty = 10, .mastery = "fletching", .req_level = 5, .xp = 25, .group = "arrows", .tool = ""},
    {.station = "fletching", .id = "iron_arrows", .label = "Iron arrows", .inputs = {{"arrow_shaft", 10}, {"feathers", 10}, {"iron_arrowheads", 10}}, .output = "iron_arrow", .qty = 10, .mastery = "fletching", .req_level = 12, .xp = 40, .group = "arrows", .tool = ""},
    {.station = "fletching", .id = "steel_arrows", .label = "Steel arrows", .inputs = {{"arrow_shaft", 10}, {"feathers", 10}, {"steel_arrowheads", 10}}, .output = "steel_arrow", .qty = 10, .mastery = "fletching", .req_level = 20, .xp = 60, .group = "arrows", .tool = ""},
    // Spinning wheel
    {.station = "spinning_wheel", .id = "bowstring", .label = "Bowstring", .inputs = {{"flax", 1}}, .output = "bowstring", .mastery = "weaving", .req_level = 1, .xp = 15},
    {.station = "spinning_wheel", .id = "silk_thread", .label = "Silk thread", .inputs = {{"spider_silk", 1}}, .output = "silk_thread", .mastery = "weaving", .req_level = 15, .xp = 40},
    // Anvil: bronze, iron and steel blocks of the same shapes
    {.station = "anvil", .id = "bronze_sword", .label = "Bronze sword", .inputs = {{"bronze_bar", 1}}, .output = "bronze_sword", .mastery = "weaponcraft", .req_level = 1, .xp = 25},
    {.station = "anvil", .id = "bronze_battleaxe", .label = "Bronze battleaxe", .inputs = {{"bronze_bar", 2}}, .output = "bronze_battleaxe", .mastery = "weaponcraft", .req_level = 3, .xp = 50},
    {.station = "anvil", .id = "bronze_warhammer", .label = "Bronze warhammer", .inputs = {{"bronze_bar", 2}}, .output = "bronze_warhammer", .mastery = "weaponcraft", .req_level = 5, .xp = 50},
    {.station = "anvil", .id = "bronze_helm", .label = "Bronze helm", .inputs = {{"bronze_bar", 1}}, .output = "bronze_helm", .mastery = "armourcraft", .req_level = 1, .xp = 25},
    {.station = "anvil", .id = "bronze_boots", .label = "Bronze boots", .inputs = {{"bronze_bar", 1}}, .output = "bronze_boots", .mastery = "armourcraft", .req_level = 2, .xp = 25},
    {.station = "anvil", .id = "bronze_shield", .label = "Bronze shield", .inputs = {{"bronze_bar", 2}}, .output = "bronze_shield", .mastery = "armourcraft", .req_level = 3, .xp = 50},
    {.station = "anvil", .id = "bronze_platelegs", .label = "Bronze platelegs", .inputs = {{"bronze_bar", 2}}, .output = "bronze_platelegs", .mastery = "armourcraft", .req_level = 5, .xp = 50},
    {.station = "anvil", .id = "bronze_platebody", .label = "Bronze platebody", .inputs = {{"bronze_bar", 3}}, .output = "bronze_platebody", .mastery = "armourcraft", .req_level = 7, .xp = 75},
    {.station = "anvil", .id = "bronze_arrowheads", .label = "Bronze arrowheads", .inputs = {{"bronze_bar", 1}}, .output = "bronze_arrowheads", .qty = 15, .mastery = "weaponcraft", .req_level = 2, .xp = 25},
    {.station = "anvil", .id = "woodcutting_axe", .label = "Axe", .inputs = {{"bronze_bar", 1}}, .output = "woodcutting_axe", .mastery = "toolcraft", .req_level = 1, .xp = 25},
    {.station = "anvil", .id = "pickaxe", .label = "Pickaxe", .inputs = {{"bronze_bar", 1}}, .output = "pickaxe", .mastery = "toolcraft", .req_level = 1, .xp = 25},
    {.station = "anvil", .id = "iron_sword", .label = "Iron sword", .inputs = {{"iron_bar", 1}}, .output = "iron_sword", .mastery = "weaponcraft", .req_level = 10, .xp = 50},
    {.station = "anvil", .id = "iron_battleaxe", .label = "Iron battleaxe", .inputs = {{"iron_bar", 2}}, .output = "iron_battleaxe", .mastery = "weaponcraft", .req_level = 12, .xp = 100},
    {.station = "anvil", .id = "iron_warhammer", .label = "Iron warhammer", .inputs = {{"iron_bar", 2}}, .output = "iron_warhammer", .mastery = "weaponcraft", .req_level = 14, .xp = 100},
    {.station = "anvil", .id = "iron_helm", .label = "Iron helm", .inputs = {{"iron_bar", 1}}, .output = "iron_helm", .mastery = "armourcraft", .req_level = 10, .xp = 50},
    {.station = "anvil", .id = "iron_boots", .label = "Iron boots", .inputs = {{"iron_bar", 1}}, .output = "iron_boots", .mastery = "armourcraft", .req_level = 11, .xp = 50},
    {.station = "anvil", .id = "iron_shield", .label = "Iron shield", .inputs = {{"iron_bar", 2}}, .output = "iron_shield", .mastery = "armourcraft", .req_level = 12, .xp = 100},
    {.station = "anvil", .id = "iron_platelegs", .label = "Iron platelegs", .inputs = {{"iron_bar", 2}}, .output = "iron_platelegs", .mastery = "armourcraft", .req_level = 14, .xp = 100},
    {.station = "anvil", .id = "iron_platebody", .label = "Iron platebody", .inputs = {{"iron_bar", 3}}, .output = "iron_platebody", .mastery = "armourcraft", .req_level = 16, .xp = 150},
    {.station = "anvil", .id = "iron_arrowheads", .label = "Iron arrowheads", .inputs = {{"iron_bar", 1}}, .output = "iron_arrowheads", .qty = 15, .mastery = "weaponcraft", .req_level = 11, .xp = 50},
    {.station = "anvil", .id = "steel_sword", .label = "Steel sword", .inputs = {{"steel_bar", 1}}, .output = "steel_sword", .mastery = "weaponcraft", .req_level = 20, .xp = 75},
    {.station = "anvil", .id = "steel_battleaxe", .label = "Steel battleaxe", .inputs = {{"steel_bar", 2}}, .output = "steel_battleaxe", .mastery = "weaponcraft", .req_level = 22, .xp = 150},
    {.station = "anvil", .id = "steel_warhammer", .label = "Steel warhammer", .inputs = {{"steel_bar", 2}}, .output = "steel_warhammer", .mastery = "weaponcraft", .req_level = 24, .xp = 150},
    {.station = "anvil", .id = "steel_helm", .label = "Steel helm", .inputs = {{"steel_bar", 1}}, .output = "steel_helm", .mastery = "armourcraft", .req_level = 20, .xp = 75},
    {.station = "anvil", .id = "steel_boots", .label = "Steel boots", .inputs = {{"steel_bar", 1}}, .output = "steel_boots", .mastery = "armourcraft", .req_level = 21, .xp = 75},
    {.station = "anvil", .id = "steel_shield", .label = "Steel shield", .inputs = {{"steel_bar", 2}}, .output = "steel_shield", .mastery = "armourcraft", .req_level = 22, .xp = 150},
    {.station = "anvil", .id = "steel_platelegs", .label = "Steel platelegs", .inputs = {{"steel_bar", 2}}, .output = "steel_platelegs", .mastery = "armourcraft", .req_level = 24, .xp = 150},
    {.station = "anvil", .id = "steel_platebody", .label = "Steel platebody", .inputs = {{"steel_bar", 3}}, .output = "steel_platebody", .mastery = "armourcraft", .req_level = 26, .xp = 225},
    {.station = "anvil", .id = "steel_arrowheads", .label = "Steel arrowheads", .inputs = {{"steel_bar", 1}}, .output = "steel_arrowheads", .qty = 15, .mastery = "weaponcraft", .req_level = 21, .xp = 75},
};
// clang-format on
#pragma GCC diagnostic pop

constexpr std::string_view STATION_TYPE_ROWS[] = {"furnace",   "mill",           "range", "well",
                                                  "fletching", "spinning_wheel", "anvil"};
// The mill and the well are left out; they have one recipe apiece, so there is nothing to choose
// between. is_window_station tests membership alone, so the order here need not match
// STATION_TYPE_ROWS.
constexpr std::string_view WINDOW_STATION_ROWS[] = {"furnace", "anvil", "spinning_wheel", "range",
                                                    "fletching"};
// window_for_pair searches just the stations listed here. Flour and corn together make cornbread
// at the range, yet the pair opens no window because the range is not in this list.
constexpr std::string_view PORTABLE_STATION_ROWS[] = {"fletching"};
// These are the defaults that recipe_tool falls back on when a row brings no tool of its own. Each
// name in STATION_TYPE_ROWS has an entry here, and a new station should get one too, or its
// recipes will be reported as needing no tool.
constexpr CraftDB::StationTool STATION_TOOL_ROWS[] = {
    {"furnace", ""},        {"mill", ""},           {"range", ""},       {"well", ""},
    {"fletching", "knife"}, {"spinning_wheel", ""}, {"anvil", "hammer"},
};
// Display names for tabs named by a plain word. Tabs that carry an item id, such as oak_logs or
// iron_bar, are absent on purpose of the lookup in group_label, which builds their text from the
// item's name instead.
constexpr CraftDB::GroupLabel GROUP_LABEL_ROWS[] = {
    {"string", "String"}, {"arrows", "Arrows"}, {"bars", "Bars"}, {"silver", "Silver"}, {"gold", "Gold"},
};
// These ids do double duty: they are input items of the fletching rows and also the names of the
// tabs those rows sit in. A new kind of log needs an entry here as well as its fletching rows,
// since is_log looks at nothing else.
constexpr std::string_view LOG_ITEMS[] = {"logs", "oak_logs", "maple_logs", "wispelm_logs"};

// A template because the item and station tables hold different row types; it asks of a row just
// that its inputs can report overflowed(). Being constexpr, it can run inside the static_assert
// below and costs nothing at run time.
template <typename Rows>
constexpr bool no_overflow(const Rows& rows) {
    for (const auto& r : rows) {
        if (r.inputs.overflowed()) return false;
    }
    return true;
}
// The input list of a row has a limited capacity, and a row that exceeds it stops the build here
// instead of reaching players with an ingredient missing.
static_assert(no_overflow(ITEM_RECIPE_ROWS) && no_overflow(STATION_ROWS), "a recipe lists too many inputs");
// Pins the size of the station table, so a row lost or doubled in an edit breaks the build. Adding
// or removing a recipe on purpose means changing this number in the same edit.
static_assert(std::size(STATION_ROWS) == 74);

// The getters return references, so a miss needs an object that outlives the call. These three
// shared empty rows have static storage, which keeps such a reference valid for the whole run,
// just like one into a table.
constexpr ItemRecipe EMPTY_ITEM_RECIPE{};
constexpr CookingRecipe EMPTY_COOKING{};
constexpr StationRecipe EMPTY_STATION_RECIPE{};

bool contains(std::span<const std::string_view> list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps the order of first appearance, which is what puts tabs in table order. The linear search
// is fine for the handful of tabs a station has; a set would lose that order or need a second
// container.
void add_once(std::vector<std::string_view>& list, std::string_view id) {
    if (!contains(list, id)) list.push_back(id);
}

// A station's rows are contiguous, so its recipes are one slice of the table.
std::span<const StationRecipe> rows_of(std::string_view station) {
    // An unknown station leaves first at the end of the table. The second search then starts and
    // stops there too, and callers get an empty slice that their loops simply skip.
    const auto* first = std::find_if(std::begin(STATION_ROWS), std::end(STATION_ROWS),
                                     [&](const StationRecipe& r) { return r.station == station; });
    // The slice ends at the first row of another station. For "mill", first lands on flour and
    // last on bread, giving one row. A mill row added further down, after the range block, would
    // be invisible to every lookup built on this function.
    const auto* last = std::find_if(first, std::end(STATION_ROWS),
                                    [&](const StationRecipe& r) { return r.station != station; });
    return {first, last};
}

void strip_suffix(std::string& text, std::string_view suffix) {
    // The length test has to come first: with a text shorter than the suffix the subtraction would
    // wrap around to a huge position, and substr would throw. The comparison is case-sensitive,
    // and a text equal to the suffix ends up empty.
    if (text.size() >= suffix.size() &&
        std::string_view(text).substr(text.size() - suffix.size()) == suffix) {
        text.resize(text.size() - suffix.size());
    }
}

}  // namespace

// The arrows of access run outward from here: the arrays are private to this translation unit, and
// other code reads them through these spans. constinit makes the compiler reject any initialiser
// that would have to run at startup, so static objects elsewhere can read the tables without
// depending on initialisation order.
constinit const std::span<const ItemRecipe> CraftDB::RECIPES{ITEM_RECIPE_ROWS};
constinit const std::span<const CookingRecipe> CraftDB::COOKING{COOKING_ROWS};
constinit const std::span<const StationRecipe> CraftDB::STATION_RECIPES{STATION_ROWS};
constinit const std::span<const std::string_view> CraftDB::STATION_TYPES{STATION_TYPE_ROWS};
constinit const std::span<const std::string_view> CraftDB::WINDOW_STATIONS{WINDOW_STATION_ROWS};
constinit const std::span<const std::string_view> CraftDB::PORTABLE_STATIONS{PORTABLE_STATION_ROWS};
constinit const std::span<const CraftDB::StationTool> CraftDB::STATION_TOOLS{STATION_TOOL_ROWS};
constinit const std::span<const CraftDB::GroupLabel> CraftDB::GROUP_LABELS{GROUP_LABEL_ROWS};

// A miss is an ordinary answer here, since is_cookable asks about arbitrary items, so nothing is
// logged. Callers tell a miss from a hit with empty() on the returned row.
const CookingRecipe& CraftDB::get_cooking(std::string_view item_id) {
    for (const CookingRecipe& row : COOKING_ROWS) {
        if (row.raw_item == item_id) return row;
    }
    return EMPTY_COOKING;
}

// Covers the cooking table and not the station recipes: potato is cookable because it has a row
// there, while flour is not, although the range bakes it into bread.
bool CraftDB::is_cookable(std::string_view item_id) {
    return !get_cooking(item_id).empty();
}

// Unlike the cooking and station lookups, this one treats a miss as a mistake worth logging, so it
// is the wrong call for merely probing whether an id exists.
const ItemRecipe& CraftDB::get_recipe(std::string_view recipe_id) {
    for (const ItemRecipe& row : ITEM_RECIPE_ROWS) {
        if (row.id == recipe_id) return row;
    }
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer. The precision of %.*s must be an int, hence the cast.
    log_error("CraftDB", str_format("Unknown recipe id: %.*s", int(recipe_id.size()), recipe_id.data()));
    return EMPTY_ITEM_RECIPE;
}

// Matches from_item, not the full input list. "silver_amulet_u" yields string_silver_amulet,
// whereas "bowstring" yields an empty list even though two of the recipes consume it. The returned
// views point at the static table text, so they stay valid after the vector is gone.
std::vector<std::string_view> CraftDB::recipe_ids_for_item(std::string_view item_id) {
    std::vector<std::string_view> ids;
    for (const ItemRecipe& row : ITEM_RECIPE_ROWS) {
        if (row.from_item == item_id) ids.push_back(row.id);
    }
    return ids;
}

// The search stays inside the station's slice, so an id has to be unique within its station only,
// and a valid id asked for under the wrong station counts as a miss. An unknown station gives an
// empty slice and therefore the same empty row.
const StationRecipe& CraftDB::get_station_recipe(std::string_view station, std::string_view recipe_id) {
    for (const StationRecipe& row : rows_of(station)) {
        if (row.id == recipe_id) return row;
    }
    return EMPTY_STATION_RECIPE;
}

// The ids come in table order, ungrouped; station_recipes_in_group gives the same list when asked
// for the empty tab name.
std::vector<std::string_view> CraftDB::station_recipe_ids(std::string_view station) {
    std::vector<std::string_view> ids;
    for (const StationRecipe& row : rows_of(station)) ids.push_back(row.id);
    return ids;
}

// The row's own tool wins, then the station's default. For example gold_ring at the furnace gives
// ring_mould from its row, while iron_sword at the anvil has none of its own and gives hammer. An
// unknown recipe id is not reported: the lookup carries on with the empty row.
std::string_view CraftDB::recipe_tool(std::string_view station, std::string_view recipe_id) {
    const StationRecipe& row = get_station_recipe(station, recipe_id);
    // The test is for presence, not for emptiness. A row may set an empty tool to cancel the
    // station's default, and checking empty() instead would bring that default back.
    if (row.tool.has_value()) return *row.tool;
    for (const StationTool& entry : STATION_TOOL_ROWS) {
        if (entry.station == station) return entry.tool;
    }
    // Reached just for a station name that has no entry in STATION_TOOL_ROWS.
    return "";
}

bool CraftDB::is_window_station(std::string_view station) {
    return contains(WINDOW_STATIONS, station);
}

bool CraftDB::is_portable_station(std::string_view station) {
    return contains(PORTABLE_STATIONS, station);
}

// Tabs come from one of two sources. Furnace rows name theirs, giving bars, silver, gold. Anvil
// rows name none, so their materials serve: bronze_bar, iron_bar, steel_bar. The range ends with
// no tabs, because cornbread takes two ingredients.
std::vector<std::string_view> CraftDB::station_groups(std::string_view station) {
    const std::span<const StationRecipe> rows = rows_of(station);
    std::vector<std::string_view> groups;
    for (const StationRecipe& row : rows) {
        // One named group is enough to switch the whole station to named tabs. A row left without
        // a group would then add no tab, and would show up just in the full list or in a tab that
        // happens to bear the id of one of its inputs.
        if (!row.group.empty()) add_once(groups, row.group);
    }
    if (!groups.empty()) return groups;
    // Without explicit tabs a station is split by material, but only when every recipe
    // takes exactly one material and there are at least two of them.
    for (const StationRecipe& row : rows) {
        // Counts kinds of material, not pieces: bronze_platebody uses three bars but has one input
        // entry, so it passes. Returning at once also drops the materials gathered from earlier
        // rows, so there is no half-finished set of tabs.
        if (row.inputs.size() != 1) return {};
        add_once(groups, row.inputs[0].item_id);
    }
    // A single tab would repeat the full page. The mill collects just wheat and so ends up with
    // none, while the spinning wheel keeps flax and spider_silk.
    if (groups.size() < 2) groups.clear();
    return groups;
}

// The counterpart of station_groups: it accepts either kind of tab name that function returns,
// without being told which kind it is. An unknown tab gives an empty list.
std::vector<std::string_view> CraftDB::station_recipes_in_group(std::string_view station,
                                                                std::string_view group) {
    std::vector<std::string_view> ids;
    for (const StationRecipe& row : rows_of(station)) {
        // Matching by material applies just to rows without a group. At the anvil, "iron_bar"
        // picks the rows that consume iron bars. At the furnace, "silver_bar" picks nothing:
        // silver_ring does consume one, but it belongs to the "silver" tab and must not appear
        // under a second name.
        const bool belongs =
            group.empty() || row.group == group || (row.group.empty() && row.inputs.has(group));
        if (belongs) ids.push_back(row.id);
    }
    return ids;
}

// Fixed names come first, so a tab listed in GROUP_LABEL_ROWS does not touch the item database.
// Any other tab name is taken to be an item id.
std::string CraftDB::group_label(std::string_view group) {
    for (const GroupLabel& entry : GROUP_LABEL_ROWS) {
        if (entry.group == group) return std::string(entry.label);
    }
    std::string label = ItemDB::item_name(group);
    // Both spellings are listed because strip_suffix respects case. An item named "Iron bar" would
    // give the label "Iron". The leading space matters: a name that is just "Logs" does not match
    // " Logs" and is kept whole instead of becoming empty.
    for (std::string_view suffix : {" Bar", " bar", " logs", " Logs"}) strip_suffix(label, suffix);
    return label;
}

// Finds a recipe that needs both items, each as an input or as the tool. The order of the two
// makes no difference. Knife and logs match arrow_shafts, through the fletching default tool and
// its input, and give the "logs" tab; shortbow_u and bowstring give "string".
CraftWindowTarget CraftDB::window_for_pair(std::string_view item_a, std::string_view item_b) {
    // Without this check an item used on another of its own kind would pass both tests below
    // through a single input, so logs on logs would open the window.
    if (item_a == item_b) return {};
    for (std::string_view station : PORTABLE_STATION_ROWS) {
        for (const StationRecipe& row : rows_of(station)) {
            // Asked for per row, not once per station, because a row can replace the station's
            // default tool.
            const std::string_view tool = recipe_tool(station, row.id);
            const auto needs = [&](std::string_view item) {
                // The emptiness test keeps a recipe that needs no tool from matching an empty item
                // id.
                return row.inputs.has(item) || (!tool.empty() && tool == item);
            };
            // The first match in table order decides the tab. Feathers and arrow_shaft fit all
            // four arrow recipes, which share the "arrows" tab, so stopping at wooden_arrows loses
            // nothing. If a pair ever fitted rows in different tabs, the earlier row would win.
            if (needs(item_a) && needs(item_b)) return {station, row.group};
        }
    }
    return {};
}

// Accepts a fletching tab name as well as an item id, since the log tabs are named after their
// logs.
bool CraftDB::is_log(std::string_view item_id) {
    return contains(LOG_ITEMS, item_id);
}
