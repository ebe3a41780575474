// The item catalogue: row counts per kind, lookups, defaults and the icon-path guard.
#include "shared/item_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "support/log_capture.h"

// The kind counts below add up to 156, the same as the table size, so a new item means changing
// both the total and the count of its kind.
TEST(ItemDB, HasEveryRowOnceWithTheKindCounts) {
    ASSERT_EQ(ItemDB::ITEMS.size(), 156u);
    std::set<std::string_view> ids;
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        // insert() reports false in .second when the id is already in the set, which is how a
        // repeated id shows up.
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate " << row.id;
        EXPECT_GE(row.type, 0) << row.id;
        EXPECT_LT(row.type, ItemDB::ITEM_TYPE_COUNT) << row.id;
        EXPECT_FALSE(row.name.empty()) << row.id;
    }
    const struct {
        ItemDB::ItemType type;
        size_t rows;
    } cases[] = {
        {ItemDB::WEAPON_MELEE, 9},  {ItemDB::WEAPON_RANGED, 6}, {ItemDB::WEAPON_MAGIC, 1},
        {ItemDB::AMMO, 4},          {ItemDB::ARMOUR_HEAD, 3},   {ItemDB::ARMOUR_BODY, 4},
        {ItemDB::ARMOUR_LEGS, 3},   {ItemDB::ARMOUR_HANDS, 0},  {ItemDB::ARMOUR_FEET, 3},
        {ItemDB::ARMOUR_CAPE, 0},   {ItemDB::ARMOUR_NECK, 5},   {ItemDB::ARMOUR_RING, 2},
        {ItemDB::TOOL, 16},         {ItemDB::FOOD_RAW, 12},     {ItemDB::FOOD_COOKED, 27},
        {ItemDB::CONSUMABLE, 1},    {ItemDB::JUNK, 56},         {ItemDB::CURRENCY, 1},
        {ItemDB::ARMOUR_SHIELD, 3},
    };
    // A failure prints the number of the kind, since the table holds no names for them.
    for (const auto& c : cases) EXPECT_EQ(ItemDB::ids_of_type(c.type).size(), c.rows) << c.type;
}

// An unknown id is no hard failure: the caller gets a usable reference to an empty row whose type
// is -1, and an error line in the log. The empty string takes the same path as a wrong id.
TEST(ItemDB, UnknownIdLogsAndGivesTheEmptyRow) {
    LogCapture logs;
    const ItemDefinition& row = ItemDB::get_item("");
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(row.type, -1);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[ItemDB] Unknown item_id: "));
    // Without this the line logged for the empty id would still be there, and the exact comparison
    // below would fail.
    logs.clear();
    EXPECT_FALSE(ItemDB::is_stackable("no_such_item"));
    // Comparing the whole list, not one entry, also proves that is_stackable logs the miss once
    // and not twice.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[ItemDB] Unknown item_id: no_such_item"});
}

namespace {
// Takes a plain function pointer, which a lambda converts to only if it captures nothing. A test
// that needs a captured value would have to change this parameter.
size_t count_rows(bool (*pred)(const ItemDefinition&)) {
    size_t n = 0;
    for (const ItemDefinition& row : ItemDB::ITEMS) n += pred(row) ? 1 : 0;
    return n;
}
}  // namespace

// The totals catch a column filled in on the wrong row or left off the right one, and the loop
// then ties the columns to each other. Any edit to the catalogue that touches one of these columns
// has to update its total here.
TEST(ItemDB, OptionalColumnsSitOnTheirRowsOnly) {
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.stackable; }), 24u);
    // 44 rows set heal_hp but 27 hold more than 0, so 17 rows store a value that heals nothing.
    // Having the column and healing are different questions.
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.heal_hp.has_value(); }), 44u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.heal_hp.value_or(0) > 0; }), 27u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.is_fish.value_or(false); }), 7u);
    // Both is_fish counts are 7, so no row stores an explicit false: a row that is no fish leaves
    // the column unset.
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.is_fish.has_value(); }), 7u);
    // 16 is the sum of the three weapon kinds, 9 melee, 6 ranged and 1 magic. The loop below
    // checks the same link row by row.
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return !r.weapon_mastery.empty(); }), 16u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.attack_speed.has_value(); }), 16u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.attack_range.has_value(); }), 5u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.ranged_strength.has_value(); }), 5u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.two_handed.value_or(false); }), 7u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return !r.examine.empty(); }), 16u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return !r.read_text.empty(); }), 2u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.lamp != nullptr; }), 1u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return r.value == 0; }), 8u);
    EXPECT_EQ(count_rows([](const ItemDefinition& r) { return !r.req_mastery.empty(); }), 10u);
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        // Rows without a requirement hold level 1; the stored kind decides the weapon columns.
        if (row.req_mastery.empty()) {
            EXPECT_EQ(row.req_level, 1) << row.id;
        }
        // This leans on the order of the kinds: everything numbered up to WEAPON_MAGIC counts as a
        // weapon. A kind inserted before it would be taken for one too.
        const bool weapon = row.type <= ItemDB::WEAPON_MAGIC;
        // Comparing the two booleans checks both directions: a weapon without a mastery fails, and
        // so does a mastery on anything else.
        EXPECT_EQ(weapon, !row.weapon_mastery.empty()) << row.id;
        // Runs one way for a single row, but 27 rows heal and 27 rows are FOOD_COOKED, so together
        // the tests show that the two sets are the same.
        if (row.heal_hp.value_or(0) > 0) {
            EXPECT_EQ(row.type, ItemDB::FOOD_COOKED) << row.id;
        }
        // The reverse does not hold, since other cooked food may share the prefix; seven rows
        // carry the column.
        if (row.is_fish.has_value()) {
            EXPECT_TRUE(row.id.starts_with("cooked_")) << row.id;
        }
    }
}

// Spot checks on single rows, chosen where a column is unset, zero or unlike its neighbours. They
// catch values that slipped into the wrong column, which the totals above would miss.
TEST(ItemDB, RowsHoldTheirGivenValues) {
    const ItemDefinition& sword = ItemDB::get_item("iron_sword");
    EXPECT_EQ(sword.name, "Iron Sword");
    EXPECT_EQ(sword.type, ItemDB::WEAPON_MELEE);
    EXPECT_EQ(sword.value, 75);
    EXPECT_EQ(sword.attack_bonus, 10);
    EXPECT_EQ(sword.strength_bonus, 9);
    EXPECT_EQ(sword.req_mastery, "swordplay");
    EXPECT_EQ(sword.req_level, 5);
    // attack_speed is an optional, and comparing it with a plain number passes only when it is set
    // and equal. An unset column fails here and does not read as 0.
    EXPECT_EQ(sword.attack_speed, 4);
    EXPECT_FALSE(sword.two_handed.has_value());

    const ItemDefinition& shortbow = ItemDB::get_item("shortbow");
    // Unset and zero are kept apart: shortbow has no ranged_strength at all, while oak_shortbow
    // below stores a 0.
    EXPECT_FALSE(shortbow.attack_range.has_value());
    EXPECT_FALSE(shortbow.ranged_strength.has_value());
    EXPECT_EQ(shortbow.two_handed, true);
    const ItemDefinition& oak = ItemDB::get_item("oak_shortbow");
    EXPECT_EQ(oak.attack_range, 7);
    EXPECT_EQ(oak.ranged_strength, 0);
    EXPECT_EQ(ItemDB::get_item("maple_longbow").attack_speed, 5);

    const ItemDefinition& ring = ItemDB::get_item("gold_ring");
    EXPECT_EQ(ring.type, ItemDB::ARMOUR_RING);
    // The five bonuses are compared as one array so that swapped columns show up. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((std::array{ring.attack_bonus, ring.strength_bonus, ring.defence_bonus, ring.ranged_bonus,
                          ring.magic_bonus}),
              (std::array{3, 1, 1, 3, 3}));
    EXPECT_EQ(ItemDB::get_item("steel_arrow").strength_bonus, 16);
    // Written as a bare 18 to pin the stored number of the shield kind, so renumbering the kinds
    // fails here even if the names still match.
    EXPECT_EQ(ItemDB::get_item("bronze_shield").type, 18);

    const ItemDefinition& trout = ItemDB::get_item("cooked_trout");
    // The shown name is stored in the row and cannot be built from the id: cooked_trout reads
    // "Brown Trout".
    EXPECT_EQ(trout.name, "Brown Trout");
    EXPECT_EQ(trout.heal_hp, 7);
    EXPECT_EQ(trout.is_fish, true);

    EXPECT_EQ(ItemDB::get_item("watering_can_full").name, "Watering Can (full)");
    // One id is the start of the other, so a lookup that matched on a prefix could hand out the
    // wrong row. Different addresses prove two separate rows.
    EXPECT_NE(&ItemDB::get_item("watering_can"), &ItemDB::get_item("watering_can_full"));
    EXPECT_TRUE(ItemDB::is_stackable("silk_thread"));
    EXPECT_FALSE(ItemDB::is_stackable("flax"));
    EXPECT_FALSE(ItemDB::is_stackable("bowstring"));
}

// The address has to lie inside ITEMS, which rules out a copy or a temporary. Callers can
// therefore hold on to the reference, and get_item and find agree on the same row.
TEST(ItemDB, LookupsHandOutTheTablesOwnRow) {
    const ItemDefinition& row = ItemDB::get_item("coins");
    EXPECT_GE(&row, ItemDB::ITEMS.data());
    EXPECT_LT(&row, ItemDB::ITEMS.data() + ItemDB::ITEMS.size());
    EXPECT_EQ(row.id, "coins");
    EXPECT_EQ(&row, &ItemDB::find("coins"));
}

// Ids come back in the order of their rows in ITEMS, so moving a row changes these lists. The
// short kinds are compared in full, the long ones at their first and last id.
TEST(ItemDB, KindListsFollowTableOrder) {
    EXPECT_EQ(ItemDB::ids_of_type(ItemDB::AMMO),
              (std::vector<std::string_view>{"bronze_arrow", "wooden_arrow", "iron_arrow", "steel_arrow"}));
    EXPECT_EQ(ItemDB::ids_of_type(ItemDB::ARMOUR_NECK),
              (std::vector<std::string_view>{"watchers_eye_amulet", "silver_necklace", "silver_amulet",
                                             "gold_necklace", "gold_amulet"}));
    const auto cooked = ItemDB::ids_of_type(ItemDB::FOOD_COOKED);
    EXPECT_EQ(cooked.front(), "cooked_shrimp");
    EXPECT_EQ(cooked.back(), "cooked_pike");
    const auto junk = ItemDB::ids_of_type(ItemDB::JUNK);
    EXPECT_EQ(junk.front(), "arrow_shaft");
    EXPECT_EQ(junk.back(), "steel_bar");
    // -1 is the type an unknown item reports, so passing it straight on has to give an empty list.
    // ARMOUR_CAPE is a real kind without rows and gives the same.
    EXPECT_TRUE(ItemDB::ids_of_type(-1).empty());
    EXPECT_TRUE(ItemDB::ids_of_type(ItemDB::ARMOUR_CAPE).empty());
}

// Takes each id through item_type and hands the number to the three predicates, the path a caller
// with just an id would follow. not_an_item becomes -1 on the way, which all three must answer
// with false.
TEST(ItemDB, KindDecidesEquipEatAndHotbar) {
    const struct {
        const char* id;
        bool wearable, edible, hotbar;
    } cases[] = {
        {"bronze_sword", true, false, false}, {"wood_staff", true, false, false},
        {"steel_arrow", true, false, false},  {"steel_shield", true, false, false},
        {"gold_ring", true, false, false},    {"cooked_pike", false, true, true},
        {"carrot", false, true, true},        {"raw_pike", false, false, false},
        {"potato", false, false, false},      {"burnt_food", false, false, false},
        {"burnt_fish", false, false, false},  {"lantern_of_the_freed", false, false, true},
        {"knife", false, false, false},       {"coins", false, false, false},
        {"not_an_item", false, false, false},
    };
    for (const auto& c : cases) {
        // item_type is used here and not get_item, so the unknown id in the table does not write
        // an error line.
        const int type = ItemDB::item_type(c.id);
        EXPECT_EQ(ItemDB::is_wearable_type(type), c.wearable) << c.id;
        EXPECT_EQ(ItemDB::is_edible_type(type), c.edible) << c.id;
        EXPECT_EQ(ItemDB::is_hotbar_type(type), c.hotbar) << c.id;
    }
    // The two kinds no item uses are still wearable.
    EXPECT_TRUE(ItemDB::is_wearable_type(ItemDB::ARMOUR_HANDS));
    EXPECT_TRUE(ItemDB::is_wearable_type(ItemDB::ARMOUR_CAPE));
}

TEST(ItemDB, LanternOffersItsMasteriesInMenuOrder) {
    const ItemDefinition& lantern = ItemDB::get_item("lantern_of_the_freed");
    // An assertion that stops the test, because the lines below read through the pointer.
    ASSERT_NE(lantern.lamp, nullptr);
    EXPECT_EQ(lantern.lamp->xp, 2500);
    // The order matters as well as the content. calling and casting stand last here, while
    // MasteryDB::ALL_MASTERIES lists them ahead of swordplay.
    EXPECT_EQ(std::vector<std::string_view>(lantern.lamp->masteries.begin(), lantern.lamp->masteries.end()),
              (std::vector<std::string_view>{"swordplay", "axemastery", "hammersmith", "bowmanship",
                                             "crossbowmanship", "throwing", "calling", "casting"}));
    EXPECT_FALSE(lantern.examine.empty());
}

// The texts have no line break after the last line, so n lines hold n - 1 breaks. Adding a
// trailing one would raise the count and fail.
TEST(ItemDB, ReadableItemsCarryTheirLines) {
    const ItemDefinition& ledger = ItemDB::get_item("wardens_ledger");
    EXPECT_EQ(std::count(ledger.read_text.begin(), ledger.read_text.end(), '\n'), 5);  // six lines
    EXPECT_FALSE(ledger.examine.empty());
    const ItemDefinition& orders = ItemDB::get_item("vorlune_parchment");
    EXPECT_EQ(orders.name, "Torn Orders");
    EXPECT_EQ(std::count(orders.read_text.begin(), orders.read_text.end(), '\n'), 2);  // three lines
    EXPECT_TRUE(orders.examine.empty());
}

// These readers answer a miss with a default and stay quiet, unlike get_item and is_stackable. The
// name falls back to the id itself, so an unknown item still has something to show.
TEST(ItemDB, SilentReadersDefaultWithoutLogging) {
    LogCapture logs;
    EXPECT_EQ(ItemDB::item_name("cooked_mackerel"), "Mackerel");
    EXPECT_EQ(ItemDB::item_name("mystery_box"), "mystery_box");
    EXPECT_EQ(ItemDB::item_type("mystery_box"), -1);
    EXPECT_TRUE(ItemDB::find("mystery_box").empty());
    EXPECT_FALSE(ItemDB::exists("mystery_box"));
    EXPECT_TRUE(ItemDB::exists("knife"));
    // Checked last so that it covers the six calls above at once.
    EXPECT_EQ(logs.size(), 0u);
}

// The id has to match a catalogue row exactly before it is put into a path. "bronze_sword/../x"
// starts with a real id and "BRONZE_SWORD" differs by case alone, and both give an empty path.
TEST(ItemDB, IconPathOnlyForCatalogueIds) {
    EXPECT_EQ(ItemDB::icon_path("bronze_sword"), "assets/items/bronze_sword.png");
    // Server-sent text must never become a path.
    for (const char* id : {"", "../../etc/passwd", "bronze_sword/../x", "/abs", "BRONZE_SWORD", "nope"}) {
        EXPECT_EQ(ItemDB::icon_path(id), "") << id;
    }
    // The guard must not turn away real items either, so the whole table is run through it.
    for (const ItemDefinition& row : ItemDB::ITEMS) {
        EXPECT_EQ(ItemDB::icon_path(row.id), "assets/items/" + std::string(row.id) + ".png");
    }
}
