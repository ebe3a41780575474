// The world's context menu: entries in the order given, the chosen one emitted by its index
// with the menu's tile, and a press elsewhere closing it without reaching the world.
#include "client/ui/world_context_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "panel_fixture.h"
#include "platform/ui/popup_menu.h"

namespace {

// Shows the context menu over a sink that counts presses, then checks which label and tile come
// back and whether a press got through to the world. The constructor adds the sink before the menu
// and records the option signals in chosen and tiles. Tests open the menu with a position, a tile
// and a list of options, and then press an entry or a point elsewhere.
class WorldContextMenuTest : public PanelTest {
protected:
    WorldContextMenuTest() {
        world = add(std::make_unique<WorldSink>());
        menu = add(std::make_unique<WorldContextMenu>());
        menu->option_selected.connect([this](const String& label, Vector2i tile) {
            chosen.push_back(label);
            tiles.push_back(tile);
        });
    }
    // Presses the middle of an entry. Its rectangle is relative to the popup, so the layout is
    // flushed first and the popup's position added.
    void choose(int index) {
        Gui::flush_layouts();
        const Rect2 r = menu->get_popup()->get_item_rect(index);
        press_at(menu->get_popup()->get_global_rect().position + r.position + r.size * 0.5);
    }
    WorldSink* world = nullptr;
    WorldContextMenu* menu = nullptr;
    std::vector<String> chosen;
    std::vector<Vector2i> tiles;
};

TEST_F(WorldContextMenuTest, TheChosenEntryIsTheOneAtItsIndex) {
    // No tile has been given yet, and (-1, -1) marks that.
    EXPECT_EQ(menu->get_tile(), Vector2i(-1, -1));
    struct Case {
        std::vector<String> options;
        int pick;
        const char* label;
    };
    // Two equal labels stay two separate entries, with the ids 0 and 1.
    const Case cases[] = {
        {{"Walk here", "Chop", "Examine", "Cancel"}, 2, "Examine"},
        {{"Walk here", "Chop", "Examine", "Cancel"}, 0, "Walk here"},
        {{"Talk-to", "Talk-to", "Pickpocket"}, 1, "Talk-to"},
        {{"Smelt Bronze bar"}, 0, "Smelt Bronze bar"},
    };
    for (const Case& c : cases) {
        chosen.clear();
        tiles.clear();
        // The tile has a negative part, which must come back unchanged.
        menu->show_menu({300, 200}, {41, -7}, c.options);
        ASSERT_TRUE(menu->is_open());
        // An assert, because the loop below reads the popup by index.
        ASSERT_EQ(menu->get_popup()->get_item_count(), static_cast<int>(c.options.size()));
        for (size_t i = 0; i < c.options.size(); ++i) {
            EXPECT_EQ(menu->get_popup()->get_item_text(static_cast<int>(i)), c.options[i]);
            EXPECT_EQ(menu->get_popup()->get_item_id(static_cast<int>(i)), static_cast<int>(i));
        }
        choose(c.pick);
        EXPECT_EQ(chosen, std::vector<String>{c.label});
        EXPECT_EQ(tiles, std::vector<Vector2i>{Vector2i(41, -7)});
        EXPECT_FALSE(menu->is_open()) << "a choice closes the menu";
    }
    EXPECT_EQ(world->presses, 0) << "a choice is not also a press on the world";
}

TEST_F(WorldContextMenuTest, APressElsewhereOrHideMenuClosesItAndStopsThere) {
    menu->show_menu({300, 200}, {3, 4}, {"Walk here", "Cancel"});
    press_at({900, 600});
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(world->presses, 0) << "the press that closes the menu does not walk";
    // The same point again, now with the menu closed. The sink counts this press, which shows that
    // the first one was held back by the menu and did not simply miss.
    press_at({900, 600});
    EXPECT_EQ(world->presses, 1);

    menu->show_menu({300, 200}, {3, 4}, {"Walk here"});
    menu->hide_menu();
    EXPECT_FALSE(menu->is_open());
    // Neither way of closing the menu counts as a choice.
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
