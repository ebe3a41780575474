// Every production rule shared by client and server: item-on-item recipes, cooking, and the
// crafting stations with their tools, tabs and tab names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cooking_recipe.h"
#include "shared/craft_window_target.h"
#include "shared/item_recipe.h"
#include "shared/station_recipe.h"

class CraftDB {
public:
    struct StationTool {
        std::string_view station;
        std::string_view tool;  // "" for none
    };
    struct GroupLabel {
        std::string_view group;
        std::string_view label;
    };

    static constexpr std::string_view KNIFE_ITEM = "knife";

    // All tables in table order.
    static const std::span<const ItemRecipe> RECIPES;
    static const std::span<const CookingRecipe> COOKING;
    // Every station's rows, station by station in STATION_TYPES order.
    static const std::span<const StationRecipe> STATION_RECIPES;
    static const std::span<const std::string_view> STATION_TYPES;
    // Stations whose recipes are chosen in the crafting window.
    static const std::span<const std::string_view> WINDOW_STATIONS;
    // Stations whose window opens from the inventory.
    static const std::span<const std::string_view> PORTABLE_STATIONS;
    static const std::span<const StationTool> STATION_TOOLS;
    static const std::span<const GroupLabel> GROUP_LABELS;

    static bool is_cookable(std::string_view item_id);
    // The cooking row of a raw item, or the empty row, without logging.
    static const CookingRecipe& get_cooking(std::string_view item_id);

    // The row, or the empty row after logging "[CraftDB] Unknown recipe id: %s".
    static const ItemRecipe& get_recipe(std::string_view recipe_id);
    static std::vector<std::string_view> recipe_ids_for_item(std::string_view item_id);

    // The row, or the empty row, silently.
    static const StationRecipe& get_station_recipe(std::string_view station, std::string_view recipe_id);
    static std::vector<std::string_view> station_recipe_ids(std::string_view station);
    static std::string_view recipe_tool(std::string_view station, std::string_view recipe_id);
    static bool is_window_station(std::string_view station);
    static bool is_portable_station(std::string_view station);

    // The tabs of a station's crafting window; empty when it shows one page.
    static std::vector<std::string_view> station_groups(std::string_view station);
    // The recipe ids of one tab; the tab "" holds every recipe.
    static std::vector<std::string_view> station_recipes_in_group(std::string_view station,
                                                                  std::string_view group);
    static std::string group_label(std::string_view group);
    static CraftWindowTarget window_for_pair(std::string_view item_a, std::string_view item_b);

    // Only the four kinds of log; other fletching tabs ("string", "arrows") are no logs.
    static bool is_log(std::string_view item_id);
};
