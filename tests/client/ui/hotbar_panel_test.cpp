// The hit-point bar and its ghost over stepped time, and the consumable slots driven through
// their buttons over a small inventory.
#include "client/ui/hotbar_panel.h"

#include <gtest/gtest.h>

#include "client/ui/hotbar_slot.h"
#include "hud_fixture.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

namespace {

Dictionary stack(int slot, const char* item, int quantity) {
    return Dictionary{{"slot", slot}, {"item_id", item}, {"quantity", quantity}};
}

// 27 entries, empty but for the given ones.
Array inventory(std::initializer_list<Dictionary> stacks) {
    // Only the length and the empty entries of this first list count: `out` is rebuilt index by
    // index, taking a given stack where one names that index.
    Array list;
    for (int i = 0; i < 27; ++i) list.push_back(Dictionary());
    Array out;
    for (size_t i = 0; i < list.size(); ++i) {
        Variant v = list[i];
        // Stacks are matched by their slot, so the order they are given in doesn't matter. If two
        // name the same slot the later one wins, and a slot outside 0 to 26, or a missing one
        // (-1), lands nowhere.
        for (const Dictionary& s : stacks)
            if (s.get_int("slot", -1) == static_cast<int64_t>(i)) v = s;
        out.push_back(v);
    }
    return out;
}

class HotbarTest : public HudTest {
protected:
    HotbarPanel* make_hotbar() {
        HotbarPanel* bar = add(std::make_unique<HotbarPanel>());
        frame();
        return bar;
    }
};

TEST_F(HotbarTest, AHitDropsTheBarAtOnceWhileTheGhostHoldsThenFollows) {
    HotbarPanel* bar = make_hotbar();
    bar->update_hp(10, 10);
    bar->update_hp(6, 10);
    EXPECT_DOUBLE_EQ(bar->get_hp_bar()->get_value(), 6.0);
    EXPECT_EQ(bar->get_hp_label()->get_text(), "6/10");
    run_for(0.11);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), 10.0);
    run_for(0.2);  // 0.31 s: moving, and with an ease-in still nearer the start
    EXPECT_GT(bar->get_ghost()->get_value(), 8.0);
    EXPECT_LT(bar->get_ghost()->get_value(), 10.0);
    // By 0.48 s the hold and the slide are both over, so the ghost must have landed on 6 rather
    // than still be closing in on it.
    run_for(0.17);  // 0.48 s
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), 6.0);

    // A heal moves both at once.
    bar->update_hp(8, 10);
    EXPECT_DOUBLE_EQ(bar->get_hp_bar()->get_value(), 8.0);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), 8.0);
}

TEST_F(HotbarTest, ASecondHitRestartsTheGhostFromWhereItStands) {
    HotbarPanel* bar = make_hotbar();
    bar->update_hp(10, 10);
    bar->update_hp(6, 10);
    // 0.3 s is past the hold but before the end of the slide. The two asserts stop the test if the
    // ghost isn't between 6 and 10, since the rest compares against `mid`.
    run_for(0.3);
    const double mid = bar->get_ghost()->get_value();
    ASSERT_LT(mid, 10.0);
    ASSERT_GT(mid, 6.0);
    bar->update_hp(3, 10);
    run_for(0.11);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), mid) << "a fresh hold";
    // 0.11 + 0.37 = 0.48 s after the second hit, the same time a single hit takes to settle in the
    // first test.
    run_for(0.37);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), 3.0);
}

TEST_F(HotbarTest, AHealDuringTheGhostsSlideStopsIt) {
    HotbarPanel* bar = make_hotbar();
    bar->update_hp(10, 10);
    bar->update_hp(2, 10);
    run_for(0.2);
    bar->update_hp(9, 10);
    // Longer than a whole hold and slide, so a slide towards 2 that outlived the heal would have
    // pulled the ghost off 9 by now.
    run_for(0.5);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->get_value(), 9.0);
}

TEST_F(HotbarTest, AMaximumOfZeroShowsInTheLabelWhileTheBarsUseOne) {
    HotbarPanel* bar = make_hotbar();
    bar->update_hp(0, 0);
    EXPECT_EQ(bar->get_hp_label()->get_text(), "0/0");
    // With a maximum of 1 the ratio below is 0 / 1 = 0, where the raw values would give 0 / 0.
    EXPECT_DOUBLE_EQ(bar->get_hp_bar()->max_value, 1.0);
    EXPECT_DOUBLE_EQ(bar->get_ghost()->max_value, 1.0);
    EXPECT_DOUBLE_EQ(bar->get_hp_bar()->get_ratio(), 0.0);
}

TEST_F(HotbarTest, SlotsShowWhatIsHeld) {
    struct Case {
        const char* item;
        Array inv;
        const char* text;
        const char* tooltip;
        float alpha;
    };
    // Quantities add up over stacks (1 + 2 = 3), names are cut to five characters, and a count of
    // exactly 1 gets no ×n line. Alpha tells three states apart: 0.5 unassigned, 1 held, 0.35
    // assigned with none left.
    const Case cases[] = {
        {"", inventory({}), "+", "Tap to assign", 0.5f},
        {"bread", inventory({stack(4, "bread", 1), stack(9, "bread", 2)}), "Bread\n×3", "Bread (qty: 3)",
         1.0f},
        {"cooked_shrimp", inventory({stack(0, "cooked_shrimp", 1)}), "Cooke", "Cooked Shrimp (qty: 1)", 1.0f},
        {"cooked_shrimp", inventory({stack(3, "bread", 4)}), "Cooke\n×0", "Cooked Shrimp (none left)", 0.35f},
        // An entry without a quantity counts nothing; an unknown id is shown by the id.
        {"bread", inventory({Dictionary{{"slot", 2}, {"item_id", "bread"}}}), "Bread\n×0",
         "Bread (none left)", 0.35f},
        {"mystery_thing", inventory({stack(1, "mystery_thing", 2)}), "myste\n×2", "mystery_thing (qty: 2)",
         1.0f},
    };
    HotbarPanel* bar = make_hotbar();
    for (const Case& c : cases) {
        bar->refresh_inventory(c.inv);
        bar->set_slot(2, c.item);
        const HotbarSlot* slot = bar->get_slot_button(2);
        EXPECT_EQ(slot->get_text(), c.text) << c.item;
        EXPECT_EQ(slot->tooltip_text, c.tooltip) << c.item;
        EXPECT_FLOAT_EQ(slot->modulate.a, c.alpha) << c.item;
    }
}

TEST_F(HotbarTest, PressingUsesTheLowestSlotAndAsksForAnItemOnceNoneIsLeft) {
    HotbarPanel* bar = make_hotbar();
    std::vector<int> assigns;
    std::vector<std::tuple<int, String, int>> uses;
    bar->assign_slot_requested.connect([&](int s) { assigns.push_back(s); });
    bar->use_slot_requested.connect([&](int s, const String& id, int inv) { uses.emplace_back(s, id, inv); });

    // By index the bread sits at 2, 4 and 9 with quantities 0, 1 and 2, so the press must pass
    // over the empty stack and name 4.
    bar->refresh_inventory(inventory({stack(9, "bread", 2), stack(4, "bread", 1), stack(2, "bread", 0)}));
    click(bar->get_slot_button(0));
    EXPECT_EQ(assigns, std::vector<int>{0}) << "an empty slot asks for an item";

    bar->set_slot(0, "bread");
    click(bar->get_slot_button(0));
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], std::make_tuple(0, String("bread"), 4)) << "slot 2 holds none";

    bar->refresh_inventory(inventory({}));
    EXPECT_EQ(bar->get_slot_button(0)->get_text(), "Bread\n×0");
    click(bar->get_slot_button(0));
    EXPECT_EQ(assigns, (std::vector<int>{0, 0}));
    EXPECT_EQ(uses.size(), 1u);
}

TEST_F(HotbarTest, SlotsOutsideTheRowAreIgnored) {
    HotbarPanel* bar = make_hotbar();
    bar->set_slot(5, "bread");
    bar->set_slot(-1, "bread");
    // Every slot is checked, so an index pulled back into range, such as -1 taken as 0, would show
    // up.
    for (int i = 0; i < HotbarPanel::SLOT_COUNT; ++i) EXPECT_EQ(bar->get_slot_item(i), "") << i;
}

TEST_F(HotbarTest, AnyInventoryListIsReadSafely) {
    HotbarPanel* bar = make_hotbar();
    // Index 0 is null, 1 a number, 2 has fields of the wrong types, 3 holds 2^40 bread, and the
    // forty single loaves start at index 4.
    Array odd;
    odd.push_back(Variant());
    odd.push_back(42);
    odd.push_back(Dictionary{{"item_id", 7}, {"quantity", "lots"}});
    odd.push_back(Dictionary{{"item_id", "bread"}, {"quantity", int64_t(1) << 40}});
    for (int i = 0; i < 40; ++i) odd.push_back(stack(i, "bread", 1));
    bar->set_slot(1, "bread");
    bar->refresh_inventory(odd);
    // The huge stack counts once at most the largest 32-bit amount; entries past 27 are not read.
    EXPECT_EQ(bar->held_quantity("bread"), int64_t(INT32_MAX) + 23);
    // The answer is the position in the list: the entry at index 3 has no slot field, and the
    // later one that names slot 0 must not win.
    EXPECT_EQ(bar->first_inventory_slot("bread"), 3);
}

}  // namespace
