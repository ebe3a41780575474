// PlayerData: a new character's state, levels through XP, the inventory and bank rules with
// their all-or-nothing guarantee, and the forms the record travels in.
#include "shared/classes/player_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/classes/trade_session.h"
#include "shared/mastery_db.h"
#include "support/log_capture.h"

namespace {

// "coins" and "bronze_arrow" stack; "bronze_sword" and "bronze_helm" take a slot per piece.
constexpr const char* STACKABLE = "coins";
// Each piece of this item needs its own inventory slot, whereas in the bank one row may hold
// several.
constexpr const char* SINGLE = "bronze_sword";
// The largest quantity or XP amount a record can hold. Tests near it check that sums stop or are
// refused instead of wrapping to a negative number.
constexpr int64_t TOP = std::numeric_limits<int64_t>::max();

// Lists keys in the order the dictionary yields them, so comparisons with it check the order of
// the wire form as well as its contents.
std::vector<String> keys_of(const Dictionary& d) {
    std::vector<String> out;
    for (const auto& [k, v] : d) out.push_back(k.as_string());
    return out;
}

// Every slot as "id:quantity", or "-" when empty: a compact picture of the inventory.
std::vector<String> picture(const PlayerData& p) {
    // Tests compare the picture taken before and after a refused call to show that not a single
    // slot changed.
    std::vector<String> out;
    for (const auto& s : p.inventory) out.push_back(s ? s->item_id + ":" + std::to_string(s->quantity) : "-");
    return out;
}

// Fills from slot 0 upward and leaves the last slots free: with free_slots 2, slots 0 to 24 get a
// helm and 25 and 26 are left alone. It overwrites what was there and writes to the slots
// directly, so is_dirty stays as it was.
void fill_all_but(PlayerData& p, int free_slots) {
    for (int i = 0; i < 27 - free_slots; ++i) p.inventory[static_cast<size_t>(i)] = ItemStack("bronze_helm");
}

}  // namespace

TEST(PlayerData, NewCharacter) {
    const PlayerData p;
    EXPECT_EQ(p.zone, "town");
    EXPECT_EQ(p.tile, Vector2i(55, 48));
    EXPECT_EQ(p.appearance, "male/skin1/cloth1");
    EXPECT_EQ(p.hp_current, 10);
    EXPECT_EQ(p.wp_max, 10);
    EXPECT_EQ(p.last_damaged_msec, -100000);
    EXPECT_EQ(p.last_attack_tick, -4);
    EXPECT_EQ(p.last_melee_target, -1);
    EXPECT_EQ(p.bounty_last_used_day, -1);
    EXPECT_EQ(p.echo_slots_available, 1);
    EXPECT_EQ(p.echo_slots_equipped, (std::vector<String>{"", ""}));
    EXPECT_EQ(p.ammo_quantity, 0);
    EXPECT_FALSE(p.is_dirty);

    EXPECT_EQ(keys_of(p.skills), (std::vector<String>{"hitpoints", "melee", "archery", "will"}));
    // 1154 XP corresponds to level 10 and 83 XP to level 2, the levels checked further down.
    EXPECT_EQ(p.skills.get_int("hitpoints"), 1154);
    EXPECT_EQ(p.skills.get_int("will"), 83);
    // The loop below walks ALL_MASTERIES in step with the dictionary, so the sizes must agree
    // first.
    ASSERT_EQ(p.mastery_xp.size(), MasteryDB::ALL_MASTERIES.size());
    size_t i = 0;
    for (const auto& [k, v] : p.mastery_xp) {
        EXPECT_EQ(k.as_string(), MasteryDB::ALL_MASTERIES[i++]);
        EXPECT_EQ(v, Variant(0));
    }

    // Melee, archery and Will at 2 each plus hitpoints at 10 make 16, and 16 / 4 is 4. The highest
    // combat level next to it is 2, so hitpoints does not count there.
    EXPECT_EQ(p.get_combat_level(), 4);
    EXPECT_EQ(p.get_highest_combat_level(), 2);
    EXPECT_EQ(p.get_will_level(), 2);
    EXPECT_EQ(p.get_skill_level("hitpoints"), 10);
    EXPECT_EQ(p.get_mastery_level("casting"), 1);
    EXPECT_EQ(p.get_mastery_rank("mining"), "Apprentice");
    EXPECT_EQ(p.get_guild_level("thieves"), 2);
    EXPECT_EQ(p.inventory.size(), 27u);
    EXPECT_EQ(p.get_free_slot(), 0);
    EXPECT_TRUE(p.bank.empty());
}

TEST(PlayerData, WireFormsOfANewCharacter) {
    const PlayerData p;
    const Array inv = p.serialize_inventory();
    ASSERT_EQ(inv.size(), 27u);
    // Empty inventory slots travel as nil, while empty equipment slots travel as empty strings
    // under their names. A receiver has to test for each form separately.
    for (const Variant& e : inv) EXPECT_TRUE(e.is_nil());

    const Dictionary eq = p.serialize_equipment();
    EXPECT_EQ(keys_of(eq), (std::vector<String>{"head", "body", "legs", "hands", "feet", "cape", "neck",
                                                "ring", "weapon", "shield", "ammo"}));
    for (const auto& [k, v] : eq) EXPECT_EQ(v, Variant("")) << k.as_string();

    const Dictionary levels = p.serialize_mastery_levels();
    ASSERT_EQ(levels.size(), 32u);
    size_t i = 0;
    for (const auto& [k, v] : levels) {
        EXPECT_EQ(k.as_string(), MasteryDB::ALL_MASTERIES[i++]);
        EXPECT_EQ(v, Variant(1));
    }

    const Dictionary combat = p.combat_xp();
    // Hitpoints is a skill in the record but is left out of this form.
    EXPECT_EQ(keys_of(combat), (std::vector<String>{"melee", "archery", "will"}));
    EXPECT_EQ(combat.get_int("archery"), 83);
    EXPECT_TRUE(p.serialize_bank().empty());
}

TEST(PlayerData, WireFormsCarryEverySlotAndRow) {
    PlayerData p;
    p.inventory[0] = ItemStack(STACKABLE, 5'000'000'000LL);
    // Slots 0 and 26 are the two ends of the inventory, where an index that is off by one would
    // show.
    p.inventory[26] = ItemStack(SINGLE);
    p.equipment["weapon"] = SINGLE;
    p.equipment["ammo"] = "bronze_arrow";
    p.bank = {ItemStack("bronze_arrow", 40), ItemStack(SINGLE, 3)};

    const Array inv = p.serialize_inventory();
    ASSERT_EQ(inv.size(), 27u);
    const Dictionary& first = inv[0].as_dict();
    EXPECT_EQ(keys_of(first), (std::vector<String>{"slot", "item_id", "quantity"}));
    // The fallback of -1 keeps a missing "slot" key from passing as slot 0.
    EXPECT_EQ(first.get_int("slot", -1), 0);
    EXPECT_EQ(first.get_string("item_id"), STACKABLE);
    EXPECT_EQ(first.get_int("quantity"), 5'000'000'000LL);
    const Dictionary& last = inv[26].as_dict();
    EXPECT_EQ(last.get_int("slot", -1), 26);
    EXPECT_EQ(last.get_string("item_id"), SINGLE);
    EXPECT_EQ(last.get_int("quantity"), 1);
    for (size_t i = 1; i < 26; ++i) EXPECT_TRUE(inv[i].is_nil()) << i;

    Dictionary eq = p.serialize_equipment();
    EXPECT_EQ(eq.get_string("weapon"), SINGLE);
    EXPECT_EQ(eq.get_string("ammo"), "bronze_arrow");
    EXPECT_EQ(eq.size(), 11u);
    eq["weapon"] = "";  // a copy: the record keeps its own
    EXPECT_EQ(p.equipment.get_string("weapon"), SINGLE);

    const Array bank = p.serialize_bank();
    ASSERT_EQ(bank.size(), 2u);
    std::vector<ItemStack> back;
    for (const Variant& row : bank) {
        // Bank rows carry no slot number, so their place in the array is the only record of their
        // order.
        EXPECT_EQ(keys_of(row.as_dict()), (std::vector<String>{"item_id", "quantity"}));
        // A refused row becomes a blank stack, which then fails the comparison with the bank
        // rather than dereferencing an empty optional.
        back.push_back(ItemStack::from_dict(row.as_dict()).value_or(ItemStack()));
    }
    EXPECT_EQ(back, p.bank);
}

TEST(PlayerData, InventoryFormStaysAtFullLengthWhateverTheListHolds) {
    PlayerData p;
    // The inventory list can be resized from outside. The wire form still sends 27 entries and
    // fills those beyond the list with nil.
    p.inventory.resize(3);
    p.inventory[2] = ItemStack(SINGLE);
    const Array inv = p.serialize_inventory();
    ASSERT_EQ(inv.size(), 27u);
    EXPECT_EQ(inv[2].as_dict().get_int("slot", -1), 2);
    EXPECT_TRUE(inv[26].is_nil());
}

TEST(PlayerData, XpRaisesLevelsThroughTheRecord) {
    PlayerData p;
    // Fractions are cut off, not rounded: 12.9 adds 12, and 83 + 12 is 95.
    p.add_xp("melee", 12.9);
    EXPECT_EQ(p.skills.get_int("melee"), 95);
    EXPECT_TRUE(p.is_dirty);

    p.add_xp("melee", 174 - 95);  // level 3 starts at 174
    EXPECT_EQ(p.get_skill_level("melee"), 3);
    // Added to the 83 XP already there, this passes the amount needed for level 99.
    p.add_xp("will", 13'034'431.0);
    EXPECT_EQ(p.get_will_level(), 99);
    EXPECT_EQ(p.get_highest_combat_level(), 99);
    // Integer division: 114 / 4 gives 28.
    EXPECT_EQ(p.get_combat_level(), (3 + 2 + 99 + 10) / 4);

    p.add_mastery_xp("calling", 514'928.0);  // level 40
    EXPECT_EQ(p.get_mastery_level("calling"), 40);
    EXPECT_EQ(p.get_mastery_rank("calling"), "Guildmaster");
    EXPECT_EQ(p.get_mastery_skill_level("calling"), 99);
    // The expected 50 agrees with the sum of the levels scaled to 99, as in the melee check below
    // but with two masteries of 40 each: 41 * 99 / 80 is 50.7, cut to 50.
    EXPECT_EQ(p.mastery_combat_level("will"), 50);  // [40, 1]
    EXPECT_EQ(p.get_guild_level("order_wisp"), 50);
    EXPECT_EQ(p.serialize_mastery_levels().get_int("calling"), 40);

    p.add_mastery_xp("swordplay", 30'143.0);  // level 20
    EXPECT_EQ(p.get_mastery_skill_level("swordplay"), 50);
    // Three masteries with a top level of 40 each give the divisor 120, so 22 * 99 / 120 is 18
    // after the fraction is cut.
    EXPECT_EQ(p.mastery_combat_level("melee"), (20 + 1 + 1) * 99 / 120);
}

// A name that is valid in one table can be unknown in another: "melee" is a skill but no mastery,
// "hitpoints" a skill but no combat skill, and "mining" a mastery but no combat skill.
TEST(PlayerData, UnknownNamesLogAndGiveLevelOne) {
    PlayerData p;
    LogCapture logs;
    EXPECT_EQ(p.get_skill_level("cooking"), 1);
    EXPECT_EQ(p.get_mastery_level("melee"), 1);
    EXPECT_EQ(p.get_mastery_rank("juggling"), "Apprentice");
    EXPECT_EQ(p.get_combat_skill_level("hitpoints"), 1);
    EXPECT_EQ(p.mastery_combat_level("mining"), 1);
    EXPECT_EQ(p.get_guild_level("bakers"), 1);
    p.add_xp("cooking", 50);
    p.add_mastery_xp("juggling", 50);
    // A refused name must not create an entry. Otherwise a typing error would end up in the stored
    // record as a new skill.
    EXPECT_FALSE(p.is_dirty);
    EXPECT_FALSE(p.skills.has("cooking"));
    EXPECT_FALSE(p.mastery_xp.has("juggling"));
    // Eight calls give eight lines in call order, so no call logs twice through a helper.
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "[PlayerData] Unknown skill: cooking",
                                "[PlayerData] Unknown mastery: melee",
                                "[PlayerData] Unknown mastery: juggling",
                                "[PlayerData] Unknown combat skill: hitpoints",
                                "[PlayerData] Unknown combat skill: mining",
                                "[PlayerData] Unknown guild: bakers",
                                "[PlayerData] Unknown skill: cooking",
                                "[PlayerData] Unknown mastery: juggling",
                            }));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 8u);
}

TEST(PlayerData, OddXpAmountsAreClampedNeverUndefined) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double amount;
        int64_t start;
        int64_t expected;
    };
    // The amount loses its fraction first, so -10.5 takes 10 away and 83 becomes 73. Casting a
    // double beyond the 64-bit range is undefined in C++, which is why 9.3e18, just above the
    // limit of about 9.22e18, has to be clamped instead. Sums that would pass either end stop
    // there.
    const Case cases[] = {
        {0.99, 83, 83},
        {-0.99, 83, 83},
        {-10.5, 83, 73},
        {1e30, 83, TOP},
        {inf, 83, TOP},
        {5.0, TOP - 2, TOP},
        {-inf, 0, std::numeric_limits<int64_t>::min()},
        {-5.0, std::numeric_limits<int64_t>::min() + 1, std::numeric_limits<int64_t>::min()},
        {9.3e18, 0, TOP},
    };
    for (const Case& c : cases) {
        PlayerData p;
        p.skills["archery"] = c.start;
        p.add_xp("archery", c.amount);
        EXPECT_EQ(p.skills.get_int("archery"), c.expected) << c.amount;
        p.mastery_xp["fishing"] = c.start;
        p.add_mastery_xp("fishing", c.amount);
        EXPECT_EQ(p.mastery_xp.get_int("fishing"), c.expected) << c.amount;
    }

    PlayerData p;
    LogCapture logs;
    // NaN compares false with everything, so clamping cannot catch it. It is refused with a log
    // line and the XP stays as it was; both signs are tried.
    p.add_xp("archery", std::nan(""));
    p.add_mastery_xp("fishing", -std::nan(""));
    EXPECT_EQ(p.skills.get_int("archery"), 83);
    EXPECT_EQ(p.mastery_xp.get_int("fishing"), 0);
    EXPECT_EQ(logs.count_containing("not a number"), 2u);
}

TEST(PlayerData, EchoCountsOnlyInAvailableSlots) {
    PlayerData p;
    p.echo_slots_equipped = {"ironclad", "grit"};
    struct Case {
        int available;
        bool first;
        bool second;
    };
    // Only the first echo_slots_available entries count. Five is more than the two entries in the
    // list and acts like two, and a negative number acts like zero.
    const Case cases[] = {
        {1, true, false}, {2, true, true}, {5, true, true}, {0, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        p.echo_slots_available = c.available;
        EXPECT_EQ(p.has_echo_equipped("ironclad"), c.first) << c.available;
        EXPECT_EQ(p.has_echo_equipped("grit"), c.second) << c.available;
        EXPECT_FALSE(p.has_echo_equipped("bounty"));
    }
}

TEST(PlayerData, EquipmentBonusSumsWornItems) {
    PlayerData p;
    p.equipment["weapon"] = SINGLE;          // attack 4, strength 3
    p.equipment["ammo"] = "bronze_arrow";    // strength 7
    p.equipment["body"] = "iron_platebody";  // defence 18
    // The sword gives 3 and the arrows in the ammo slot give 7, which makes 10.
    EXPECT_EQ(p.get_equipment_bonus("strength_bonus"), 10);
    EXPECT_EQ(p.get_equipment_bonus("attack_bonus"), 4);
    EXPECT_EQ(p.get_equipment_bonus("defence_bonus"), 18);
    EXPECT_EQ(p.get_equipment_bonus("magic_bonus"), 0);
    EXPECT_EQ(p.get_equipment_bonus("no_such_stat"), 0);

    LogCapture logs;
    // An unknown worn item is logged and adds nothing, so the total of the other items stands.
    p.equipment["ring"] = "ring_of_nowhere";
    EXPECT_EQ(p.get_equipment_bonus("strength_bonus"), 10);
    EXPECT_TRUE(logs.has("[ItemDB] Unknown item_id: ring_of_nowhere"));
}

// ---- Inventory --------------------------------------------------------------------------------

TEST(PlayerData, NonStackablePiecesEachTakeTheLowestFreeSlot) {
    PlayerData p;
    // Slot 1 is occupied, so the three swords go to slots 0, 2 and 3.
    p.inventory[1] = ItemStack("bronze_helm");
    ASSERT_TRUE(p.add_to_inventory(SINGLE, 3));
    EXPECT_TRUE(p.is_dirty);
    const auto pic = picture(p);
    EXPECT_EQ(
        (std::vector<String>{pic[0], pic[1], pic[2], pic[3], pic[4]}),
        (std::vector<String>{"bronze_sword:1", "bronze_helm:1", "bronze_sword:1", "bronze_sword:1", "-"}));
    EXPECT_EQ(p.count_item(SINGLE), 3);
    EXPECT_EQ(p.get_free_slot(), 4);
}

TEST(PlayerData, StackableJoinsItsStackEvenWhenFull) {
    PlayerData p;
    ASSERT_TRUE(p.add_to_inventory(STACKABLE, 10));
    fill_all_but(p, 0);
    // The helms have just overwritten the first coins, so slot 20 now holds the one stack that a
    // deposit can join.
    p.inventory[20] = ItemStack(STACKABLE, 10);
    p.inventory[0] = ItemStack("bronze_helm");
    ASSERT_EQ(p.get_free_slot(), -1);

    // Joining a stack needs no free slot, so a full inventory still accepts coins, and 10 +
    // 1,000,000 ends up in slot 20.
    EXPECT_TRUE(p.has_space_for(STACKABLE, 1'000'000));
    EXPECT_TRUE(p.add_to_inventory(STACKABLE, 1'000'000));
    EXPECT_EQ(p.inventory[20]->quantity, 1'000'010);

    const auto before = picture(p);
    // Cleared by hand, because the successful add above set it and the refused calls below must
    // leave it alone.
    p.is_dirty = false;
    EXPECT_FALSE(p.has_space_for(SINGLE, 1));
    EXPECT_FALSE(p.add_to_inventory(SINGLE, 1));
    EXPECT_FALSE(p.add_to_inventory("bronze_arrow", 5));  // stackable, but no stack and no slot
    EXPECT_EQ(picture(p), before);
    EXPECT_FALSE(p.is_dirty);
}

TEST(PlayerData, NoPartialAdd) {
    PlayerData p;
    fill_all_but(p, 2);
    const auto before = picture(p);
    // Three swords do not fit into two free slots. The whole request is turned down rather than
    // placing two, and has_space_for gives the same answer as the add.
    EXPECT_FALSE(p.has_space_for(SINGLE, 3));
    EXPECT_FALSE(p.add_to_inventory(SINGLE, 3));
    EXPECT_EQ(picture(p), before);
    EXPECT_FALSE(p.is_dirty);
    EXPECT_TRUE(p.add_to_inventory(SINGLE, 2));
    EXPECT_EQ(p.get_free_slot(), -1);
}

TEST(PlayerData, StackSumsCannotOverflow) {
    PlayerData p;
    p.inventory[3] = ItemStack(STACKABLE, TOP - 1);
    // TOP - 1 plus 2 would pass the 64-bit limit, so the add is refused and the stack keeps its
    // quantity. One more coin reaches TOP exactly and is accepted.
    EXPECT_FALSE(p.has_space_for(STACKABLE, 2));
    EXPECT_FALSE(p.add_to_inventory(STACKABLE, 2));
    EXPECT_EQ(p.inventory[3]->quantity, TOP - 1);
    EXPECT_TRUE(p.add_to_inventory(STACKABLE, 1));
    EXPECT_EQ(p.inventory[3]->quantity, TOP);

    p.inventory[4] = ItemStack(STACKABLE, 50);  // written directly by the server
    // The two stacks together exceed TOP, so the count stops at TOP instead of wrapping. A
    // wrapped, negative count would make the removal below fail.
    EXPECT_EQ(p.count_item(STACKABLE), TOP);
    EXPECT_TRUE(p.remove_item(STACKABLE, TOP));
}

TEST(PlayerData, RemoveByItemWalksSlotsUpward) {
    PlayerData p;
    p.inventory[4] = ItemStack("bronze_arrow", 2);
    p.inventory[9] = ItemStack("bronze_arrow", 10);
    p.inventory[6] = ItemStack(SINGLE);
    // Slot 4 gives its 2 arrows and becomes empty, then slot 9 gives the remaining 3 and keeps 7.
    EXPECT_TRUE(p.remove_item("bronze_arrow", 5));
    EXPECT_FALSE(p.inventory[4].has_value());
    EXPECT_EQ(p.inventory[9]->quantity, 7);
    EXPECT_TRUE(p.is_dirty);

    p.is_dirty = false;
    const auto before = picture(p);
    // Only 7 arrows are left, so asking for 8 is refused before any slot is changed.
    EXPECT_FALSE(p.remove_item("bronze_arrow", 8));
    EXPECT_FALSE(p.remove_item("bronze_helm", 1));
    EXPECT_EQ(picture(p), before);
    EXPECT_FALSE(p.is_dirty);
    EXPECT_TRUE(p.remove_item("bronze_arrow", 7));
    EXPECT_FALSE(p.has_item("bronze_arrow"));
    EXPECT_TRUE(p.has_item(SINGLE));
}

TEST(PlayerData, RemoveFromOneSlot) {
    struct Case {
        int slot;
        int64_t quantity;
        bool ok;
        String after;  // slot 5 afterwards
    };
    const Case cases[] = {
        {5, 3, true, "-"},          // exactly the stack empties it
        {5, 2, true, "coins:1"},    // part of it
        {5, 4, false, "coins:3"},   // more than it holds
        {6, 1, false, "coins:3"},   // empty slot
        {-1, 1, false, "coins:3"},  // outside 0-26
        {27, 1, false, "coins:3"},
    };
    for (const Case& c : cases) {
        // A new record per case, so slot 5 starts with 3 coins and the dirty flag starts as false.
        PlayerData p;
        p.inventory[5] = ItemStack(STACKABLE, 3);
        EXPECT_EQ(p.remove_from_inventory_slot(c.slot, c.quantity), c.ok) << c.slot << " " << c.quantity;
        EXPECT_EQ(picture(p)[5], c.after) << c.slot << " " << c.quantity;
        EXPECT_EQ(p.is_dirty, c.ok);
    }
}

TEST(PlayerData, QuantitiesBelowOneAreRefusedEverywhere) {
    // The smallest 64-bit value is included because it has no positive counterpart: negating it
    // would overflow.
    for (const int64_t q : {int64_t{0}, int64_t{-1}, int64_t{-50}, std::numeric_limits<int64_t>::min()}) {
        PlayerData p;
        p.inventory[0] = ItemStack(STACKABLE, 10);
        p.inventory[1] = ItemStack(SINGLE);
        p.bank = {ItemStack(STACKABLE, 10), ItemStack(SINGLE, 2)};
        const auto inv_before = picture(p);
        const auto bank_before = p.bank;

        LogCapture logs;
        EXPECT_FALSE(p.has_space_for(SINGLE, q)) << q;
        EXPECT_FALSE(p.has_space_for(STACKABLE, q)) << q;
        EXPECT_FALSE(p.add_to_inventory(STACKABLE, q)) << q;
        EXPECT_FALSE(p.add_to_inventory(SINGLE, q)) << q;
        EXPECT_FALSE(p.remove_from_inventory_slot(0, q)) << q;
        EXPECT_FALSE(p.remove_item(STACKABLE, q)) << q;
        EXPECT_FALSE(p.remove_from_bank(STACKABLE, q)) << q;
        EXPECT_FALSE(p.remove_from_bank(SINGLE, q)) << q;
        // The deposit's outcome is judged by the unchanged bank, the clean dirty flag and the log
        // line, and not by a return value.
        p.add_to_bank(STACKABLE, q);
        p.add_to_bank(SINGLE, q);

        EXPECT_EQ(picture(p), inv_before) << q;
        EXPECT_EQ(p.bank, bank_before) << q;
        EXPECT_FALSE(p.is_dirty) << q;
        // Ten calls give ten refusals, so each entry point checks the quantity itself and logs
        // once.
        EXPECT_EQ(logs.count_containing("[PlayerData] Refused quantity"), 10u) << q;
    }
    LogCapture logs;
    PlayerData p;
    EXPECT_FALSE(p.add_to_inventory(STACKABLE, 0));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[PlayerData] Refused quantity 0 of coins"));
}

TEST(PlayerData, UnknownItemsAreAddedAsSinglePieces) {
    PlayerData p;
    LogCapture logs;
    EXPECT_TRUE(p.add_to_inventory("mystery_box", 2));
    EXPECT_EQ(picture(p)[0], "mystery_box:1");
    EXPECT_EQ(picture(p)[1], "mystery_box:1");
    // One line for two pieces: the catalogue is asked once per call, not once per piece.
    EXPECT_EQ(logs.count_containing("[ItemDB] Unknown item_id: mystery_box"), 1u);
}

// ---- Bank -------------------------------------------------------------------------------------

TEST(PlayerData, BankDepositJoinsStackablesAndAppendsTheRest) {
    PlayerData p;
    p.add_to_bank(STACKABLE, 5);
    p.add_to_bank(SINGLE, 1);
    p.add_to_bank(STACKABLE, 7);
    p.add_to_bank(SINGLE, 3);
    EXPECT_TRUE(p.is_dirty);
    // The coins merge into one row of 5 + 7 = 12. The two sword deposits stay apart, each as a row
    // with its own quantity.
    EXPECT_EQ(p.bank,
              (std::vector<ItemStack>{ItemStack(STACKABLE, 12), ItemStack(SINGLE, 1), ItemStack(SINGLE, 3)}));

    p.bank[0].quantity = TOP - 1;
    p.is_dirty = false;
    LogCapture logs;
    // The deposit would overflow the row. It is refused whole and logged, and no second coin row
    // is opened for the excess.
    p.add_to_bank(STACKABLE, 2);
    EXPECT_EQ(p.bank[0].quantity, TOP - 1);
    EXPECT_EQ(p.bank.size(), 3u);
    EXPECT_FALSE(p.is_dirty);
    EXPECT_TRUE(logs.has("[PlayerData] Bank row of coins is full"));
}

TEST(PlayerData, BankWithdrawalComparesOnlyTheFirstRow) {
    PlayerData p;
    p.bank = {ItemStack(SINGLE, 1), ItemStack("bronze_arrow", 9), ItemStack(SINGLE, 3)};
    // The bank holds four swords in all, but the first sword row holds one, and later rows are not
    // added to it.
    EXPECT_FALSE(p.remove_from_bank(SINGLE, 2));
    EXPECT_FALSE(p.remove_from_bank("bronze_helm", 1));
    EXPECT_FALSE(p.is_dirty);
    EXPECT_EQ(p.bank.size(), 3u);

    EXPECT_TRUE(p.remove_from_bank(SINGLE, 1));  // empties the first row, order kept
    EXPECT_EQ(p.bank, (std::vector<ItemStack>{ItemStack("bronze_arrow", 9), ItemStack(SINGLE, 3)}));
    // With the old first row gone, the row of 3 is now the first match, and taking 2 leaves 1.
    EXPECT_TRUE(p.remove_from_bank(SINGLE, 2));
    EXPECT_EQ(p.bank[1], ItemStack(SINGLE, 1));
    EXPECT_TRUE(p.is_dirty);
}

TEST(PlayerData, SlotsRowsAndOffersNeverShareAStack) {
    PlayerData p;
    ASSERT_TRUE(p.add_to_inventory(STACKABLE, 100));
    // Bank row and trade offer are copies of the stack, so the same 100 coins now exist as three
    // separate values.
    p.bank.push_back(*p.inventory[0]);
    auto trade = TradeSession::create(1, 2);
    ASSERT_TRUE(trade.has_value());
    ASSERT_TRUE(trade->set_offer(1, {*p.inventory[0]}));

    ASSERT_TRUE(p.remove_item(STACKABLE, 60));
    p.add_to_bank(STACKABLE, 1);
    // Each place changes alone: the inventory falls to 40, the bank rises to 101, and the offer
    // still says 100.
    EXPECT_EQ(p.inventory[0]->quantity, 40);
    EXPECT_EQ(p.bank[0].quantity, 101);
    EXPECT_EQ(trade->offer_a()[0].quantity, 100);
}

TEST(PlayerData, BuffStatSumsActiveBuffs) {
    PlayerData p;
    EXPECT_DOUBLE_EQ(p.get_buff_stat("damage_reduction_pct"), 0.0);
    // The keys alone decide which buffs are active. The three values here differ in type, a
    // boolean, a map and a number, and each counts the same.
    p.active_buffs["stone_guard"] = true;
    p.active_buffs["unbreakable"] = Dictionary{{"since", 12}};
    p.active_buffs["warlords_might"] = 1;
    // Stone Guard gives 10 and Unbreakable 15. Warlord's Might has no such stat and adds nothing.
    EXPECT_DOUBLE_EQ(p.get_buff_stat("damage_reduction_pct"), 25.0);
    EXPECT_DOUBLE_EQ(p.get_buff_stat("melee_accuracy_pct"), 10.0);
    EXPECT_DOUBLE_EQ(p.get_buff_stat("block_chance_pct"), 0.0);

    LogCapture logs;
    // An id that BuffDB does not know is logged and adds zero, so the sum of the known buffs stays
    // at 25.
    p.active_buffs["faded_glory"] = true;
    EXPECT_DOUBLE_EQ(p.get_buff_stat("damage_reduction_pct"), 25.0);
    EXPECT_TRUE(logs.has("[BuffDB] Unknown buff_id: faded_glory"));
}
