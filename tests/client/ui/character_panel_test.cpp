// The inventory and equipment window driven through its real slots, menus and buttons, with
// the item lists pushed in as the client would push them.
#include "client/ui/character_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/ui/inventory_slot.h"
#include "item_panel_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/texture_rect.h"

namespace {

// Pushes item lists and worn equipment into the panel, then clicks, presses and opens menus on its
// real slots and checks what it shows and emits. Each signal of the panel has a handler that
// appends to one Emitted record, so a test can check both the signal it expects and the silence of
// the others. Between steps the tests replace the whole list, since the panel redraws from the
// list it is given. A test clears the record by assigning an empty one.
struct Emitted {
    std::vector<std::pair<int, String>> actions;
    std::vector<std::pair<String, String>> windows;
    std::vector<String> unequips;
    std::vector<std::pair<int, String>> assigned;
    std::vector<int> sell_clicks;
    std::vector<std::pair<int, String>> shop_actions;
    int closes = 0;

    // Used to check that an action emitted nothing at all. A newly recorded signal has to be added
    // to this sum, or such checks would miss it.
    size_t total() const {
        return actions.size() + windows.size() + unequips.size() + assigned.size() + sell_clicks.size() +
               shop_actions.size() + static_cast<size_t>(closes);
    }
};

// Adds the panel to the scene tree, which then owns it, and connects every recorded signal before
// a test runs.
class CharacterPanelTest : public ItemPanelTest {
protected:
    CharacterPanelTest() {
        panel = add(std::make_unique<CharacterPanel>());
        panel->item_action_requested.connect(
            [this](int s, const String& a) { got.actions.emplace_back(s, a); });
        panel->craft_window_requested.connect(
            [this](const String& st, const String& g) { got.windows.emplace_back(st, g); });
        panel->unequip_requested.connect([this](const String& s) { got.unequips.push_back(s); });
        panel->hotbar_assigned.connect([this](int h, const String& i) { got.assigned.emplace_back(h, i); });
        panel->close_requested.connect([this] { ++got.closes; });
        // slot_left_clicked is recorded as a sell click because the tests below see it only in
        // sell mode.
        panel->slot_left_clicked.connect([this](int s) { got.sell_clicks.push_back(s); });
        panel->shop_action_requested.connect(
            [this](int s, const String& a) { got.shop_actions.emplace_back(s, a); });
    }

    InventorySlot* slot(int i) const { return panel->get_slot(i); }
    // Lays the window out at once, so that slots have their final rectangles before a test aims a
    // pointer at them.
    void open() {
        panel->open_to("inventory");
        Gui::flush_layouts();
    }
    // A closed menu gives an empty list, so comparing with the wanted entries also fails when the
    // menu did not open.
    std::vector<String> menu_texts() const {
        std::vector<String> out;
        PopupMenu* menu = panel->get_context_menu();
        if (!menu->is_open()) return out;
        for (int i = 0; i < menu->get_item_count(); ++i) out.push_back(menu->get_item_text(i));
        return out;
    }
    // Picks a menu entry by its text with a real press and release on its row. A failed assertion
    // here leaves only this helper and the test goes on, so callers check the recorded result
    // themselves.
    void choose(const String& text) {
        PopupMenu* menu = panel->get_context_menu();
        ASSERT_TRUE(menu->is_open());
        for (int i = 0; i < menu->get_item_count(); ++i) {
            if (menu->get_item_text(i) != text) continue;
            Gui::flush_layouts();
            const Rect2 r = menu->get_item_rect(i);
            // The row's rectangle is relative to the menu, so the menu's own position is added to
            // get a point in the window.
            const Vector2 p = menu->get_global_position() + r.position + r.size * 0.5;
            tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, true));
            tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, false));
            return;
        }
        FAIL() << "no menu entry " << text;
    }

    CharacterPanel* panel = nullptr;
    Emitted got;
};

}  // namespace

// ---- the grid from pushed lists ----

TEST_F(CharacterPanelTest, GridShowsEachListEntryAndLeavesTheRestEmpty) {
    // Only the sword gets an icon file. The other items take the path that shows text instead.
    write_icon("bronze_sword");
    Array list = inventory({stack("bronze_sword", 1), stack("coins", 250), Dictionary{{"item_id", "logs"}}});
    // Index 26 is the last of the 27 slots, so this checks the end of the grid.
    list[26] = stack("cooked_shrimp", 2);
    panel->apply_inventory(list);

    EXPECT_TRUE(slot(0)->get_icon()->is_visible());
    EXPECT_EQ(slot(0)->get_text(), "");
    EXPECT_EQ(slot(0)->tooltip_text, "Bronze Sword × 1");
    // A single item shows no number, though its tooltip still says × 1.
    EXPECT_FALSE(slot(0)->get_qty_label()->is_visible());
    // No icon file: the start of the name instead.
    EXPECT_FALSE(slot(1)->get_icon()->is_visible());
    EXPECT_EQ(slot(1)->get_text(), "Coins");
    EXPECT_TRUE(slot(1)->get_qty_label()->is_visible());
    EXPECT_EQ(slot(1)->get_qty_label()->get_text(), "250");
    // An entry without a quantity is one item and shows no number.
    EXPECT_EQ(slot(2)->tooltip_text, "Logs × 1");
    EXPECT_FALSE(slot(2)->get_qty_label()->is_visible());
    // The text in a slot is the first six characters of the name, so "Cooked Shrimp" becomes
    // "Cooked".
    EXPECT_EQ(slot(26)->get_text(), "Cooked");
    for (int i = 3; i < 26; ++i) {
        EXPECT_EQ(slot(i)->get_text(), "") << i;
        EXPECT_EQ(slot(i)->tooltip_text, "") << i;
    }

    // A shorter list empties what it no longer names; a longer one is cut at 27.
    Array shorter;
    // With 26 entries, index 26 is no longer named and the shrimp stored there must go.
    for (int i = 0; i < 26; ++i) shorter.push_back(stack("logs", 1));
    panel->apply_inventory(shorter);
    EXPECT_EQ(slot(25)->tooltip_text, "Logs × 1");
    EXPECT_EQ(slot(26)->tooltip_text, "");
    EXPECT_TRUE(panel->get_inventory_entry(26).is_nil());

    Array longer;
    // Quantities run from 1 to 40, so the sum shows exactly which entries were kept.
    for (int i = 0; i < 40; ++i) longer.push_back(stack("coins", i + 1));
    panel->apply_inventory(longer);
    EXPECT_EQ(panel->get_inventory().size(), 27u);
    // The sum of 1 to 27 is 378. Any entry kept beyond the cut would raise it.
    EXPECT_EQ(panel->count_item("coins"), 27 * 28 / 2);
}

// Odd entries fall into two groups. The first three have no usable id and count as empty slots.
// The rest have a string id that no item matches, or a bad quantity, and are shown as plain text
// with the quantity replaced or limited.
TEST_F(CharacterPanelTest, HostileEntriesShowAsEmptyOrAsPlainTextWithoutIcons) {
    LogCapture log;
    // A file at the path a raw id would reach must never be read.
    write_icon("../../escape");
    panel->apply_inventory(inventory({
        Variant(42),
        Dictionary{{"item_id", 7}},
        Dictionary{{"item_id", ""}, {"quantity", 3}},
        Dictionary{{"item_id", "../../escape"}, {"quantity", 2}},
        Dictionary{{"item_id", "[color=#ff0000]x"}, {"quantity", "many"}},
        Dictionary{{"item_id", "coins"}, {"quantity", int64_t(1) << 40}},
    }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slot(i)->tooltip_text, "") << i;
        EXPECT_TRUE(panel->get_inventory_entry(i).is_nil()) << i;
    }
    EXPECT_FALSE(slot(3)->get_icon()->is_visible());
    // An unknown item has no name, so the slot shows the first six characters of the id itself.
    EXPECT_EQ(slot(3)->get_text(), "../../");
    EXPECT_EQ(slot(3)->tooltip_text, "../../escape × 2");
    EXPECT_EQ(slot(4)->get_text(), "[color");
    // A quantity that is not a number counts as 1, and the colour tag stays visible as ordinary
    // text.
    EXPECT_EQ(slot(4)->tooltip_text, "[color=#ff0000]x × 1");
    // 1 shifted left by 40 does not fit in a 32-bit int. It is held at the largest value, where
    // plain truncation would give 0.
    EXPECT_EQ(slot(5)->get_qty_label()->get_text(), "2147483647");
    // Unknown items have no menu.
    open();
    right_click(slot(3));
    EXPECT_FALSE(panel->get_context_menu()->is_open());
}

// The answer "no icon" is remembered as well as a found icon, which spares a file lookup on each
// redraw. An icon added while the program runs therefore needs ItemIcons::clear_cache() before it
// appears.
TEST_F(CharacterPanelTest, IconFileIsLookedForOncePerItemId) {
    panel->apply_inventory(inventory({stack("knife", 1)}));
    EXPECT_FALSE(slot(0)->get_icon()->is_visible());
    EXPECT_EQ(slot(0)->get_text(), "Knife");

    // The file appears later: every slot keeps the first answer for that id.
    write_icon("knife");
    TextureCache::clear();
    // The knife moves to slot 1 to show that the answer is kept by item id and not by slot.
    panel->apply_inventory(inventory({Variant(), stack("knife", 1)}));
    EXPECT_FALSE(slot(1)->get_icon()->is_visible());

    ItemIcons::clear_cache();
    panel->apply_inventory(inventory({stack("knife", 1)}));
    EXPECT_TRUE(slot(0)->get_icon()->is_visible());
    EXPECT_EQ(slot(0)->get_text(), "");
}

// ---- left clicks ----

TEST_F(CharacterPanelTest, LeftClickActsByItemKindAndSellMode) {
    // One row for each kind of item with sell mode off and on. Food is eaten in both modes.
    // Equipment and plain items act normally with sell mode off and become a sell click with it
    // on. The action, sell click and use source columns exclude each other.
    struct Case {
        const char* item;
        bool sell;
        const char* action;  // item_action_requested, or "" for none
        bool sell_click;
        bool use_source;
    };
    const Case cases[] = {
        {"cooked_shrimp", false, "eat", false, false},
        {"cooked_shrimp", true, "eat", false, false},
        {"bronze_sword", false, "equip", false, false},
        {"bronze_sword", true, "", true, false},
        {"logs", false, "", false, true},
        {"logs", true, "", true, false},
    };
    for (const Case& c : cases) {
        got = {};
        panel->set_sell_mode(c.sell);
        // The item sits in slot 1 so that a wrong index, such as a default 0, would be noticed.
        panel->apply_inventory(inventory({Variant(), stack(c.item, 1)}));
        open();
        click(slot(1));
        SCOPED_TRACE(std::string(c.item) + (c.sell ? " selling" : ""));
        // Tests the first character, so an empty string means that no action is expected.
        if (*c.action) {
            ASSERT_EQ(got.actions.size(), 1u);
            EXPECT_EQ(got.actions[0], std::make_pair(1, String(c.action)));
        } else {
            EXPECT_TRUE(got.actions.empty());
        }
        EXPECT_EQ(got.sell_clicks, c.sell_click ? std::vector<int>{1} : std::vector<int>{});
        // The use source is the index of the slot waiting for a target, or -1 when there is none.
        EXPECT_EQ(panel->get_use_source(), c.use_source ? 1 : -1);
        EXPECT_EQ(slot(1)->is_selected(), c.use_source);
        // A click on an empty slot does nothing.
        click(slot(0));
        panel->set_sell_mode(false);
        // Emptying the grid also drops a use source left by this round, so the next row starts
        // without one.
        panel->apply_inventory(inventory({}));
    }
}

// Goes through each way out of use mode in turn. Every part starts by choosing the logs in slot 0
// again, which works only if the part before it really ended the mode.
TEST_F(CharacterPanelTest, UseSourceIsClearedBySecondClickEmptySlotSellModeOrEmptying) {
    panel->apply_inventory(inventory({stack("logs", 1), stack("coins", 5)}));
    open();
    click(slot(0));
    ASSERT_EQ(panel->get_use_source(), 0);
    click(slot(0));
    EXPECT_EQ(panel->get_use_source(), -1);
    EXPECT_FALSE(slot(0)->is_selected());

    click(slot(0));
    click(slot(5));  // empty
    EXPECT_EQ(panel->get_use_source(), -1);

    click(slot(0));
    // The second item has been tried as a target, so the mode ends even though the pair makes
    // nothing.
    click(slot(1));  // no window for logs on coins
    EXPECT_EQ(panel->get_use_source(), -1);
    EXPECT_EQ(got.total(), 0u);

    click(slot(0));
    // Sell mode gives a left click another meaning, so a waiting source must not survive the
    // switch.
    panel->set_sell_mode(true);
    EXPECT_EQ(panel->get_use_source(), -1);
    EXPECT_FALSE(slot(0)->is_selected());
    panel->set_sell_mode(false);

    click(slot(0));
    // Slot 0 becomes empty in the new list. A source kept there would point at an item that is
    // gone.
    panel->apply_inventory(inventory({Variant(), stack("coins", 5)}));
    EXPECT_EQ(panel->get_use_source(), -1);
    EXPECT_FALSE(slot(0)->is_selected());
    EXPECT_EQ(got.total(), 0u);
}

// The knife is the source and the logs are the target. The signal then carries the crafting
// station and the group of recipes to open.
TEST_F(CharacterPanelTest, ItemUsedOnItemOpensTheirCraftingWindowAndTheReleaseDoesNothing) {
    panel->apply_inventory(inventory({stack("knife", 1), stack("oak_logs", 3), stack("bronze_sword", 1)}));
    open();
    click(slot(0));
    ASSERT_EQ(panel->get_use_source(), 0);
    click(slot(1));
    ASSERT_EQ(got.windows.size(), 1u);
    // The target's id, oak_logs, picks the group, not the knife that was chosen first.
    EXPECT_EQ(got.windows[0], std::make_pair(String("fletching"), String("oak_logs")));
    EXPECT_EQ(panel->get_use_source(), -1);

    // The press on the target ends the mode: its release neither uses nor equips.
    click(slot(0));
    // Knife and sword open no window, but the press still ends the mode. If the release counted as
    // a new click, it would equip the sword.
    click(slot(2));
    EXPECT_TRUE(got.actions.empty());
    EXPECT_EQ(got.windows.size(), 1u);
}

// In assign mode a press on a suitable item binds it to the hotbar slot given to
// open_for_assign(). Unsuitable presses leave the mode on, so the player can try another slot.
TEST_F(CharacterPanelTest, AssignModeTakesOnlyHotbarItemsThenHidesThePanel) {
    LogCapture log;
    panel->apply_inventory(inventory({Variant(), stack("bronze_sword", 1), stack("cooked_shrimp", 4)}));
    panel->open_for_assign(2);
    Gui::flush_layouts();
    ASSERT_TRUE(panel->is_showing("inventory"));

    // An empty slot is reported in the log and changes nothing else.
    click(slot(0));
    EXPECT_TRUE(log.has(LogLevel::ERROR, "[CharacterPanel] _try_assign_hotbar called on empty slot 0"));
    click(slot(1));
    // The sword cannot go on the hotbar, so its click neither equips it nor ends the mode.
    EXPECT_EQ(panel->get_assign_slot(), 2);
    EXPECT_EQ(got.total(), 0u);

    // The assignment happens on the press, so the panel is already hidden when the release
    // arrives.
    press(slot(2));
    EXPECT_FALSE(panel->is_visible());
    ASSERT_EQ(got.assigned.size(), 1u);
    // The 2 is the hotbar slot passed to open_for_assign(), which here equals the inventory index.
    // The item is given by its id.
    EXPECT_EQ(got.assigned[0], std::make_pair(2, String("cooked_shrimp")));
    release(slot(2));
    EXPECT_TRUE(got.actions.empty()) << "the assigning press must not also eat";

    // Opening or toggling ends the mode.
    panel->open_for_assign(1);
    // The panel is visible at this point, so the toggle hides it, and a later opening must not
    // still be in assign mode.
    panel->toggle_visible();
    EXPECT_EQ(panel->get_assign_slot(), -1);
    panel->open_for_assign(1);
    panel->open_to("equipment");
    EXPECT_EQ(panel->get_assign_slot(), -1);
}

// The hold time is counted in frame steps. A press held long enough opens the menu, and its
// release must then be ignored, or the sword would be equipped behind the open menu.
TEST_F(CharacterPanelTest, LongPressOpensTheMenuAndItsReleaseDoesNothing) {
    panel->apply_inventory(inventory({stack("bronze_sword", 1)}));
    open();
    press(slot(0));
    // 29 frames at 1/60 s make about 0.483 s and the next step brings the hold to about 0.503 s.
    // The limit therefore has to lie between those two values.
    for (int i = 0; i < 29; ++i) frame(1.0 / 60.0);
    EXPECT_FALSE(panel->get_context_menu()->is_open());
    frame(0.02);
    EXPECT_TRUE(panel->get_context_menu()->is_open());
    release(slot(0));
    EXPECT_EQ(got.total(), 0u);

    // A touch held as long does the same.
    panel->get_context_menu()->hide();
    InputEvent touch;
    touch.type = InputEvent::Type::TOUCH;
    touch.position = centre_of(slot(0));
    touch.pressed = true;
    tree.push_input(touch);
    // A single long step must open the menu too, without needing many small frames.
    frame(0.6);
    EXPECT_TRUE(panel->get_context_menu()->is_open());
    touch.pressed = false;
    tree.push_input(touch);
    EXPECT_EQ(got.total(), 0u);

    // A short press is a click.
    panel->get_context_menu()->hide();
    press(slot(0));
    // 0.3 s is below the limit, so the release counts as a normal click and equips the sword.
    frame(0.3);
    release(slot(0));
    EXPECT_EQ(got.actions.size(), 1u);
}

// ---- menus ----

TEST_F(CharacterPanelTest, ItemMenuOffersWhatTheItemAllows) {
    struct Case {
        Array list;
        std::vector<String> want;
    };
    const std::vector<String> tail = {"Use", "Drop", "Examine"};
    // Takes its own copy of the head and appends the shared entries, so the table lists only what
    // differs.
    auto with_tail = [&](std::vector<String> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<Case> cases = {
        {inventory({stack("bronze_sword", 1)}), with_tail({"Equip"})},
        {inventory({stack("cooked_shrimp", 1)}), with_tail({"Eat"})},
        {inventory({stack("logs", 1)}), tail},
        {inventory({stack("vorlune_parchment", 1)}), with_tail({"Read"})},
        {inventory({stack("lantern_of_the_freed", 1)}),
         with_tail({"Rub: Swordplay", "Rub: Axemastery", "Rub: Hammersmith", "Rub: Bowmanship",
                    "Rub: Crossbowmanship", "Rub: Throwing", "Rub: Calling", "Rub: Casting"})},
        // The recipe shows only with every input held, counted over all slots.
        {inventory({stack("silver_amulet_u", 1)}), tail},
        {inventory({stack("silver_amulet_u", 1), Variant(), stack("bowstring", 1)}),
         with_tail({"String the Silver Amulet"})},
    };
    open();
    for (const Case& c : cases) {
        panel->apply_inventory(c.list);
        right_click(slot(0));
        // The first wanted entry names the row in a failure message. No list is empty, so front()
        // is valid.
        EXPECT_EQ(menu_texts(), c.want) << c.want.front();
        panel->get_context_menu()->hide();
    }
    panel->set_sell_mode(true);
    // Slot 0 still holds the amulet from the last row, yet neither its recipe nor the usual
    // entries may appear.
    right_click(slot(0));
    EXPECT_EQ(menu_texts(), (std::vector<String>{"Select", "Sell", "Sell all"}));
    panel->get_context_menu()->hide();

    // Nothing for an empty slot.
    right_click(slot(5));
    EXPECT_FALSE(panel->get_context_menu()->is_open());
}

// The text of an entry and the action it emits differ. The lantern and recipe actions carry a
// skill or recipe id after a colon, so the receiver needs only the slot and this one string.
TEST_F(CharacterPanelTest, EachMenuChoiceEmitsItsAction) {
    struct Case {
        const char* item;
        const char* entry;
        const char* action;
    };
    const Case cases[] = {
        {"bronze_sword", "Equip", "equip"},
        {"cooked_shrimp", "Eat", "eat"},
        {"vorlune_parchment", "Read", "read"},
        {"lantern_of_the_freed", "Rub: Crossbowmanship", "lamp:crossbowmanship"},
        {"silver_amulet_u", "String the Silver Amulet", "craft:string_silver_amulet"},
        {"logs", "Drop", "drop"},
        {"logs", "Examine", "examine"},
    };
    open();
    for (const Case& c : cases) {
        got = {};
        // The bowstring in slot 0 is there for the amulet, whose recipe is offered only with both
        // inputs held. The tested item sits in slot 3 so that its index is distinct.
        panel->apply_inventory(inventory({stack("bowstring", 1), Variant(), Variant(), stack(c.item, 1)}));
        right_click(slot(3));
        choose(c.entry);
        ASSERT_EQ(got.actions.size(), 1u) << c.entry;
        EXPECT_EQ(got.actions[0], std::make_pair(3, String(c.action)));
        EXPECT_FALSE(panel->get_context_menu()->is_open());
    }

    got = {};
    right_click(slot(3));
    // Use stays inside the panel: it marks the slot as source and emits nothing. The logs are
    // still in slot 3 from the last row.
    choose("Use");
    EXPECT_EQ(panel->get_use_source(), 3);
    EXPECT_EQ(got.total(), 0u);
    // A second click on the source ends use mode before the sell part begins.
    click(slot(3));

    const std::pair<const char*, const char*> sell_cases[] = {
        {"Select", "select"}, {"Sell", "sell"}, {"Sell all", "sell_all"}};
    panel->set_sell_mode(true);
    for (const auto& [entry, action] : sell_cases) {
        got = {};
        right_click(slot(3));
        choose(entry);
        ASSERT_EQ(got.shop_actions.size(), 1u);
        EXPECT_EQ(got.shop_actions[0], std::make_pair(3, String(action)));
        // Sell entries go out through shop_action_requested only, so they cannot be taken for
        // ordinary item actions.
        EXPECT_TRUE(got.actions.empty());
    }
}

// ---- equipment ----

TEST_F(CharacterPanelTest, EquipmentSlotsNameTheirItemsAndTheStatsColumnSumsBonuses) {
    // An empty id for the head and a missing key for the ring must look the same: the slot's title
    // over two dashes.
    panel->apply_equipment(
        Dictionary{{"weapon", "iron_battleaxe"}, {"shield", "bronze_shield"}, {"head", ""}});
    EXPECT_EQ(panel->get_equip_button("weapon")->get_text(), "Weapon\nIron Battleaxe");
    EXPECT_EQ(panel->get_equip_button("weapon")->tooltip_text, "Iron Battleaxe");
    EXPECT_EQ(panel->get_equip_button("head")->get_text(), "Head\n--");
    EXPECT_EQ(panel->get_equip_button("head")->tooltip_text, "");
    EXPECT_EQ(panel->get_equip_button("ring")->get_text(), "Ring\n--");

    const Color green(0.35f, 0.61f, 0.35f), grey(0.33f, 0.33f, 0.33f);
    // Each value is the sum over both worn items, written with its sign. A positive sum is green
    // and zero is grey.
    const std::pair<const char*, std::pair<const char*, Color>> rows[] = {
        {"MeleeAtkVal", {"+7", green}}, {"ArcheryAtkVal", {"+0", grey}},  {"MagicAtkVal", {"+0", grey}},
        {"MeleeDefVal", {"+5", green}}, {"ArcheryDefVal", {"+5", green}}, {"MagicDefVal", {"+5", green}},
        {"StrVal", {"+12", green}},
    };
    for (const auto& [node, want] : rows) {
        // The row's name is the label's name without its last three letters plus "Row": "StrVal"
        // sits in "StrRow".
        Label* label =
            panel->get_node_as<Label>(String("Panel/VBox/Tabs/Equipment/HBox/StatsCol/") +
                                      String(node).substr(0, String(node).size() - 3) + "Row/" + node);
        ASSERT_NE(label, nullptr) << node;
        EXPECT_EQ(label->get_text(), want.first) << node;
        EXPECT_EQ(label->get_font_color(), want.second) << node;
    }
    ASSERT_NE(panel->get_node_or_null("Panel/VBox/Tabs/Equipment/HBox/EquipGrid/HeadSlot"), nullptr);

    // Unequipping everything brings every row back to a grey +0.
    panel->apply_equipment({});
    // Totals must be worked out anew from what is worn. Adding to the old ones would leave the +12
    // in place.
    EXPECT_EQ(panel->get_stat_label("StrVal")->get_text(), "+0");
    EXPECT_EQ(panel->get_stat_label("MeleeDefVal")->get_font_color(), grey);
}

// Long item names must not widen the buttons so far that the window grows or the stats column is
// pushed out of it.
TEST_F(CharacterPanelTest, ALongNameWornKeepsTheStatsColumnInsideTheWindow) {
    panel->open_to("equipment");
    Gui::flush_layouts();
    // Measured with nothing worn, as the size the window has to keep.
    const Rect2 before = panel->get_panel()->get_global_rect();
    // The longest names of the catalogue in every slot at once.
    Dictionary worn;
    for (const char* slot :
         {"head", "cape", "neck", "ammo", "weapon", "body", "shield", "legs", "hands", "feet", "ring"})
        worn[slot] = "bronze_platebody";
    worn["weapon"] = "iron_battleaxe";
    panel->apply_equipment(worn);
    Gui::flush_layouts();
    const Rect2 window = panel->get_panel()->get_global_rect();
    EXPECT_EQ(window, before) << "the window keeps its size";
    EXPECT_EQ(panel->get_equip_button("weapon")->get_text(), "Weapon\nIron Battleaxe") << "the whole name";
    for (const char* value : {"MeleeAtkVal", "StrVal", "MagicDefVal"}) {
        const Rect2 r = panel->get_stat_label(value)->get_global_rect();
        // The far corner is given half a unit of slack, so a label that ends exactly on the
        // window's edge still counts as inside.
        EXPECT_TRUE(window.has_point(r.position) && window.grow(0.5).has_point(r.end()))
            << value << " lies inside the window";
        // A label squeezed to no width would pass the check above without being readable.
        EXPECT_GT(r.size.x, 0.0) << value;
    }
}

// The signal names the equipment slot, "weapon", and not the item worn in it.
TEST_F(CharacterPanelTest, EquipmentMenuOffersUnequipOnlyOnFilledSlots) {
    panel->apply_equipment(Dictionary{{"weapon", "bronze_sword"}});
    panel->open_to("equipment");
    Gui::flush_layouts();
    right_click(panel->get_equip_button("head"));
    EXPECT_FALSE(panel->get_context_menu()->is_open());
    right_click(panel->get_equip_button("weapon"));
    EXPECT_EQ(menu_texts(), std::vector<String>{"Unequip"});
    choose("Unequip");
    EXPECT_EQ(got.unequips, std::vector<String>{"weapon"});
    EXPECT_TRUE(got.actions.empty());
}

// ---- opening, closing and the slide ----

TEST_F(CharacterPanelTest, ViewsOpenToggleAndClose) {
    LogCapture log;
    EXPECT_FALSE(panel->is_visible());
    // An unknown view name is logged as an error and must not open the panel on some other view.
    panel->open_to("bank");
    EXPECT_TRUE(log.has(LogLevel::ERROR, "[CharacterPanel] open_to() unknown view: bank"));
    EXPECT_FALSE(panel->is_visible());

    panel->open_to("equipment");
    EXPECT_TRUE(panel->is_showing("equipment"));
    EXPECT_FALSE(panel->is_showing("inventory"));
    auto* tabs = panel->get_node_as<TabContainer>("Panel/VBox/Tabs");
    EXPECT_EQ(tabs->get_current_tab(), 1);
    // The tab bar is hidden, so the view changes through open_to() and the title label tells the
    // player which one is shown.
    EXPECT_FALSE(tabs->are_tabs_visible());
    EXPECT_EQ(panel->get_node_as<Label>("Panel/VBox/TitleLabel")->get_text(), "Equipment");
    // The panel is still open here: open_to() also switches the view of a visible panel, along
    // with its title.
    panel->open_to("inventory");
    EXPECT_EQ(panel->get_node_as<Label>("Panel/VBox/TitleLabel")->get_text(), "Inventory");
    EXPECT_EQ(tabs->get_current_tab(), 0);

    panel->toggle_visible();
    EXPECT_FALSE(panel->is_visible());
    panel->toggle_visible();
    EXPECT_TRUE(panel->is_showing("inventory"));

    Gui::flush_layouts();
    click(panel->get_node_as<Button>("Panel/VBox/CloseButton"));
    EXPECT_EQ(got.closes, 1);
}

// The gap between panel and screen bottom is 64 with the chat closed and 248 with it open. A
// hidden panel takes its new place at once, while a visible one slides there as frames pass.
TEST_F(CharacterPanelTest, PanelSitsOnItsLineAndSlidesWhenTheChatOpens) {
    auto bottom_gap = [this] {
        Gui::flush_layouts();
        // 720 is the viewport height set by the base fixture. The layout is flushed first because
        // a pending move would give an old position.
        return 720.0 - panel->get_panel()->get_global_rect().end().y;
    };
    // Hidden: jumps.
    panel->notify_chat_state(true);
    EXPECT_DOUBLE_EQ(bottom_gap(), 248.0);
    panel->notify_chat_state(false);
    EXPECT_DOUBLE_EQ(bottom_gap(), 64.0);

    // Visible: slides over 0.2 s.
    open();
    const double height = panel->get_panel()->get_size().y;
    panel->notify_chat_state(true);
    frame(0.1);
    const double halfway = bottom_gap();
    // Only a place strictly between the two lines is required, so the test does not depend on the
    // exact curve of the slide.
    EXPECT_GT(halfway, 64.0);
    EXPECT_LT(halfway, 248.0);
    // The panel has to move as a whole. Shifting only its bottom edge would change the height.
    EXPECT_DOUBLE_EQ(panel->get_panel()->get_size().y, height);
    // The chat closes again mid-slide: the panel turns back from where it is.
    panel->notify_chat_state(false);
    frame(0.05);
    EXPECT_LT(bottom_gap(), halfway);
    // One full slide time is enough to arrive, and the panel must stop exactly on the line without
    // passing it.
    frame(0.2);
    EXPECT_DOUBLE_EQ(bottom_gap(), 64.0);

    // Opened while the chat is open, it appears on the upper line at once.
    panel->toggle_visible();
    panel->notify_chat_state(true);
    panel->open_to("equipment");
    // No frame has run since opening, so a slide started by open_to() would still show the old
    // gap.
    EXPECT_DOUBLE_EQ(bottom_gap(), 248.0);
}

TEST_F(CharacterPanelTest, CountsAndEntriesReadTheStoredList) {
    panel->apply_inventory(
        inventory({stack("coins", 250), Dictionary{{"item_id", "coins"}}, stack("coins", 5)}));
    // A stack without a quantity counts 0 here.
    EXPECT_EQ(panel->count_item("coins"), 255);
    EXPECT_EQ(panel->count_item("logs"), 0);
    EXPECT_EQ(panel->get_inventory_entry(0).as_dict().get_int("quantity"), 250);
    // Indexes outside the 27 slots give nil and not an error. Index 3 below is in range but empty
    // and gives the same answer.
    EXPECT_TRUE(panel->get_inventory_entry(-1).is_nil());
    EXPECT_TRUE(panel->get_inventory_entry(27).is_nil());
    EXPECT_TRUE(panel->get_inventory_entry(3).is_nil());
}
