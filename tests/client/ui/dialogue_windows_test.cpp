// The talk window's pages and its one request per press, and the built-in choice dialogue.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "client/ui/dialogue_box.h"
#include "client/ui/npc_dialogue_panel.h"
#include "panel_fixture.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace {

// Puts both windows in one tree together with a world node that counts the presses reaching it, so
// a test can tell a press the interface consumed from one that passed through.
class DialogueWindowsTest : public PanelTest {
protected:
    DialogueWindowsTest() {
        world = add(std::make_unique<WorldSink>());
        box = add(std::make_unique<DialogueBox>());
        box->dialogue_advanced.connect([this] { ++advanced; });
        choices = add(std::make_unique<NpcDialoguePanel>());
        choices->choice_made.connect([this](const String& action, const String& param) {
            made.push_back(action + "|" + param);
            // Sampled inside the handler, because only there can a panel hidden before the signal
            // be told from one hidden after it.
            visible_when_made = choices->is_visible();
        });
        choices->closed.connect([this] { ++closed; });
    }
    WorldSink* world = nullptr;
    DialogueBox* box = nullptr;
    NpcDialoguePanel* choices = nullptr;
    int advanced = 0;
    int closed = 0;
    std::vector<String> made;
    // Starts true, so a false can only have been written by the handler.
    bool visible_when_made = true;
};

// The page argument counts from zero and the label shows page + 1. The button reads Close once
// that number reaches the total: page 1 of 3 shows "2 / 3" and Continue, page 2 shows "3 / 3" and
// Close. Nothing is clamped, so page 5 of 3 shows "6 / 3". The INT_MAX row needs the addition done
// in a type wider than a 32-bit int.
TEST_F(DialogueWindowsTest, PagesCountFromOneAndTheLastReadsClose) {
    struct Case {
        int page, total;
        const char* label;
        const char* button;
    };
    const Case cases[] = {
        {0, 3, "1 / 3", "Continue"},   {1, 3, "2 / 3", "Continue"},
        {2, 3, "3 / 3", "Close"},      {0, 1, "1 / 1", "Close"},
        {5, 3, "6 / 3", "Close"},      {0, 0, "1 / 0", "Close"},
        {-4, 2, "-3 / 2", "Continue"}, {INT_MAX, 1, "2147483648 / 1", "Close"},
    };
    EXPECT_FALSE(box->is_visible()) << "hidden until the first page";
    for (const Case& c : cases) {
        // The same box is reused for all rows, so each call must replace both the label and the
        // button text, even going from Close back to Continue.
        box->show_page("Elder", "[b]Sit[/b] by the fire.", c.page, c.total);
        EXPECT_EQ(box->get_page_label()->get_text(), c.label);
        EXPECT_EQ(box->get_continue_button()->get_text(), c.button) << c.label;
    }
    EXPECT_TRUE(box->is_visible());
    EXPECT_EQ(box->get_speaker_label()->get_text(), "Elder");
    EXPECT_EQ(box->get_text_label()->get_text(), "[b]Sit[/b] by the fire.") << "server text is never markup";
    box->hide_dialogue();
    EXPECT_FALSE(box->is_visible());
}

// Both the Continue button and the panel around it advance the dialogue. A press on the button
// must count once, not a second time through the panel.
TEST_F(DialogueWindowsTest, EachPressOnTheBoxAsksOnceAndStopsThere) {
    box->show_page("Mara", "Hello.", 0, 2);
    click(box->get_continue_button());
    EXPECT_EQ(advanced, 1);
    const Rect2 panel = box->get_panel()->get_global_rect();
    // Aimed at the panel's body by an offset from its corner, so the turn comes from the panel and
    // not from the button.
    press_at(panel.position + Vector2(20, 40));
    EXPECT_EQ(advanced, 2);
    EXPECT_EQ(world->presses, 0);
    // A right press is not a page turn; off the box the world gets the press.
    tree.push_input(InputEvent::mouse_button(panel.position + Vector2(20, 40), MouseButton::RIGHT, true));
    // Both halves of the right click are sent, so a page turn on either press or release would
    // show in the count.
    tree.push_input(InputEvent::mouse_button(panel.position + Vector2(20, 40), MouseButton::RIGHT, false));
    EXPECT_EQ(advanced, 2);
    press_at({5, 5});
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(advanced, 2);
}

TEST_F(DialogueWindowsTest, TheShopkeeperOffersHisShop) {
    EXPECT_TRUE(choices->has_dialogue("michael"));
    EXPECT_FALSE(choices->has_dialogue("elder"));
    EXPECT_FALSE(choices->is_visible());
    choices->show_dialogue("michael");
    choices->show_dialogue("michael");  // shown again: the buttons are replaced, not added
    // Gives any deferred removal of the first pair of buttons a frame to finish before the row's
    // children are counted.
    tree.step(0.016);
    ASSERT_TRUE(choices->is_visible());
    EXPECT_EQ(choices->get_speaker_label()->get_text(), "Michael");
    EXPECT_FALSE(choices->get_text_label()->get_text().empty());
    const std::vector<Button*> buttons = choices->get_choice_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Checked apart from the button list, since an old button left in the row would show up only
    // here.
    EXPECT_EQ(choices->get_choices_row()->get_child_count(), 2u);
    EXPECT_EQ(buttons[0]->get_text(), "Yes, please.");
    EXPECT_EQ(buttons[1]->get_text(), "No thanks.");
    // Sizes are meaningful only after layout, so it is flushed before the minimum of 120 by 30 is
    // checked.
    Gui::flush_layouts();
    for (Button* b : buttons) {
        EXPECT_GE(b->get_size().x, 120.0);
        EXPECT_GE(b->get_size().y, 30.0);
    }
    click(buttons[0]);
    EXPECT_EQ(made, (std::vector<String>{"open_shop|fishing_shop"}));
    EXPECT_FALSE(visible_when_made) << "hidden before it says what was chosen";

    choices->show_dialogue("michael");
    tree.step(0.016);
    click(choices->get_choice_buttons()[1]);
    EXPECT_EQ(made.back(), "close|");
    EXPECT_FALSE(choices->is_visible());

    // The close button is a separate way out from "No thanks.". It emits closed and makes no
    // choice, so made stays at two entries. The count of one also shows that neither choice
    // emitted closed.
    choices->show_dialogue("michael");
    click(choices->get_close_button());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(choices->is_visible());
    EXPECT_EQ(made.size(), 2u);
}

// An unknown id is refused before anything on the panel changes: Michael's name and both of his
// buttons stay on screen, and a warning names the id. On a hidden panel, an id without a dialogue
// must not open it.
TEST_F(DialogueWindowsTest, AnNpcWithoutADialogueLeavesThePanelAsItWas) {
    choices->show_dialogue("michael");
    choices->show_dialogue("elder");
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[NpcDialoguePanel] No dialogue data for npc_id 'elder'"));
    EXPECT_TRUE(choices->is_visible());
    EXPECT_EQ(choices->get_speaker_label()->get_text(), "Michael");
    EXPECT_EQ(choices->get_choice_buttons().size(), 2u);
    choices->hide_dialogue();
    choices->show_dialogue("");
    EXPECT_FALSE(choices->is_visible());
}

// The instances are never added to a tree, so every path must exist as soon as the scene is
// instantiated. The registry outlives the test, which is why both entries are taken out again at
// the end.
TEST_F(DialogueWindowsTest, BothWindowsAreRegisteredWithTheirTrees) {
    DialogueBox::register_scene();
    NpcDialoguePanel::register_scene();
    std::unique_ptr<Node> talk = SceneRegistry::instantiate("client/ui/DialogueBox");
    std::unique_ptr<Node> offer = SceneRegistry::instantiate("client/ui/NpcDialoguePanel");
    ASSERT_TRUE(talk && offer);
    for (const char* path : {"Panel/VBox/SpeakerLabel", "Panel/VBox/TextLabel", "Panel/VBox/Footer/PageLabel",
                             "Panel/VBox/Footer/ContinueButton"}) {
        EXPECT_NE(talk->get_node_or_null(path), nullptr) << path;
    }
    for (const char* path :
         {"Panel/VBox/SpeakerLabel", "Panel/VBox/TextLabel", "Panel/VBox/ChoicesRow", "Panel/CloseButton"}) {
        EXPECT_NE(offer->get_node_or_null(path), nullptr) << path;
    }
    SceneRegistry::unregister_scene("client/ui/DialogueBox");
    SceneRegistry::unregister_scene("client/ui/NpcDialoguePanel");
}

}  // namespace
