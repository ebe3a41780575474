// The quest journal and tracker over a small quest table of the test's own: standings, entry
// and tracker markup (escaped quest text included), redraw rules, the tracker switch through
// the settings file, and one offscreen frame checked by pixel probes.
#include "client/ui/quest_journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "client/ui/quest_list_row.h"
#include "client/ui/quest_text.h"
#include "client/ui/quest_tracker.h"
#include "panel_fixture.h"
#include "platform/core/scene_registry.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/image.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/check_button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "render/render_fixture.h"
#include "services/settings_manager.h"
#include "shared/quests/quest_db_test_scope.h"

namespace {

// Three quests whose order matters: the tests read list rows and quests[1] by position. Square
// brackets sit in the first quest's name, hint, journal, objective text and tip, so a field that
// reached rich text unescaped would change the expected markup.
std::vector<QuestDefinition> test_quests() {
    QuestDefinition first{.id = "first",
                          .name = "The [b]First[/b]",
                          .start_hint = "Ask the [elder].",
                          .states = {"TALK", "FETCH", "COMPLETE"}};
    // The objective "give" names "logs" in .after, so its tip is held back until "logs" reaches
    // its count of 3. Objectives that set no count are done at 1 and print no figures.
    first.steps = {
        {.state = "TALK",
         .journal = "Speak to the [color=red]elder.",
         .objectives = {{.id = "talk", .text = "Talk to [i]him", .tip = "By the [fire]"}}},
        {.state = "FETCH",
         .journal = "Fetch logs.",
         .objectives = {{.id = "logs", .text = "Chop logs", .tip = "Use an axe", .count = 3},
                        {.id = "give", .text = "Hand them in", .tip = "Back to the elder", .after = "logs"}}},
        {.state = "COMPLETE", .journal = "Done."},
    };
    QuestDefinition second{.id = "second", .name = "Second", .states = {"GO", "COMPLETE"}};
    // With a journal line and no objectives, this step makes the tracker fall back to the line
    // itself.
    second.steps = {{.state = "GO", .journal = "Walk [north]."}};
    // Neither a name nor steps: the list has to show the id, and the footer still counts this
    // quest in its total.
    QuestDefinition third{.id = "third", .states = {"X", "COMPLETE"}};
    return {first, second, third};
}

// Turns pairs such as {"logs", 1} into the QuestProgress both views take. An objective left out of
// the list has no count set, which the views show as not done.
QuestProgress progress(std::initializer_list<std::pair<const char*, int>> counts) {
    QuestProgress p;
    for (const auto& [id, n] : counts) p.set(id, n);
    return p;
}

class QuestJournalTest : public PanelTest {
protected:
    // The quest table is put in place by the member initialiser, before the body runs, so settings
    // and table both exist when the two views enter the tree.
    QuestJournalTest() : _quests(test_quests()) {
        settings = add_settings();
        journal = add(std::make_unique<QuestJournal>());
        tracker = add(std::make_unique<QuestTracker>());
    }
    // Both views get every update, as the client hands them over.
    void update(const String& id, const String& state, const QuestProgress& p = {}) {
        journal->update_quest(id, state, p);
        tracker->show_quest(id, state, p);
    }
    // Gives the markup as it was set, tags and escapes included. get_parsed_text() is the one to
    // ask for what a reader sees.
    String entry() const { return journal->get_entry_text()->get_text(); }

    QuestDBTestScope _quests;
    SettingsManager* settings = nullptr;
    QuestJournal* journal = nullptr;
    QuestTracker* tracker = nullptr;
};

// Covers the three standings in one list: "first" complete, "second" under way, and "third", which
// has had no update at all and so counts as not started.
TEST_F(QuestJournalTest, TheListColoursEachQuestByItsStandingAndCountsTheCompleteOnes) {
    EXPECT_FALSE(journal->is_visible());
    update("first", "COMPLETE");
    update("second", "GO");
    journal->toggle();
    ASSERT_TRUE(journal->is_visible());
    tree.step(0.016);
    EXPECT_EQ(journal->get_title_label()->get_text(), "Quest Journal");
    // On the list page there is nothing to go back to. The button is enabled once an entry is
    // open.
    EXPECT_TRUE(journal->get_back_button()->is_disabled());
    EXPECT_TRUE(journal->get_list_scroll()->is_visible());
    EXPECT_FALSE(journal->get_entry_scroll()->is_visible());
    // The total comes from the quest table, not from the updates received: two quests were
    // reported, yet the footer says 3.
    EXPECT_EQ(journal->get_footer_label()->get_text(), "Quests completed: 1/3");
    const std::vector<QuestListRow*> rows = journal->get_rows();
    ASSERT_EQ(rows.size(), 3u);
    // A row shows its text plainly, so the brackets stay as written. Escaping here would put a
    // visible [lb] into the name.
    EXPECT_EQ(rows[0]->get_text(), "The [b]First[/b]");
    EXPECT_EQ(rows[2]->get_text(), "third") << "a quest without a name shows its id";
    const Color green(0.45f, 0.9f, 0.4f), gold(1.0f, 0.86f, 0.35f), red(1.0f, 0.36f, 0.3f);
    EXPECT_EQ(rows[0]->font_color, green);
    EXPECT_EQ(rows[1]->font_color, gold);
    EXPECT_EQ(rows[2]->font_color, red);
    ASSERT_TRUE(rows[2]->font_hover_color.has_value());
    // Each channel moves a quarter of its distance to 1: green 0.36 + 0.64 * 0.25 = 0.52, blue 0.3
    // + 0.7 * 0.25 = 0.475. The tolerance absorbs float rounding.
    EXPECT_NEAR(rows[2]->font_hover_color->g, 0.52, 1e-6) << "a quarter of the way to white";
    EXPECT_NEAR(rows[2]->font_hover_color->b, 0.475, 1e-6);

    // An update while the list shows redraws it.
    update("third", "COMPLETE");
    tree.step(0.016);
    EXPECT_EQ(journal->get_footer_label()->get_text(), "Quests completed: 2/3");
    // The rows are fetched again instead of reusing the earlier vector, so the check does not
    // depend on the redraw keeping the same row objects.
    EXPECT_EQ(journal->get_rows()[2]->font_color, green);
    EXPECT_EQ(journal->get_state("third"), "COMPLETE");
    // An id that was never reported is no error: its state is the empty string and its progress is
    // empty.
    EXPECT_EQ(journal->get_state("nobody"), "");
    EXPECT_TRUE(journal->get_progress("nobody").empty());
}

// Compares the whole markup string for each state, so spacing, tag order and blank lines are all
// fixed by this test and a change of layout has to be made here too.
TEST_F(QuestJournalTest, AnEntryEscapesQuestTextAndMarksDoneLinesTipsAndCompletion) {
    struct Case {
        const char* state;
        QuestProgress progress;
        String markup;
    };
    // Held as a String so that it can be joined to the literals with +. The two trailing spaces
    // belong to the expected text.
    const String bullet = "\xE2\x80\xA2  ";
    // Takes "first" from not started to complete. Steps already passed are struck through, the
    // current one is plain, and its objectives follow. With logs at 1 the line reads (1/3) and
    // keeps its tip, while "Hand them in" has none. With logs at 3 the line is struck and loses
    // its tip, and "Hand them in" gains one. Escaping touches the opening bracket alone: "[elder]"
    // becomes "[lb]elder]".
    const std::vector<Case> cases = {
        {"", {}, "Ask the [lb]elder]."},
        {"TALK",
         {},
         "Speak to the [lb]color=red]elder.\n\n" + bullet +
             "Talk to [lb]i]him\n[i][color=#c9b48c]     By the [lb]fire][/color][/i]"},
        {"FETCH", progress({{"logs", 1}}),
         "[s][color=#4e4238]Speak to the [lb]color=red]elder.[/color][/s]\n\nFetch logs.\n\n" + bullet +
             "Chop logs (1/3)\n[i][color=#c9b48c]     Use an axe[/color][/i]\n\n" + bullet + "Hand them in"},
        {"FETCH", progress({{"logs", 3}}),
         "[s][color=#4e4238]Speak to the [lb]color=red]elder.[/color][/s]\n\nFetch "
         "logs.\n\n[s][color=#4e4238]" +
             bullet + "Chop logs (3/3)[/color][/s]\n\n" + bullet +
             "Hand them in\n[i][color=#c9b48c]     Back to the elder[/color][/i]"},
        {"COMPLETE",
         {},
         "[s][color=#4e4238]Speak to the [lb]color=red]elder.[/color][/s]\n\n[s][color=#4e4238]Fetch "
         "logs.[/color][/s]\n\n[s][color=#4e4238]Done.[/color][/s]\n\n[center][color=#ff5c4d]QUEST "
         "COMPLETE![/color][/center]"},
    };
    journal->toggle();
    for (const Case& c : cases) {
        // The state is stored first and the entry opened after it, so each pass draws from the new
        // state even though the same quest was open in the pass before.
        journal->update_quest("first", c.state, c.progress);
        journal->open_entry("first");
        EXPECT_EQ(entry(), c.markup) << c.state;
    }
    // The title keeps its raw brackets, as the rows do, although the entry text below it is
    // escaped.
    EXPECT_EQ(journal->get_title_label()->get_text(), "The [b]First[/b]");
    EXPECT_FALSE(journal->get_back_button()->is_disabled());
    EXPECT_TRUE(journal->get_entry_scroll()->is_visible());
    EXPECT_FALSE(journal->get_list_scroll()->is_visible());
    // What the reader sees keeps every bracket.
    journal->update_quest("first", "TALK", {});
    // The entry is still open, so the update alone has redrawn it. Once parsed, [lb] is a bracket
    // again, and the quest's own "[color=red]" is read as words, not as a tag.
    EXPECT_NE(journal->get_entry_text()->get_parsed_text().find("Speak to the [color=red]elder."),
              String::npos);
    click(journal->get_back_button());
    // Going back clears the open quest as well as changing the page, so later updates redraw the
    // list and not the entry.
    EXPECT_EQ(journal->get_open_quest(), "");
    EXPECT_EQ(journal->get_title_label()->get_text(), "Quest Journal");
    click(journal->get_close_button());
    EXPECT_FALSE(journal->is_visible());
}

// An update is always stored, but what it redraws depends on what is showing: the open entry for
// its own quest, the list when that shows, and nothing while the journal is hidden.
TEST_F(QuestJournalTest, OnlyTheOpenEntryOrTheShownListIsRedrawn) {
    journal->toggle();
    update("second", "GO");
    journal->open_entry("second");
    // Kept to compare with after an update to a different quest. A journal that drew whichever
    // quest was updated last would replace this text.
    const String second_entry = entry();
    update("first", "TALK");
    EXPECT_EQ(entry(), second_entry) << "another quest's update leaves the open entry";
    EXPECT_EQ(journal->get_title_label()->get_text(), "Second");
    journal->open_entry("first");
    EXPECT_NE(entry().find("Speak to the"), String::npos) << "the stored state shows once opened";

    // Hidden, nothing is redrawn; shown again, the list is drawn from the stored states.
    journal->toggle();
    update("first", "COMPLETE");
    // Hiding keeps the open quest. It is the next toggle, the one that shows the journal, that
    // returns to the list.
    EXPECT_EQ(journal->get_open_quest(), "first");
    journal->toggle();
    tree.step(0.016);
    EXPECT_EQ(journal->get_open_quest(), "");
    EXPECT_EQ(journal->get_footer_label()->get_text(), "Quests completed: 1/3");
    // A row opens its entry.
    click(journal->get_rows()[1]);
    // Rows follow the order of the quest table, so index 1 is "second" whatever order the updates
    // came in.
    EXPECT_EQ(journal->get_open_quest(), "second");
}

// The tracker holds one quest at a time, the latest one reported as under way. Updates that start
// nothing must not push it out.
TEST_F(QuestJournalTest, TheTrackerFollowsTheQuestInProgressOnly) {
    EXPECT_FALSE(tracker->get_panel()->is_visible());
    update("first", "FETCH", progress({{"logs", 1}}));
    ASSERT_TRUE(tracker->get_panel()->is_visible());
    EXPECT_EQ(tracker->get_tracked_quest(), "first");
    EXPECT_EQ(tracker->get_title_label()->get_text(), "The [b]First[/b]");
    const String bullet = "\xE2\x80\xA2  ";
    // The tracker's markup is its own: the tip is in size 11 instead of italics, indented by four
    // spaces where the entry uses five, and objectives are parted by one newline instead of a
    // blank line.
    EXPECT_EQ(tracker->get_lines()->get_text(),
              bullet + "Chop logs (1/3)\n[font_size=11][color=#c9b48c]    Use an axe[/color][/font_size]\n" +
                  bullet + "Hand them in");
    // Both objectives are now done, so both lines are struck and no tip is left. "give" needs a
    // count of 1 and prints no figures.
    update("first", "FETCH", progress({{"logs", 3}, {"give", 1}}));
    EXPECT_EQ(tracker->get_lines()->get_text(), "[s][color=#4e4238]" + bullet +
                                                    "Chop logs (3/3)[/color][/s]\n[s][color=#4e4238]" +
                                                    bullet + "Hand them in[/color][/s]");

    // Another quest's completion, a quest with no states and one not started leave it be.
    update("third", "COMPLETE");
    update("nothing", "GO");
    update("third", "");
    EXPECT_EQ(tracker->get_tracked_quest(), "first");
    EXPECT_TRUE(tracker->get_panel()->is_visible());

    // A state without objectives shows only its last line, escaped.
    update("second", "GO");
    // The newest quest under way takes over, although "first" has not been completed.
    EXPECT_EQ(tracker->get_tracked_quest(), "second");
    EXPECT_EQ(tracker->get_lines()->get_text(), "Walk [lb]north].");
    // The tracked quest's completion ends tracking.
    update("second", "COMPLETE");
    // Tracking stops instead of falling back to "first", whose last reported state is still FETCH.
    EXPECT_EQ(tracker->get_tracked_quest(), "");
    EXPECT_FALSE(tracker->get_panel()->is_visible());
}

// The scroll area asks for as much height as its text needs, up to 300. Beyond that the text
// scrolls and the box stops growing.
TEST_F(QuestJournalTest, TheTrackerBoxFitsItsTextUpToAHeightLimit) {
    update("second", "GO");
    tree.step(0.016);
    const double short_height = tracker->get_scroll()->get_custom_minimum_size().y;
    EXPECT_GT(short_height, 0.0);
    // The area may not be taller than the text it holds, which would leave a gap below it. The
    // tiny margin is for rounding.
    EXPECT_LE(short_height, tracker->get_lines()->get_content_height() + 1e-9);

    std::vector<QuestDefinition> quests = test_quests();
    QuestStep long_step{.state = "GO"};
    for (int i = 0; i < 40; ++i)
        long_step.objectives.push_back({.id = "o" + std::to_string(i), .text = "Do it"});
    // Index 1 is "second". Its states are left alone, so "GO" is still a valid state and now has
    // forty objectives with distinct ids, o0 to o39.
    quests[1].steps = {long_step};
    // Opened while the fixture's own table scope is still alive. As a local it ends first, so the
    // two scopes close in reverse order.
    QuestDBTestScope scope(quests);
    // The same id and state as before: the tracker must read the table again and not skip a state
    // it has already shown.
    update("second", "GO");
    tree.step(0.016);
    EXPECT_EQ(tracker->get_scroll()->get_custom_minimum_size().y, 300.0);
    // The panel's real size is known only after layout has run, unlike the minimum size read
    // above, which is a stored value.
    Gui::flush_layouts();
    // With 300 for the scroll area, this leaves less than 60 for the header and margins together.
    EXPECT_LT(tracker->get_panel()->get_size().y, 360.0);
    EXPECT_GT(tracker->get_panel()->get_size().y, short_height);
}

// The settings are the one source of truth for the switch. Both the journal's check box and the
// tracker's close button write to them, and both views follow the change they signal.
TEST_F(QuestJournalTest, TheTrackerSwitchAndCloseButtonGoThroughTheSettings) {
    update("first", "TALK");
    journal->toggle();
    EXPECT_TRUE(journal->get_tracker_check()->is_pressed());
    // Counts how often the check box itself reports a change: once for the click, and not when the
    // settings move it. A box that reported those too would send the change back to the settings.
    int own_changes = 0;
    journal->get_tracker_check()->toggled.connect([&](bool) { ++own_changes; });

    click(journal->get_tracker_check());
    EXPECT_EQ(own_changes, 1);
    EXPECT_FALSE(settings->show_quest_tracker());
    EXPECT_TRUE(settings->quest_tracker_chosen);
    EXPECT_FALSE(tracker->get_panel()->is_visible()) << "hidden at once";
    {
        // A second manager reads the file afresh, so these checks prove the click was written to
        // disk without the journal being closed.
        SettingsManager stored(settings_path());
        stored.load_settings();
        EXPECT_FALSE(stored.show_quest_tracker());
        EXPECT_TRUE(stored.quest_tracker_chosen);
    }
    // Back on from the settings themselves: the switch follows without a change of its own.
    settings->set_show_quest_tracker(true);
    EXPECT_TRUE(journal->get_tracker_check()->is_pressed());
    EXPECT_TRUE(tracker->get_panel()->is_visible());
    EXPECT_EQ(own_changes, 1);

    // The tracker's close button turns the journal's switch off and is stored.
    journal->toggle();
    click(tracker->get_close_button());
    EXPECT_FALSE(tracker->get_panel()->is_visible());
    // The journal is hidden at this point, yet its check box still follows the settings.
    EXPECT_FALSE(journal->get_tracker_check()->is_pressed());
    EXPECT_EQ(own_changes, 1);
    SettingsManager stored(settings_path());
    stored.load_settings();
    EXPECT_FALSE(stored.show_quest_tracker());
    // Still tracked: switching the tracker on again shows the same quest.
    settings->set_show_quest_tracker(true);
    // Switching off hides the panel without forgetting the quest, so no new quest update is needed
    // to bring it back.
    EXPECT_EQ(tracker->get_tracked_quest(), "first");
    EXPECT_TRUE(tracker->get_panel()->is_visible());
}

// The paths are a contract: code that looks nodes up by path breaks when one is renamed or moved,
// so a change to either tree has to be made here too.
TEST_F(QuestJournalTest, TheirScenesAreRegisteredWithTheirTrees) {
    QuestJournal::register_scene();
    QuestTracker::register_scene();
    QuestListRow::register_scene();
    std::unique_ptr<Node> book = SceneRegistry::instantiate("client/ui/QuestJournal");
    std::unique_ptr<Node> box = SceneRegistry::instantiate("client/ui/QuestTracker");
    ASSERT_TRUE(book && box);
    // The instance is a temporary that lives until the comparison is finished. The pointer is only
    // compared with null and never kept.
    EXPECT_NE(dynamic_cast<Button*>(SceneRegistry::instantiate("client/ui/QuestListRow").get()), nullptr);
    for (const char* path :
         {"Panel/VBox/Header/BackButton", "Panel/VBox/Header/TitleLabel", "Panel/VBox/ListScroll",
          "Panel/VBox/ListScroll/QuestList", "Panel/VBox/EntryScroll", "Panel/VBox/EntryScroll/EntryText",
          "Panel/VBox/FooterLabel", "Panel/VBox/CloseButton", "Panel/VBox/TrackerCheck"}) {
        EXPECT_NE(book->get_node_or_null(path), nullptr) << path;
    }
    for (const char* path :
         {"Panel", "Panel/Margin/VBox/Header/TitleLabel", "Panel/Margin/VBox/Header/CloseButton",
          "Panel/Margin/VBox/Scroll", "Panel/Margin/VBox/Scroll/Lines"}) {
        EXPECT_NE(box->get_node_or_null(path), nullptr) << path;
    }
    // The registry is shared by the whole process, so the entries are taken out again for the
    // tests that follow.
    for (const char* path : {"client/ui/QuestJournal", "client/ui/QuestTracker", "client/ui/QuestListRow"})
        SceneRegistry::unregister_scene(path);
}

// Compares the three 8-bit channels one by one and ignores alpha. The limit is inclusive: with tol
// 24, 200 matches 224 but not 225.
bool near(Color a, Color b, int tol) {
    return std::abs(a.r8() - b.r8()) <= tol && std::abs(a.g8() - b.g8()) <= tol &&
           std::abs(a.b8() - b.b8()) <= tol;
}

// One matching pixel is enough, and the tolerance allows for glyph edges blended with the
// background. Right and bottom edges are excluded, so an empty rectangle gives false. The
// rectangle is not clipped to the image and must lie on it.
bool any_pixel(const Image& img, Rect2 r, Color c, int tol = 24) {
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (near(img.get_pixel(x, y), c, tol)) return true;
    return false;
}

// One frame drawn with the real fonts: each row's name in its standing's colour, and the
// tracker's tip line in the tip colour. Set CLIENT_UI_SCREENSHOT to a path to keep it.
TEST(QuestJournalScreenshot, RowsAndTrackerLinesShowTheirColours) {
    // Clears any text metrics set earlier in the process, so that this frame is laid out with the
    // fonts it is drawn with.
    TextMetrics::set(nullptr);
    if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
    QuestDBTestScope quests(test_quests());
    Offscreen screen({1280, 720});
    ASSERT_TRUE(screen.ok);
    SceneTree tree;
    Gui gui(tree);
    // The same size as the offscreen target, so a control's global rectangle can be used directly
    // as pixel coordinates in the image.
    gui.set_viewport_size({1280, 720});
    auto* layer = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
    auto* journal = layer->add_child(std::make_unique<QuestJournal>());
    auto* tracker = layer->add_child(std::make_unique<QuestTracker>());
    journal->update_quest("first", "COMPLETE", {});
    journal->update_quest("second", "GO", {});
    // The views are fed separately here and disagree on purpose: the journal needs "first"
    // complete for a green row, the tracker needs it at FETCH for a tip line.
    tracker->show_quest("first", "FETCH", progress({{"logs", 1}}));
    journal->toggle();
    tree.step(1.0 / 60.0);
    tree.step(1.0 / 60.0);
    Gui::flush_layouts();

    const Image img = screen.frame(tree.get_root());
    // Saved before the colour checks, so the picture is there to look at when one of them fails.
    if (const char* keep = std::getenv("CLIENT_UI_SCREENSHOT")) img.save_png(keep);

    const std::vector<QuestListRow*> rows = journal->get_rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(any_pixel(img, rows[0]->get_global_rect(), QuestText::COMPLETE));
    EXPECT_TRUE(any_pixel(img, rows[1]->get_global_rect(), QuestText::IN_PROGRESS));
    EXPECT_TRUE(any_pixel(img, rows[2]->get_global_rect(), QuestText::NOT_STARTED));
    // Shows that the colours tell rows apart. The tolerance is tighter than the default because a
    // loose one could let a blended edge pixel pass for the wrong colour.
    EXPECT_FALSE(any_pixel(img, rows[2]->get_global_rect(), QuestText::COMPLETE, 8));
    ASSERT_TRUE(tracker->get_panel()->is_visible());
    EXPECT_TRUE(any_pixel(img, tracker->get_lines()->get_global_rect(), Color::from_html("c9b48c")));
    EXPECT_TRUE(any_pixel(img, tracker->get_title_label()->get_global_rect(), QuestText::IN_PROGRESS));
}

}  // namespace
