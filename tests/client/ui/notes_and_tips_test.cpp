// The note window and its cancel key, and the tip card: once per installation, in turn, on its
// own timer, and never while held.
#include <gtest/gtest.h>

#include "client/ui/note_reader.h"
#include "client/ui/tip_popup.h"
#include "panel_fixture.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "services/settings_manager.h"

namespace {

// Keys that get past everything else.
struct KeySink : Node {
    // Unhandled input reaches a node only once it asks for it, so without this call the count
    // would stay at 0 and the checks on it would mean nothing.
    KeySink() : Node("KeySink") { set_process_unhandled_input(true); }
    int cancels = 0;
    void _unhandled_input(const InputEvent& e) override {
        if (e.is_cancel()) ++cancels;
    }
};

class NotesAndTipsTest : public PanelTest {
protected:
    // The settings service goes in before the card that consults it, and restart() keeps that
    // order.
    NotesAndTipsTest() {
        settings = add_settings();
        sink = add(std::make_unique<KeySink>());
        notes = add(std::make_unique<NoteReader>());
        tips = add(std::make_unique<TipPopup>());
    }
    // The game starting again: a fresh settings service on the same file, a fresh card.
    void restart() {
        settings->queue_free();
        tips->queue_free();
        // queue_free() only marks the nodes. This step lets them go before their replacements are
        // added, and its zero length moves no timer.
        tree.step(0.0);
        settings = add_settings();
        tips = add(std::make_unique<TipPopup>());
    }
    // Advances the tree in quarter-second frames, a size that adds up without rounding: 24.75
    // makes 99 steps. A length between quarters is rounded up, so 0.3 would run 0.5.
    void run_for(double secs) {
        for (double t = 0.0; t < secs - 1e-9; t += 0.25) tree.step(0.25);
    }

    // The tree owns these nodes. restart() replaces settings and tips, so a copy of either pointer
    // taken earlier must not be used after it.
    SettingsManager* settings = nullptr;
    KeySink* sink = nullptr;
    NoteReader* notes = nullptr;
    TipPopup* tips = nullptr;
};

TEST_F(NotesAndTipsTest, ANoteOpensAtTheTopAndTheCancelKeyClosesItAndStops) {
    EXPECT_FALSE(notes->is_open());
    key(Key::ESCAPE);
    EXPECT_EQ(sink->cancels, 1) << "with no note open the key passes on";

    // Eighty lines are enough to overflow the view; a short text would leave nothing to scroll.
    // The tags must come back from the body label unchanged.
    String long_text;
    for (int i = 0; i < 80; ++i) long_text += "A line of the old [b]miner's[/b] diary.\n";
    notes->show_note("Diary", long_text);
    ASSERT_TRUE(notes->is_open());
    EXPECT_EQ(notes->get_title_label()->get_text(), "Diary");
    EXPECT_EQ(notes->get_body_label()->get_text(), long_text);
    // The scroll range comes from the layout, so it has to be settled before scrolling to the
    // bottom.
    Gui::flush_layouts();
    notes->get_scroll()->scroll_to_bottom();
    EXPECT_GT(notes->get_scroll()->get_v_scroll(), 0.0);
    // Replaces the text while the window is still open. The offset was just shown to be above 0,
    // so the 0 that follows is a real reset.
    notes->show_note("Sign", "Town square.");
    EXPECT_EQ(notes->get_scroll()->get_v_scroll(), 0.0);

    key(Key::ESCAPE);
    EXPECT_FALSE(notes->is_open());
    EXPECT_EQ(sink->cancels, 1) << "the key that closed the note reached nothing else";

    notes->show_note("Sign", "Town square.");
    click(notes->get_close_button());
    EXPECT_FALSE(notes->is_open());
}

TEST_F(NotesAndTipsTest, ATipShowsOnceEvenAcrossARestart) {
    EXPECT_FALSE(tips->is_visible());
    tips->show_tip("run");
    // Asking for the tip already on show neither restarts it nor queues it behind itself.
    tips->show_tip("run");
    ASSERT_TRUE(tips->is_visible());
    EXPECT_EQ(tips->get_showing(), "run");
    EXPECT_TRUE(tips->get_queue().empty());
    EXPECT_EQ(tips->get_title_label()->get_text(), "Running");
    EXPECT_FALSE(tips->get_body_label()->get_text().empty());
    {
        // Seen from the moment it shows: the file knows before the card is dismissed.
        SettingsManager stored(settings_path());
        // A second manager reads the file itself, so the mark cannot come from the running
        // service's memory.
        stored.load_settings();
        EXPECT_TRUE(stored.has_seen_tip("run"));
    }
    click(tips->get_got_it_button());
    EXPECT_FALSE(tips->is_visible());
    tips->show_tip("run");
    EXPECT_FALSE(tips->is_visible());

    restart();
    tips->show_tip("run");
    EXPECT_FALSE(tips->is_visible());
    EXPECT_EQ(tips->get_showing(), "");
    // Another tip still shows, so the silence for "run" comes from its stored mark and not from a
    // dead card.
    tips->show_tip("low_hp");
    EXPECT_EQ(tips->get_showing(), "low_hp");
}

TEST_F(NotesAndTipsTest, TipsWaitTheirTurnAndEachGoesAfterTwentyFiveSeconds) {
    tips->show_tip("right_click");
    tips->show_tip("underground");
    tips->show_tip("inventory_full");
    // Already waiting, so it is not queued twice: the queue stays at two.
    tips->show_tip("underground");
    EXPECT_EQ(tips->get_showing(), "right_click");
    EXPECT_EQ(tips->get_queue(), (std::deque<String>{"underground", "inventory_full"}));
    EXPECT_FALSE(settings->has_seen_tip("underground")) << "waiting is not seen";
    click(tips->get_got_it_button());
    EXPECT_EQ(tips->get_showing(), "underground");
    EXPECT_EQ(tips->get_title_label()->get_text(), "Underground");
    // Dismissing the first tip started this one's own time. After 99 steps it has had 24.75
    // seconds, and the next quarter reaches 25.
    run_for(24.75);
    EXPECT_EQ(tips->get_showing(), "underground");
    run_for(0.25);
    EXPECT_EQ(tips->get_showing(), "inventory_full");
    run_for(25.0);
    EXPECT_EQ(tips->get_showing(), "");
    EXPECT_FALSE(tips->is_visible());
    // Tips are recorded in the order they were shown, and the repeated request adds no second
    // entry.
    EXPECT_EQ(settings->seen_tips, (std::vector<String>{"right_click", "underground", "inventory_full"}));
}

TEST_F(NotesAndTipsTest, UnknownTipsAreLoggedAndHeldTipsAreDroppedUnseen) {
    tips->show_tip("fly");
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[TipPopup] Unknown tip: fly"));
    EXPECT_FALSE(tips->is_visible());

    // Held while a cutscene plays, as the client wires it.
    bool playing = true;
    // The flag is captured by reference, so changing it below lifts the hold without another
    // set_hold().
    tips->set_hold([&playing] { return playing; });
    tips->show_tip("low_hp");
    EXPECT_FALSE(tips->is_visible());
    EXPECT_TRUE(tips->get_queue().empty());
    EXPECT_FALSE(settings->has_seen_tip("low_hp"));
    playing = false;
    // The dropped request was not kept for later; the tip has to be asked for again.
    tips->show_tip("low_hp");
    EXPECT_EQ(tips->get_showing(), "low_hp");
}

TEST_F(NotesAndTipsTest, BothWindowsAreRegisteredWithTheirTrees) {
    NoteReader::register_scene();
    TipPopup::register_scene();
    std::unique_ptr<Node> note = SceneRegistry::instantiate("client/ui/NoteReader");
    std::unique_ptr<Node> tip = SceneRegistry::instantiate("client/ui/TipPopup");
    ASSERT_TRUE(note && tip);
    for (const char* path : {"Panel", "Panel/Margin/VBox/TitleLabel", "Panel/Margin/VBox/Scroll",
                             "Panel/Margin/VBox/Scroll/BodyLabel", "Panel/Margin/VBox/CloseButton"}) {
        EXPECT_NE(note->get_node_or_null(path), nullptr) << path;
    }
    for (const char* path : {"Panel", "Panel/Margin/VBox/TitleLabel", "Panel/Margin/VBox/BodyLabel",
                             "Panel/Margin/VBox/GotItButton"}) {
        EXPECT_NE(tip->get_node_or_null(path), nullptr) << path;
    }
    // The tests above show five different ids, so those are the whole table.
    EXPECT_EQ(TipPopup::TIPS.size(), 5u);
    // The registry is shared by the whole process, so the entries are taken out again for later
    // tests.
    SceneRegistry::unregister_scene("client/ui/NoteReader");
    SceneRegistry::unregister_scene("client/ui/TipPopup");
}

}  // namespace
