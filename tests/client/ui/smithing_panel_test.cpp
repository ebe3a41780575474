// The station crafting window opened as the client opens it, driven through its tabs, recipe
// slots and quantity toggles.
#include "client/ui/smithing_panel.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "client/ui/smith_slot.h"
#include "item_panel_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/texture_rect.h"
#include "shared/craft_db.h"

namespace {

// Opens a SmithingPanel with different stations, inventories and skill levels, then checks what it
// shows and which signals it sends. The constructor puts the panel in the tree and records its
// make and close signals, so a test opens the panel, flushes the layout, clicks, and then reads
// made and closes. Both records add up over the openings within a test, so a loop that compares
// them clears them first. Recipe lists are compared with CraftDB, while titles, costs and tooltips
// are written out, so a change to the craft tables can call for new literals here.
class SmithingPanelTest : public ItemPanelTest {
protected:
    SmithingPanelTest() {
        panel = add(std::make_unique<SmithingPanel>());
        panel->make_requested.connect(
            [this](const String& s, const String& r, int c) { made.emplace_back(s, r, c); });
        panel->closed.connect([this] { ++closes; });
    }
    // Read from the tab bar in tab order, so a comparison also catches tabs that are swapped.
    std::vector<String> tab_titles() const {
        std::vector<String> out;
        for (int i = 0; i < panel->get_tabs()->get_tab_count(); ++i)
            out.push_back(panel->get_tabs()->get_tab_title(i));
        return out;
    }
    // Kept in slot order, so comparing with a CraftDB list checks the order of the recipes as well
    // as their presence.
    std::vector<String> slot_ids() const {
        std::vector<String> out;
        for (int i = 0; i < panel->get_slot_count(); ++i) out.push_back(panel->get_slot(i)->get_recipe_id());
        return out;
    }
    // Searches just the slots now shown, so a recipe of another tab gives null. The tests look a
    // slot up again after an open or refresh that rebuilds the list, instead of keeping the
    // pointer.
    SmithSlot* slot_for(const String& recipe_id) const {
        for (int i = 0; i < panel->get_slot_count(); ++i)
            if (panel->get_slot(i)->get_recipe_id() == recipe_id) return panel->get_slot(i);
        return nullptr;
    }
    // Copies the tables' string views into Strings, so that both sides of a comparison have the
    // same type.
    static std::vector<String> ids(std::vector<std::string_view> v) { return {v.begin(), v.end()}; }

    SmithingPanel* panel = nullptr;
    // Station, recipe id and count, in the order make_requested sends them.
    std::vector<std::tuple<String, String, int>> made;
    // Counts closed signals, which is how a second, silent close is told from one that signals
    // again.
    int closes = 0;
};

}  // namespace

TEST_F(SmithingPanelTest, TitlesFollowTheStation) {
    // The last row is a station the panel has no wording for. It gets the same general title as
    // the well.
    const std::pair<const char*, const char*> cases[] = {
        {"furnace", "What would you like to smelt?"},        {"anvil", "What would you like to smith?"},
        {"spinning_wheel", "What would you like to spin?"},  {"fletching", "What would you like to fletch?"},
        {"range", "What would you like to bake?"},           {"well", "What would you like to make?"},
        {"no_such_station", "What would you like to make?"},
    };
    for (const auto& [station, title] : cases) {
        // The panel is opened again without being closed, so each title has to replace the one
        // before it.
        panel->open(station, {}, {});
        EXPECT_EQ(panel->get_title()->get_text(), title) << station;
        // Also pins the node path, so renaming or moving a node on it fails here.
        EXPECT_EQ(panel->get_node_as<Label>("Panel/VBox/HeaderRow/TitleLabel"), panel->get_title());
    }
}

TEST_F(SmithingPanelTest, AnvilTabsFollowTheTablesAndOpenOnTheBestMaterialHeld) {
    const std::vector<String> groups = ids(CraftDB::station_groups("anvil"));
    // An assert, because the tab numbers in the cases depend on this order and the loop indexes
    // groups with them, up to 2.
    ASSERT_EQ(groups, (std::vector<String>{"bronze_bar", "iron_bar", "steel_bar"}));
    struct Case {
        Array inventory;
        String group;
        int tab;
    };
    // The better material wins over the larger amount: 5 bronze bars and 1 iron bar open tab 1. An
    // entry without a quantity counts as held, so the steel bar opens tab 2. Quantities of 0 and
    // -1 do not count, which leaves tab 0.
    const std::vector<Case> cases = {
        {inventory({}), "", 0},
        {inventory({stack("iron_bar", 2)}), "", 1},
        {inventory({stack("bronze_bar", 5), stack("iron_bar", 1)}), "", 1},
        {inventory({Dictionary{{"item_id", "steel_bar"}}, stack("bronze_bar", 5)}), "", 2},
        {inventory({stack("bronze_bar", 0), stack("iron_bar", -1)}), "", 0},
        // A named group wins whatever is held; an unknown one falls back to what is held.
        {inventory({stack("iron_bar", 2)}), "steel_bar", 2},
        {inventory({stack("iron_bar", 2)}), "gold", 1},
    };
    for (const Case& c : cases) {
        panel->open("anvil", c.inventory, {}, c.group);
        EXPECT_TRUE(panel->is_visible());
        EXPECT_TRUE(panel->get_tabs()->is_visible());
        EXPECT_EQ(tab_titles(), (std::vector<String>{"Bronze", "Iron", "Steel"}));
        EXPECT_EQ(panel->get_tabs()->get_current_tab(), c.tab) << c.group;
        // Checks that the slots belong to the tab that was picked, since a tab could be marked
        // current while the slots still show another group.
        EXPECT_EQ(slot_ids(),
                  ids(CraftDB::station_recipes_in_group("anvil", groups[static_cast<size_t>(c.tab)])));
    }

    // Another tab shows its own recipes.
    Gui::flush_layouts();
    // The last case left the iron tab open, so pressing tab 0 is a real change. The layout is
    // flushed first because the rectangle depends on it.
    const Rect2 r = panel->get_tabs()->get_tab_rect(0);
    // The tab's rectangle is relative to the bar, so the bar's global position is added, then half
    // the size to reach the centre.
    const Vector2 p = panel->get_tabs()->get_global_position() + r.position + r.size * 0.5;
    tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, true));
    tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, false));
    EXPECT_EQ(panel->get_tabs()->get_current_tab(), 0);
    EXPECT_EQ(slot_ids(), ids(CraftDB::station_recipes_in_group("anvil", "bronze_bar")));
}

TEST_F(SmithingPanelTest, StationWithoutGroupsShowsEveryRecipeAndNoTabs) {
    // The test rests on the range having no groups. If the tables gave it some, the checks below
    // would no longer fit.
    ASSERT_TRUE(CraftDB::station_groups("range").empty());
    // Opening the anvil first fills the tab bar, so the count of 0 below shows that old tabs are
    // removed and not just that none were added.
    panel->open("anvil", {}, {});
    panel->open("range", inventory({stack("flour", 3)}), {});
    EXPECT_FALSE(panel->get_tabs()->is_visible());
    EXPECT_EQ(panel->get_tabs()->get_tab_count(), 0);
    EXPECT_EQ(slot_ids(), ids(CraftDB::station_recipe_ids("range")));
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_GT(panel->get_slot_count(), 1);
}

TEST_F(SmithingPanelTest, ItemOnItemOpensOnThePairsGroup) {
    const CraftWindowTarget target = CraftDB::window_for_pair("knife", "oak_logs");
    ASSERT_EQ(target.station, "fletching");
    // Two kinds of logs are held, so the group passed in has to settle the tab, not the inventory.
    panel->open("fletching", inventory({stack("knife", 1), stack("wispelm_logs", 1), stack("oak_logs", 1)}),
                {}, String(target.group));
    EXPECT_EQ(panel->get_title()->get_text(), "What would you like to fletch?");
    // Goes from the tab number back to its group id, so the check holds wherever oak logs stand
    // among the tabs.
    EXPECT_EQ(panel->get_groups()[static_cast<size_t>(panel->get_tabs()->get_current_tab())], "oak_logs");
}

TEST_F(SmithingPanelTest, SlotsWordCostsLevelsAndTooltips) {
    // Written before the panel opens, and for this recipe alone. The sword has no file, so its
    // icon is expected to be hidden below.
    write_icon("bronze_arrowheads");
    Dictionary levels{{"weaponcraft", 1}, {"armourcraft", 12}};
    panel->open("anvil", inventory({stack("bronze_bar", 2), Dictionary{{"item_id", "bronze_bar"}}}), levels);
    // slot_for sees just the open tab, so the bronze lookups below need tab 0.
    ASSERT_EQ(panel->get_tabs()->get_current_tab(), 0);

    SmithSlot* sword = slot_for("bronze_sword");  // 1 bar, level 1
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->get_name_label()->get_text(), "Bronze Sword");
    EXPECT_EQ(sword->get_cost_label()->get_text(), "1 bar");
    EXPECT_EQ(sword->get_level_label()->get_text(), "Lv 1");
    // Green marks a level that is reached. Level 1 against a need of 1 is enough.
    EXPECT_EQ(sword->get_level_label()->get_font_color(), Color(0.55f, 0.9f, 0.5f));
    EXPECT_FLOAT_EQ(sword->get_name_label()->modulate.a, 1.0f);
    EXPECT_EQ(sword->tooltip_text, "Bronze Sword\nNeeds Weaponcraft level 1\nUses 1 × Bronze Bar");

    // Three bars held in all (one entry without a quantity counts 1), the platebody needs 3.
    SmithSlot* body = slot_for("bronze_platebody");
    EXPECT_EQ(body->get_cost_label()->get_text(), "3 bars");
    EXPECT_FLOAT_EQ(body->get_name_label()->modulate.a, 1.0f);

    SmithSlot* heads = slot_for("bronze_arrowheads");  // weaponcraft 2 against level 1
    EXPECT_EQ(heads->get_name_label()->get_text(), "Bronze Arrowheads ×15");
    EXPECT_EQ(heads->get_level_label()->get_font_color(), Color(1.0f, 0.35f, 0.3f));
    EXPECT_FLOAT_EQ(heads->get_name_label()->modulate.a, 0.4f);
    EXPECT_FLOAT_EQ(heads->get_icon()->modulate.a, 0.4f);
    EXPECT_TRUE(heads->get_icon()->is_visible());
    EXPECT_FALSE(sword->get_icon()->is_visible());

    // The furnace's bronze bar takes two ores: first words, no plural.
    panel->open("furnace", inventory({stack("copper_ore", 1)}), {});
    SmithSlot* bar = slot_for("bronze_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->get_cost_label()->get_text(), "1 copper, 1 tin");
    EXPECT_EQ(bar->tooltip_text, "Bronze Bar\nNeeds Toolcraft level 1\nUses 1 × Copper Ore, 1 × Tin Ore");
    EXPECT_FLOAT_EQ(bar->get_name_label()->modulate.a, 0.4f);  // no tin

    // A level short of the requirement shows red and dimmed, and still asks the server.
    levels = Dictionary{{"armourcraft", 12}};
    // The iron bars make the panel open on the iron tab, where slot_for can find the platelegs.
    // Armourcraft 12 is two short of the 14 they need.
    panel->open("anvil", inventory({stack("iron_bar", 5)}), levels);
    SmithSlot* legs = slot_for("iron_platelegs");  // armourcraft 14
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->get_level_label()->get_text(), "Lv 14");
    EXPECT_EQ(legs->get_level_label()->get_font_color(), Color(1.0f, 0.35f, 0.3f));
    Gui::flush_layouts();
    click(legs);
    // The count is 1 because no quantity toggle was pressed in this test.
    EXPECT_EQ(made, (std::vector<std::tuple<String, String, int>>{{"anvil", "iron_platelegs", 1}}));
}

TEST_F(SmithingPanelTest, QuantityTogglesChooseTheCountAndPressingARecipeCloses) {
    // Button -1 means that no toggle is pressed. That row has to come first, because the choice
    // carries over to the next opening: after the last row the untouched count would be 28, not 1.
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 5}, {2, 10}, {3, 28}};
    for (const auto& [button, count] : cases) {
        made.clear();
        closes = 0;
        panel->open("spinning_wheel", inventory({stack("flax", 30)}), {});
        Gui::flush_layouts();
        if (button >= 0) click(panel->get_qty_button(button));
        EXPECT_EQ(panel->chosen_quantity(), count);
        click(panel->get_slot(0));
        // An assert, since made[0] is read next.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0], std::make_tuple(String("spinning_wheel"), String("bowstring"), count));
        EXPECT_FALSE(panel->is_visible());
        // The panel closes itself on the recipe press, and the signal is sent once for it.
        EXPECT_EQ(closes, 1);
    }
    // One toggle is down at a time, the choice survives a new opening, and pressing the
    // chosen one again keeps it.
    panel->open("furnace", {}, {});
    Gui::flush_layouts();
    // 28 is left over from the last row of the loop, although another station is open now.
    EXPECT_EQ(panel->chosen_quantity(), 28);
    click(panel->get_qty_button(2));
    click(panel->get_qty_button(2));
    EXPECT_TRUE(panel->get_qty_button(2)->is_pressed());
    EXPECT_FALSE(panel->get_qty_button(3)->is_pressed());
    EXPECT_EQ(panel->chosen_quantity(), 10);
    ASSERT_NE(panel->get_node_or_null("Panel/VBox/QtyRow/QtyAll"), nullptr);
}

TEST_F(SmithingPanelTest, RefreshRebuildsOnlyWhileOpenAndCloseSaysSoOnce) {
    panel->open("anvil", inventory({}), {});
    ASSERT_FLOAT_EQ(slot_for("bronze_sword")->get_name_label()->modulate.a, 0.4f);
    // The same panel gets one bar and a higher level without a new opening. The sword needs one
    // bar, so it goes from dimmed to full opacity.
    panel->refresh(inventory({stack("bronze_bar", 1)}), Dictionary{{"weaponcraft", 5}});
    EXPECT_FLOAT_EQ(slot_for("bronze_sword")->get_name_label()->modulate.a, 1.0f);

    Gui::flush_layouts();
    click(panel->get_node_as<Button>("Panel/VBox/HeaderRow/CloseButton"));
    EXPECT_EQ(closes, 1);
    // The button has already closed the panel, so this call must send nothing.
    panel->close();
    EXPECT_EQ(closes, 1);
    // Kept just to compare addresses after the refresh. The same pointer shows that the closed
    // panel left its slots alone, and it is not dereferenced.
    SmithSlot* before = panel->get_slot(0);
    panel->refresh(inventory({}), {});
    EXPECT_EQ(panel->get_slot(0), before);
    EXPECT_FALSE(panel->is_visible());
    EXPECT_TRUE(made.empty());
}
