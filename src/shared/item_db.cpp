// The item catalogue's rows and lookups.
#include "shared/item_db.h"

#include <array>
#include <unordered_map>

#include "platform/core/log.h"

namespace {

using T = ItemDB::ItemType;

// Holds the item catalogue as a compile-time table and answers questions about items by id or by
// type. Lookups by id go through find(), which uses a hash index built over the table on first
// use; get_item() wraps it for callers that want an unknown id reported in the log. Unknown ids
// resolve to one shared empty row, so callers get a reference and have no null pointer to check.
// Listing by type scans the table itself, and the type predicates at the end work on the type
// number alone.
constexpr std::string_view LANTERN_MASTERIES[] = {"swordplay",  "axemastery",      "hammersmith",
                                                  "bowmanship", "crossbowmanship", "throwing",
                                                  "calling",    "casting"};
// The lantern's row stores the address of this object, so it needs static storage, which a
// constexpr at namespace scope has, and it must stand above the table that names it. The mastery
// names are plain text. Five of the eight also appear as weapon_mastery in the table: swordplay,
// axemastery, hammersmith, bowmanship and casting. Renaming one of those means changing it in both
// places.
constexpr LampReward LANTERN_REWARD{.xp = 2500, .masteries = LANTERN_MASTERIES};

// One string made of six literals that the compiler joins. The line breaks come from the newline
// escape that ends each literal but the last, so an added day needs its own. The wardens_ledger
// row points here through read_text, apart from the one-sentence examine text the same row
// carries.
constexpr std::string_view WARDENS_LEDGER_TEXT =
    "Day 1: Forty crates of ore up from the workings. Tally agrees.\n"
    "Day 4: Thirty-two crates. The foreman swears the rest were never dug.\n"
    "Day 7: Night watch saw lights in the sealed shaft. Told them to keep quiet.\n"
    "Day 9: Paid the carter double to take the east road after dark.\n"
    "Day 12: Eight crates unaccounted for. Entered them as spoilage.\n"
    "Day 15: The Watcher asks too many questions. Moved this ledger somewhere safer.";

// Used by the row with the id vorlune_parchment, whose shown name is Torn Orders; search for the
// id, not the name, when tracing this item through code. That row has read_text but no examine
// text, so ExamineDB::item() builds its sentence from the name.
constexpr std::string_view TORN_ORDERS_TEXT =
    "...move the cargo before the new moon. Use the cove, not the...\n"
    "...no one enters the lower workings without my mark...\n"
    "...and if the wardens grow curious, burn every...";

// Declaration order is the table order. Columns a row leaves out keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
constexpr ItemDefinition ROWS[] = {
    // Melee weapons
    {.id = "bronze_sword", .name = "Bronze Sword", .type = T::WEAPON_MELEE, .value = 10, .attack_bonus = 4, .strength_bonus = 3, .weapon_mastery = "swordplay", .attack_speed = 4},
    {.id = "iron_sword", .name = "Iron Sword", .type = T::WEAPON_MELEE, .value = 75, .attack_bonus = 10, .strength_bonus = 9, .req_level = 5, .req_mastery = "swordplay", .weapon_mastery = "swordplay", .attack_speed = 4},
    {.id = "steel_sword", .name = "Steel Sword", .type = T::WEAPON_MELEE, .value = 180, .attack_bonus = 16, .strength_bonus = 14, .req_level = 10, .req_mastery = "swordplay", .weapon_mastery = "swordplay", .attack_speed = 4},
    {.id = "bronze_battleaxe", .name = "Bronze Battleaxe", .type = T::WEAPON_MELEE, .value = 20, .attack_bonus = 2, .strength_bonus = 5, .weapon_mastery = "axemastery", .attack_speed = 4},
    {.id = "iron_battleaxe", .name = "Iron Battleaxe", .type = T::WEAPON_MELEE, .value = 90, .attack_bonus = 7, .strength_bonus = 12, .req_level = 5, .req_mastery = "axemastery", .weapon_mastery = "axemastery", .attack_speed = 4},
    {.id = "steel_battleaxe", .name = "Steel Battleaxe", .type = T::WEAPON_MELEE, .value = 220, .attack_bonus = 12, .strength_bonus = 19, .req_level = 10, .req_mastery = "axemastery", .weapon_mastery = "axemastery", .attack_speed = 4},
    {.id = "bronze_warhammer", .name = "Bronze Warhammer", .type = T::WEAPON_MELEE, .value = 20, .attack_bonus = 3, .strength_bonus = 4, .weapon_mastery = "hammersmith", .attack_speed = 4},
    {.id = "iron_warhammer", .name = "Iron Warhammer", .type = T::WEAPON_MELEE, .value = 90, .attack_bonus = 8, .strength_bonus = 11, .req_level = 5, .req_mastery = "hammersmith", .weapon_mastery = "hammersmith", .attack_speed = 4},
    {.id = "steel_warhammer", .name = "Steel Warhammer", .type = T::WEAPON_MELEE, .value = 220, .attack_bonus = 14, .strength_bonus = 17, .req_level = 10, .req_mastery = "hammersmith", .weapon_mastery = "hammersmith", .attack_speed = 4},
    // Ranged weapons
    {.id = "shortbow", .name = "Shortbow", .type = T::WEAPON_RANGED, .value = 50, .ranged_bonus = 8, .weapon_mastery = "bowmanship", .attack_speed = 4, .two_handed = true},
    {.id = "longbow", .name = "Longbow", .type = T::WEAPON_RANGED, .value = 80, .ranged_bonus = 10, .weapon_mastery = "bowmanship", .attack_speed = 5, .attack_range = 9, .ranged_strength = 3, .two_handed = true},
    {.id = "oak_shortbow", .name = "Oak Shortbow", .type = T::WEAPON_RANGED, .value = 120, .ranged_bonus = 14, .req_level = 5, .req_mastery = "bowmanship", .weapon_mastery = "bowmanship", .attack_speed = 4, .attack_range = 7, .ranged_strength = 0, .two_handed = true},
    {.id = "oak_longbow", .name = "Oak Longbow", .type = T::WEAPON_RANGED, .value = 180, .ranged_bonus = 16, .req_level = 5, .req_mastery = "bowmanship", .weapon_mastery = "bowmanship", .attack_speed = 5, .attack_range = 9, .ranged_strength = 4, .two_handed = true},
    {.id = "maple_shortbow", .name = "Maple Shortbow", .type = T::WEAPON_RANGED, .value = 300, .ranged_bonus = 20, .req_level = 10, .req_mastery = "bowmanship", .weapon_mastery = "bowmanship", .attack_speed = 4, .attack_range = 7, .ranged_strength = 0, .two_handed = true},
    {.id = "maple_longbow", .name = "Maple Longbow", .type = T::WEAPON_RANGED, .value = 420, .ranged_bonus = 23, .req_level = 10, .req_mastery = "bowmanship", .weapon_mastery = "bowmanship", .attack_speed = 5, .attack_range = 9, .ranged_strength = 6, .two_handed = true},
    // Magic weapon
    {.id = "wood_staff", .name = "Wooden Staff", .type = T::WEAPON_MAGIC, .value = 30, .magic_bonus = 5, .weapon_mastery = "casting", .attack_speed = 4, .two_handed = true},
    // Ammunition
    {.id = "bronze_arrow", .name = "Bronze Arrow", .type = T::AMMO, .stackable = true, .value = 1, .strength_bonus = 7},
    {.id = "wooden_arrow", .name = "Wooden Arrow", .type = T::AMMO, .stackable = true, .value = 1, .strength_bonus = 5},
    {.id = "iron_arrow", .name = "Iron Arrow", .type = T::AMMO, .stackable = true, .value = 4, .strength_bonus = 10},
    {.id = "steel_arrow", .name = "Steel Arrow", .type = T::AMMO, .stackable = true, .value = 7, .strength_bonus = 16},
    // Armour and jewellery
    {.id = "bronze_helm", .name = "Bronze Helm", .type = T::ARMOUR_HEAD, .value = 20, .defence_bonus = 3},
    {.id = "iron_helm", .name = "Iron Helm", .type = T::ARMOUR_HEAD, .value = 60, .defence_bonus = 6},
    {.id = "steel_helm", .name = "Steel Helm", .type = T::ARMOUR_HEAD, .value = 140, .defence_bonus = 9},
    {.id = "leather_body", .name = "Leather Body", .type = T::ARMOUR_BODY, .value = 20, .defence_bonus = 9},
    {.id = "bronze_platebody", .name = "Bronze Platebody", .type = T::ARMOUR_BODY, .value = 45, .defence_bonus = 11},
    {.id = "iron_platebody", .name = "Iron Platebody", .type = T::ARMOUR_BODY, .value = 150, .defence_bonus = 18},
    {.id = "steel_platebody", .name = "Steel Platebody", .type = T::ARMOUR_BODY, .value = 380, .defence_bonus = 27},
    {.id = "bronze_platelegs", .name = "Bronze Platelegs", .type = T::ARMOUR_LEGS, .value = 30, .defence_bonus = 6},
    {.id = "iron_platelegs", .name = "Iron Platelegs", .type = T::ARMOUR_LEGS, .value = 100, .defence_bonus = 12},
    {.id = "steel_platelegs", .name = "Steel Platelegs", .type = T::ARMOUR_LEGS, .value = 250, .defence_bonus = 18},
    {.id = "bronze_boots", .name = "Bronze Boots", .type = T::ARMOUR_FEET, .value = 10, .defence_bonus = 1},
    {.id = "iron_boots", .name = "Iron Boots", .type = T::ARMOUR_FEET, .value = 35, .defence_bonus = 2},
    {.id = "steel_boots", .name = "Steel Boots", .type = T::ARMOUR_FEET, .value = 80, .defence_bonus = 3},
    {.id = "watchers_eye_amulet", .name = "Watcher's Eye Amulet", .type = T::ARMOUR_NECK, .value = 1200, .attack_bonus = 3, .defence_bonus = 2, .ranged_bonus = 3, .magic_bonus = 8, .examine = "The Watcher's Eye, strung on silk, keeps its unblinking gaze on your foes."},
    {.id = "silver_necklace", .name = "Silver Necklace", .type = T::ARMOUR_NECK, .value = 120, .defence_bonus = 3, .magic_bonus = 1},
    {.id = "silver_amulet", .name = "Silver Amulet", .type = T::ARMOUR_NECK, .value = 150, .attack_bonus = 2, .strength_bonus = 1, .defence_bonus = 1, .ranged_bonus = 2, .magic_bonus = 3},
    {.id = "gold_necklace", .name = "Gold Necklace", .type = T::ARMOUR_NECK, .value = 280, .defence_bonus = 6, .magic_bonus = 2},
    {.id = "gold_amulet", .name = "Gold Amulet", .type = T::ARMOUR_NECK, .value = 340, .attack_bonus = 4, .strength_bonus = 3, .defence_bonus = 2, .ranged_bonus = 4, .magic_bonus = 5},
    {.id = "silver_ring", .name = "Silver Ring", .type = T::ARMOUR_RING, .value = 90, .attack_bonus = 1, .defence_bonus = 1, .ranged_bonus = 1, .magic_bonus = 2},
    {.id = "gold_ring", .name = "Gold Ring", .type = T::ARMOUR_RING, .value = 220, .attack_bonus = 3, .strength_bonus = 1, .defence_bonus = 1, .ranged_bonus = 3, .magic_bonus = 3},
    {.id = "bronze_shield", .name = "Bronze Shield", .type = T::ARMOUR_SHIELD, .value = 40, .defence_bonus = 5},
    {.id = "iron_shield", .name = "Iron Shield", .type = T::ARMOUR_SHIELD, .value = 120, .defence_bonus = 10},
    {.id = "steel_shield", .name = "Steel Shield", .type = T::ARMOUR_SHIELD, .value = 280, .defence_bonus = 15},
    // Tools
    {.id = "knife", .name = "Knife", .type = T::TOOL, .value = 6},
    {.id = "fishing_rod", .name = "Fishing Rod", .type = T::TOOL, .value = 5},
    {.id = "bait", .name = "Fishing Bait", .type = T::TOOL, .stackable = true, .value = 3, .examine = "Wriggling morsels that few fish can resist."},
    {.id = "feathers", .name = "Feathers", .type = T::TOOL, .stackable = true, .value = 2},
    {.id = "woodcutting_axe", .name = "Axe", .type = T::TOOL, .value = 5},
    {.id = "pickaxe", .name = "Pickaxe", .type = T::TOOL, .value = 5},
    {.id = "hammer", .name = "Hammer", .type = T::TOOL, .value = 3},
    {.id = "hoe", .name = "Hoe", .type = T::TOOL, .value = 5},
    {.id = "watering_can", .name = "Watering Can", .type = T::TOOL, .value = 5},
    {.id = "watering_can_full", .name = "Watering Can (full)", .type = T::TOOL, .value = 5},
    {.id = "ring_mould", .name = "Ring Mould", .type = T::TOOL, .value = 5, .examine = "A mould for casting rings from a bar at the furnace."},
    {.id = "necklace_mould", .name = "Necklace Mould", .type = T::TOOL, .value = 5, .examine = "A mould for casting necklaces from a bar at the furnace."},
    {.id = "amulet_mould", .name = "Amulet Mould", .type = T::TOOL, .value = 5, .examine = "A mould for casting amulets at the furnace; each one still needs stringing."},
    {.id = "small_net", .name = "Shrimping Net", .type = T::TOOL, .value = 5, .examine = "A small net for scooping shrimp out of the shallows."},
    {.id = "fly_fishing_rod", .name = "Fly Fishing Rod", .type = T::TOOL, .value = 15, .examine = "A light, whippy rod for casting feathered flies over running water."},
    {.id = "spinner", .name = "Spinner", .type = T::TOOL, .value = 12, .examine = "A bright spinning lure that tempts the bigger fish onto a fishing rod."},
    // Raw food
    {.id = "raw_shrimp", .name = "Raw Shrimp", .type = T::FOOD_RAW, .value = 1, .heal_hp = 0},
    {.id = "potato", .name = "Potato", .type = T::FOOD_RAW, .value = 1, .heal_hp = 0},
    {.id = "corn", .name = "Corn", .type = T::FOOD_RAW, .value = 2, .heal_hp = 0},
    {.id = "pumpkin", .name = "Pumpkin", .type = T::FOOD_RAW, .value = 3, .heal_hp = 0},
    {.id = "raw_rat_meat", .name = "Raw rat meat", .type = T::FOOD_RAW, .value = 1, .heal_hp = 0},
    {.id = "raw_chicken", .name = "Raw chicken", .type = T::FOOD_RAW, .value = 2, .heal_hp = 0},
    {.id = "raw_mackerel", .name = "Raw Mackerel", .type = T::FOOD_RAW, .value = 6, .heal_hp = 0},
    {.id = "raw_perch", .name = "Raw Perch", .type = T::FOOD_RAW, .value = 8, .heal_hp = 0},
    {.id = "raw_trout", .name = "Raw Brown Trout", .type = T::FOOD_RAW, .value = 12, .heal_hp = 0},
    {.id = "raw_cod", .name = "Raw Cod", .type = T::FOOD_RAW, .value = 15, .heal_hp = 0},
    {.id = "raw_salmon", .name = "Raw Salmon", .type = T::FOOD_RAW, .value = 20, .heal_hp = 0},
    {.id = "raw_pike", .name = "Raw Pike", .type = T::FOOD_RAW, .value = 22, .heal_hp = 0},
    // Cooked food, and the vegetables eaten as picked
    {.id = "cooked_shrimp", .name = "Cooked Shrimp", .type = T::FOOD_COOKED, .value = 3, .heal_hp = 3, .is_fish = true},
    {.id = "carrot", .name = "Carrot", .type = T::FOOD_COOKED, .value = 2, .heal_hp = 2},
    {.id = "cabbage", .name = "Cabbage", .type = T::FOOD_COOKED, .value = 2, .heal_hp = 2},
    {.id = "cauliflower", .name = "Cauliflower", .type = T::FOOD_COOKED, .value = 2, .heal_hp = 2},
    {.id = "garlic", .name = "Garlic", .type = T::FOOD_COOKED, .value = 1, .heal_hp = 1},
    {.id = "bok_choy", .name = "Bok choy", .type = T::FOOD_COOKED, .value = 2, .heal_hp = 2},
    {.id = "radish", .name = "Radish", .type = T::FOOD_COOKED, .value = 1, .heal_hp = 1},
    {.id = "parsnip", .name = "Parsnip", .type = T::FOOD_COOKED, .value = 2, .heal_hp = 2},
    {.id = "baked_potato", .name = "Baked potato", .type = T::FOOD_COOKED, .value = 4, .heal_hp = 4},
    {.id = "roast_corn", .name = "Roast corn", .type = T::FOOD_COOKED, .value = 5, .heal_hp = 4},
    {.id = "roast_pumpkin", .name = "Roast pumpkin", .type = T::FOOD_COOKED, .value = 8, .heal_hp = 6},
    {.id = "cooked_meat", .name = "Cooked meat", .type = T::FOOD_COOKED, .value = 3, .heal_hp = 3},
    {.id = "bread", .name = "Bread", .type = T::FOOD_COOKED, .value = 8, .heal_hp = 5},
    {.id = "cooked_chicken", .name = "Cooked chicken", .type = T::FOOD_COOKED, .value = 5, .heal_hp = 4},
    {.id = "cornbread", .name = "Cornbread", .type = T::FOOD_COOKED, .value = 10, .heal_hp = 6},
    {.id = "garlic_bread", .name = "Garlic Bread", .type = T::FOOD_COOKED, .value = 12, .heal_hp = 6},
    {.id = "vegetable_pasty", .name = "Vegetable Pasty", .type = T::FOOD_COOKED, .value = 16, .heal_hp = 7},
    {.id = "meat_pie", .name = "Meat Pie", .type = T::FOOD_COOKED, .value = 20, .heal_hp = 8},
    {.id = "fish_pie", .name = "Fish Pie", .type = T::FOOD_COOKED, .value = 26, .heal_hp = 9},
    {.id = "chicken_pie", .name = "Chicken Pie", .type = T::FOOD_COOKED, .value = 32, .heal_hp = 10},
    {.id = "pumpkin_pie", .name = "Pumpkin Pie", .type = T::FOOD_COOKED, .value = 40, .heal_hp = 11},
    {.id = "cooked_mackerel", .name = "Mackerel", .type = T::FOOD_COOKED, .value = 10, .heal_hp = 5, .is_fish = true},
    {.id = "cooked_perch", .name = "Perch", .type = T::FOOD_COOKED, .value = 14, .heal_hp = 6, .is_fish = true},
    {.id = "cooked_trout", .name = "Brown Trout", .type = T::FOOD_COOKED, .value = 20, .heal_hp = 7, .is_fish = true},
    {.id = "cooked_cod", .name = "Cod", .type = T::FOOD_COOKED, .value = 26, .heal_hp = 8, .is_fish = true},
    {.id = "cooked_salmon", .name = "Salmon", .type = T::FOOD_COOKED, .value = 34, .heal_hp = 9, .is_fish = true},
    {.id = "cooked_pike", .name = "Pike", .type = T::FOOD_COOKED, .value = 38, .heal_hp = 10, .is_fish = true},
    // Consumable
    {.id = "lantern_of_the_freed", .name = "Lantern of the Freed", .type = T::CONSUMABLE, .value = 0, .examine = "A lantern still warm with the thanks of the freed; rubbing it would stir their knowledge in you.", .lamp = &LANTERN_REWARD},
    // Currency
    {.id = "coins", .name = "Coins", .type = T::CURRENCY, .stackable = true, .value = 1},
    // Materials, part-made items and quest objects
    {.id = "arrow_shaft", .name = "Arrow Shaft", .type = T::JUNK, .stackable = true, .value = 1},
    {.id = "fire_cradle", .name = "Fire-cradle", .type = T::JUNK, .value = 0},
    {.id = "shortbow_u", .name = "Shortbow (u)", .type = T::JUNK, .value = 5},
    {.id = "crossbow_stock", .name = "Crossbow Stock", .type = T::JUNK, .value = 5},
    {.id = "wooden_handle", .name = "Wooden Handle", .type = T::JUNK, .value = 5},
    {.id = "burnt_food", .name = "Burnt food", .type = T::JUNK, .value = 0, .heal_hp = 0},
    {.id = "wheat", .name = "Wheat", .type = T::JUNK, .value = 2, .heal_hp = 0},
    {.id = "flour", .name = "Flour", .type = T::JUNK, .value = 4, .heal_hp = 0},
    {.id = "burnt_shrimp", .name = "Burnt Shrimp", .type = T::JUNK, .value = 0, .heal_hp = 0},
    {.id = "logs", .name = "Logs", .type = T::JUNK, .value = 4},
    {.id = "oak_logs", .name = "Oak logs", .type = T::JUNK, .value = 10},
    {.id = "maple_logs", .name = "Maple logs", .type = T::JUNK, .value = 25},
    {.id = "wispelm_logs", .name = "Wispelm logs", .type = T::JUNK, .value = 60},
    {.id = "copper_ore", .name = "Copper Ore", .type = T::JUNK, .value = 5},
    {.id = "iron_ore", .name = "Iron Ore", .type = T::JUNK, .value = 15},
    {.id = "tin_ore", .name = "Tin Ore", .type = T::JUNK, .value = 5},
    {.id = "bronze_bar", .name = "Bronze Bar", .type = T::JUNK, .value = 12},
    {.id = "iron_bar", .name = "Iron Bar", .type = T::JUNK, .value = 30},
    {.id = "potato_seed", .name = "Potato Seed", .type = T::JUNK, .stackable = true, .value = 1},
    {.id = "carrot_seed", .name = "Carrot Seed", .type = T::JUNK, .stackable = true, .value = 1},
    {.id = "radish_seed", .name = "Radish Seed", .type = T::JUNK, .stackable = true, .value = 2},
    {.id = "cabbage_seed", .name = "Cabbage Seed", .type = T::JUNK, .stackable = true, .value = 2},
    {.id = "wheat_seed", .name = "Wheat Seed", .type = T::JUNK, .stackable = true, .value = 3},
    {.id = "garlic_seed", .name = "Garlic Seed", .type = T::JUNK, .stackable = true, .value = 4},
    {.id = "parsnip_seed", .name = "Parsnip Seed", .type = T::JUNK, .stackable = true, .value = 5},
    {.id = "bok_choy_seed", .name = "Bok choy Seed", .type = T::JUNK, .stackable = true, .value = 6},
    {.id = "corn_seed", .name = "Corn Seed", .type = T::JUNK, .stackable = true, .value = 8},
    {.id = "cauliflower_seed", .name = "Cauliflower Seed", .type = T::JUNK, .stackable = true, .value = 10},
    {.id = "pumpkin_seed", .name = "Pumpkin Seed", .type = T::JUNK, .stackable = true, .value = 14},
    {.id = "snakeskin", .name = "Snakeskin", .type = T::JUNK, .value = 15},
    {.id = "stilling_fork", .name = "Stilling Fork", .type = T::JUNK, .value = 0, .examine = "A cold iron fork that, once struck, stills the hum of a bond rune."},
    {.id = "wardens_ledger", .name = "Wardens' Ledger", .type = T::JUNK, .value = 0, .examine = "A warden's ledger, its pages crowded with cramped tallies.", .read_text = WARDENS_LEDGER_TEXT},
    {.id = "watchers_eye", .name = "Watcher's Eye", .type = T::JUNK, .value = 800, .examine = "A pale gem that seems to watch you whenever you look away."},
    {.id = "vorlune_parchment", .name = "Torn Orders", .type = T::JUNK, .value = 0, .read_text = TORN_ORDERS_TEXT},
    {.id = "smuggled_rum", .name = "Smuggled Rum", .type = T::JUNK, .value = 25},
    {.id = "spider_silk", .name = "Spider Silk", .type = T::JUNK, .stackable = true, .value = 12},
    {.id = "silver_ore", .name = "Silver Ore", .type = T::JUNK, .value = 30},
    {.id = "gold_ore", .name = "Gold Ore", .type = T::JUNK, .value = 60},
    {.id = "silver_bar", .name = "Silver Bar", .type = T::JUNK, .value = 60},
    {.id = "gold_bar", .name = "Gold Bar", .type = T::JUNK, .value = 130},
    {.id = "silver_amulet_u", .name = "Silver Amulet (u)", .type = T::JUNK, .value = 110},
    {.id = "gold_amulet_u", .name = "Gold Amulet (u)", .type = T::JUNK, .value = 260},
    {.id = "longbow_u", .name = "Longbow (u)", .type = T::JUNK, .value = 10},
    {.id = "oak_shortbow_u", .name = "Oak Shortbow (u)", .type = T::JUNK, .value = 20},
    {.id = "oak_longbow_u", .name = "Oak Longbow (u)", .type = T::JUNK, .value = 30},
    {.id = "maple_shortbow_u", .name = "Maple Shortbow (u)", .type = T::JUNK, .value = 50},
    {.id = "maple_longbow_u", .name = "Maple Longbow (u)", .type = T::JUNK, .value = 70},
    {.id = "flax", .name = "Flax", .type = T::JUNK, .value = 2, .examine = "A bundle of flax, ready to be spun into bowstring."},
    {.id = "bowstring", .name = "Bowstring", .type = T::JUNK, .value = 6, .examine = "A tough length of spun flax, fit for stringing a bow or an amulet."},
    {.id = "silk_thread", .name = "Silk Thread", .type = T::JUNK, .stackable = true, .value = 30, .examine = "Fine thread spun from spider silk, strong enough to hold a precious gem."},
    {.id = "bronze_arrowheads", .name = "Bronze Arrowheads", .type = T::JUNK, .stackable = true, .value = 1},
    {.id = "iron_arrowheads", .name = "Iron Arrowheads", .type = T::JUNK, .stackable = true, .value = 3},
    {.id = "steel_arrowheads", .name = "Steel Arrowheads", .type = T::JUNK, .stackable = true, .value = 6},
    {.id = "burnt_fish", .name = "Burnt Fish", .type = T::JUNK, .value = 0, .heal_hp = 0},
    {.id = "coal", .name = "Coal", .type = T::JUNK, .value = 20, .examine = "A lump of coal; smelted with iron ore, it makes steel."},
    {.id = "steel_bar", .name = "Steel Bar", .type = T::JUNK, .value = 70},
};
// clang-format on
#pragma GCC diagnostic pop

constexpr ItemDefinition EMPTY_ROW{};

// Built once on first use; ids are unique, which the catalogue's tests hold it to.
const std::unordered_map<std::string_view, const ItemDefinition*>& index() {
    // A function-local static is initialised on the first call, and the language makes other
    // threads wait until that is done, so no lock is needed here. Later calls return the same map,
    // which is handed out as const and can be read from several threads at once.
    static const auto* map = [] {
        // The map is allocated with new and has no matching delete, so it lives until the process
        // ends. Lookups made by destructors of other static objects at exit still find it; a plain
        // static map could be destroyed before them.
        auto* m = new std::unordered_map<std::string_view, const ItemDefinition*>();
        // Makes room for the whole table up front, which spares rehashing while the rows go in.
        m->reserve(std::size(ROWS));
        // Keys are views of the ids and values are pointers into ROWS. Both stay valid because the
        // table and its string literals have static storage. emplace() leaves an existing key
        // alone, so if an id were repeated, the first row would answer lookups and the later one
        // would show up in table scans only.
        for (const ItemDefinition& row : ROWS) m->emplace(row.id, &row);
        return m;
    }();
    return *map;
}

}  // namespace

// Gives other code the whole table in declaration order, without the empty row. The span refers to
// ROWS and copies nothing, so a row reached through it is the same object that find() returns for
// its id. constinit makes the compiler reject the definition if it would have to run at startup,
// so static initialisers elsewhere can read the span whatever their order.
constinit const std::span<const ItemDefinition> ItemDB::ITEMS{ROWS};

// The base of the other lookups by id. It logs nothing itself, which suits callers for whom an
// unknown id is an ordinary case, such as ExamineDB::item(). The reference stays valid for the
// whole run, as it leads to static data whether or not the id was found. Test empty() on the
// result where an unknown item must be told from a real one.
const ItemDefinition& ItemDB::find(std::string_view item_id) {
    const auto& map = index();
    // Ids are compared byte by byte, so "Bronze_Sword" does not find bronze_sword. Unlike
    // operator[], find() on the map adds no entry for a missing key, and the index has to stay as
    // built because other threads may be reading it.
    const auto it = map.find(item_id);
    // EMPTY_ROW is one shared object with static storage; a temporary here would leave the caller
    // with a dangling reference.
    return it == map.end() ? EMPTY_ROW : *it->second;
}

// Asks the row and not the map, so the answer agrees with the empty() test that callers of find()
// make. An empty id is not in the table and gives false. Call this first where an id may well be
// unknown and get_item() would fill the log.
bool ItemDB::exists(std::string_view item_id) {
    return !find(item_id).empty();
}

// For callers that expect the id to be valid. A miss is logged as an error, yet the empty row
// still comes back, so the caller carries on with default columns. Nothing remembers which ids
// were reported, so each miss logs again, which matters in code that runs often.
const ItemDefinition& ItemDB::get_item(std::string_view item_id) {
    const ItemDefinition& row = find(item_id);
    // The format takes an explicit length because a string_view need not end in a zero byte, and
    // that length has to be passed as an int.
    if (row.empty())
        log_error("ItemDB", str_format("Unknown item_id: %.*s", int(item_id.size()), item_id.data()));
    return row;
}

// Goes through get_item(), so an unknown id leaves an error in the log and then gets the default
// of the stackable column. The answer comes from that column and not from the type: among the TOOL
// rows, bait and feathers are marked as stacking while the knife is not.
bool ItemDB::is_stackable(std::string_view item_id) {
    return get_item(item_id).stackable;
}

// An unknown id comes back unchanged as its own name, so a label has something to show: raw_trout
// gives "Raw Brown Trout", while an id outside the table such as old_key gives "old_key". The
// result is an owned copy and stays good after the caller's id text has gone.
std::string ItemDB::item_name(std::string_view item_id) {
    const ItemDefinition& row = find(item_id);
    return std::string(row.empty() ? item_id : row.name);
}

// Unlike is_stackable(), this stays silent for an unknown id and returns the type the empty row
// holds by default. The plain int fits the parameter of the type predicates below: cooked_cod
// gives FOOD_COOKED, which both is_edible_type() and is_hotbar_type() accept.
int ItemDB::item_type(std::string_view item_id) {
    return find(item_id).type;
}

// Builds a path without checking that the file exists. The file name follows the id and not the
// shown name: raw_trout leads to "assets/items/raw_trout.png" although the item is called Raw
// Brown Trout. Renaming an id therefore means renaming its image as well.
std::string ItemDB::icon_path(std::string_view item_id) {
    const ItemDefinition& row = find(item_id);
    // An empty path stands for an unknown id, so no file name is made up for one and callers can
    // test the result itself.
    if (row.empty()) return "";
    // Formed from the row's own id, never from the caller's text.
    return str_format("assets/items/%.*s.png", int(row.id.size()), row.id.data());
}

// Scans the table and not the index, whose order is unspecified, so the ids come out in
// declaration order. AMMO gives bronze_arrow, wooden_arrow, iron_arrow and steel_arrow, and moving
// those rows would change the order callers see. A type without rows gives an empty list. The
// views point at the table's string literals and outlive the vector.
std::vector<std::string_view> ItemDB::ids_of_type(int type) {
    std::vector<std::string_view> ids;
    for (const ItemDefinition& row : ROWS) {
        if (row.type == type) ids.push_back(row.id);
    }
    return ids;
}

// Depends on the numeric order of ItemType: every value from WEAPON_MELEE to ARMOUR_RING counts as
// wearable, and ARMOUR_SHIELD is accepted by a test of its own. A type inserted between the two
// ends becomes wearable with no change here, while a wearable type numbered outside them has to be
// added by name, as the shield is.
bool ItemDB::is_wearable_type(int type) {
    return (type >= WEAPON_MELEE && type <= ARMOUR_RING) || type == ARMOUR_SHIELD;
}

// Goes by type and does not look at heal_hp. Raw food is refused: potato is FOOD_RAW and gives
// false, while baked_potato gives true. Carrot is listed as FOOD_COOKED, so it counts as edible
// just as it was picked. burnt_food is JUNK and gives false. A new food needs the type FOOD_COOKED
// to be edible, whatever it heals.
bool ItemDB::is_edible_type(int type) {
    return type == FOOD_COOKED;
}

// Accepts what is_edible_type() accepts plus CONSUMABLE, a type that in this table belongs to the
// lantern alone. The food test is written out again and not shared, so a type added to
// is_edible_type() has to be added here too if it should go on the hotbar. Weapons, armour and
// tools give false.
bool ItemDB::is_hotbar_type(int type) {
    return type == FOOD_COOKED || type == CONSUMABLE;
}
