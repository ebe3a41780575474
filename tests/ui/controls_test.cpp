// Controls driven by injected events: slider drags, tabs, scrolling, text fields, rich text.
#include <limits>

#include "platform/core/log.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/theme.h"
#include "platform/ui/vbox_container.h"
#include "ui_fixture.h"

namespace {
// Drives real controls through the fixture's synthetic mouse, touch, wheel and key events, then
// checks their values, signals and geometry. Tests that aim at a point run frame() first, because
// positions and sizes exist only once layout has run. Signal handlers append to local lists or
// counters, so a test can check how often a signal came as well as what it carried. Tap stands in
// for a pressable row: its two counters show whether a press stayed with the row or was taken over
// by the scroll container around it.
class Tap : public Control {
public:
    explicit Tap(String name) : Control(std::move(name)) {}
    int presses = 0;
    int cancelled = 0;

protected:
    void _gui_input(const InputEvent& e) override {
        if (e.is_left_press()) ++presses;
        // Accepts the left button's press and release alike. Other events stay unaccepted, so a
        // wheel turn over a row can still reach the scroll container.
        if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) accept_event();
    }
    void _press_cancelled() override { ++cancelled; }
};
}  // namespace

using ControlsTest = UiTest;

TEST_F(ControlsTest, SliderReportsItsValueAllAlongTheDrag) {
    auto* slider = make<HSlider>("Music");
    slider->set_offsets(100, 100, 314, 120);  // 214 wide, grabber 14: 200 px of travel
    std::vector<double> values;
    int ended = 0;
    slider->value_changed.connect([&](double v) { values.push_back(v); });
    // A drag that reports no change adds 100, so a final total of 1 proves both a single signal
    // and a true argument.
    slider->drag_ended.connect([&](bool changed) { ended += changed ? 1 : 100; });
    frame();

    // Half the 14 px grabber puts the start of travel at x 107; 50 of 200 px gives 0.25.
    press({107 + 50, 110});
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.25);
    move({107 + 150, 112}, {100, 0}, 1);
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.75);
    // Dragging past the end clamps; the pointer may leave the slider and it still follows.
    move({900, 300}, {}, 1);
    EXPECT_DOUBLE_EQ(slider->get_value(), 1.0);
    // The release lands far outside the slider and must still end the drag that began on it.
    release({900, 300});
    // Three entries, one for the press and one per move: the release itself reports no further
    // value.
    EXPECT_EQ(values, (std::vector<double>{0.25, 0.75, 1.0}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(slider->is_dragging());

    // Setting without a signal (restoring a saved volume).
    slider->set_value_no_signal(0.5);
    EXPECT_EQ(values.size(), 3u);
    // 7.0 is clamped to 1.0, which differs from the current 0.5, so a fourth signal carries the
    // clamped value.
    slider->set_value(7.0);
    EXPECT_DOUBLE_EQ(slider->get_value(), 1.0);
    EXPECT_EQ(values.back(), 1.0);
    slider->set_value(1.0);
    EXPECT_EQ(values.size(), 4u);  // no change, no signal
}

TEST_F(ControlsTest, SliderSteps) {
    auto* slider = make<HSlider>("S");
    slider->min_value = 0;
    slider->max_value = 10;
    slider->step = 1;
    slider->set_value(3.4);
    EXPECT_DOUBLE_EQ(slider->get_value(), 3.0);
    // Comparisons with NaN are false, so a plain clamp could let it through; here the slider must
    // end up at 0, its minimum.
    slider->set_value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.0);
}

TEST_F(ControlsTest, TabContainerSwitchesByHeaderAndShowsOnlyTheCurrentPage) {
    auto* tabs = make<TabContainer>("Tabs");
    tabs->set_offsets(0, 0, 400, 300);
    auto* local = child<Control>(tabs, "Local");
    auto* global = child<Control>(tabs, "Global");
    auto* priv = child<Control>(tabs, "Private");
    // Pages take their node names as titles until one is set; this one changes the header's width
    // as well.
    tabs->set_tab_title(2, "PM");
    std::vector<int> changes;
    tabs->tab_changed.connect([&](int t) { changes.push_back(t); });
    frame();

    EXPECT_EQ(tabs->get_current_tab(), 0);
    EXPECT_TRUE(local->is_visible());
    EXPECT_FALSE(global->is_visible());
    // The header strip takes the top 30 px, leaving 270 of the 300 for the page.
    EXPECT_EQ(local->get_rect(), Rect2(0, 30, 400, 270));

    // Headers: "Local" 40 + 20, "Global" 48 + 20, "PM" 16 + 20.
    EXPECT_EQ(tabs->get_tab_rect(2), Rect2(128, 0, 36, 30));
    click({130, 10});
    EXPECT_EQ(tabs->get_current_tab(), 2);
    EXPECT_TRUE(priv->is_visible());
    EXPECT_FALSE(local->is_visible());
    // The "Global" header runs from x 60 to 128, so x 70 picks tab 1.
    click({70, 10});
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));

    // A click on the page itself changes nothing; nor does setting the same tab.
    click({100, 200});
    tabs->set_current_tab(1);
    // An index past the last tab is ignored, not clamped: clamping to 2 would have added a change.
    tabs->set_current_tab(9);
    EXPECT_EQ(changes.size(), 2u);

    // Hidden headers: only code picks the page.
    tabs->set_tabs_visible(false);
    frame();
    EXPECT_EQ(global->get_rect(), Rect2(0, 0, 400, 300));
    // This point was on the "Local" header while headers were shown; now it belongs to the page.
    click({10, 10});
    EXPECT_EQ(tabs->get_current_tab(), 1);
}

TEST_F(ControlsTest, RenamingATabWidensAContainerSizedByItsHeaders) {
    auto* tabs = make<TabContainer>("Tabs");
    child<Control>(tabs, "Local");
    child<Control>(tabs, "Global");
    tabs->set_tab_title(1, "PM");
    frame();
    // No offsets are set, so the width comes from the headers: 60 for "Local" and 36 for "PM".
    EXPECT_EQ(tabs->get_size().x, 60 + 36);
    tabs->set_tab_title(1, "Private");
    frame();
    // "Private" is 7 characters of 8 px plus 20, so 76; the new title alone must trigger the new
    // layout.
    EXPECT_EQ(tabs->get_size().x, 60 + 76);
    EXPECT_EQ(tabs->get_tab_title(1), "Private");
}

TEST_F(ControlsTest, TabBarSelectsThePressedTab) {
    auto* bar = make<TabBar>("MetalTabs");
    bar->add_tab("Bronze");
    bar->add_tab("Iron");
    int changed = -1;
    bar->tab_changed.connect([&](int t) { changed = t; });
    frame();
    EXPECT_EQ(bar->get_current_tab(), 0);
    click(bar->get_tab_rect(1).get_center());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(bar->get_current_tab(), 1);
}

TEST_F(ControlsTest, WheelScrollsTheAreaEvenOverTheButtonsInIt) {
    auto* scroll = make<ScrollContainer>("Scroll");
    scroll->set_offsets(0, 0, 200, 100);
    auto* list = child<VBoxContainer>(scroll, "List");
    list->separation = 0;
    std::vector<Tap*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(child<Tap>(list, "Row"));
        // Ten rows of 30 px without gaps make 300 px of content in a 100 px window.
        rows.back()->set_custom_minimum_size({10, 30});
    }
    frame();
    wheel({50, 50}, true);
    EXPECT_EQ(scroll->get_v_scroll(), 40);
    EXPECT_EQ(list->get_position(), Vector2(0, -40));
    // What is under the pointer follows the scroll: 50 + 40 = 90 is row 3.
    click({50, 50});
    // Row 3 spans 90 to 120, so the point is exactly on its top edge, which counts as inside.
    EXPECT_EQ(rows[3]->presses, 1);
    // Ten more steps of 40 would reach 440; the offset must stop at the end of the content.
    for (int i = 0; i < 10; ++i) wheel({50, 50}, true);
    EXPECT_EQ(scroll->get_v_scroll(), 200);  // 300 - 100
    wheel({50, 50}, false);
    EXPECT_EQ(scroll->get_v_scroll(), 160);
    scroll->scroll_to_top();
    EXPECT_EQ(scroll->get_v_scroll(), 0);
    // Rows scrolled out of the window are clipped away from the pointer.
    auto* world = make<WorldCatcher>();
    // Back at the top, row 5 would lie at y 150 to 180, so only clipping to the 100 px window lets
    // the press through to the catcher.
    click({50, 150});
    EXPECT_EQ(world->presses, 1);
}

TEST_F(ControlsTest, TouchDragOnAButtonScrollsAndCancelsThePress) {
    auto* scroll = make<ScrollContainer>("Scroll");
    scroll->set_offsets(0, 0, 200, 100);
    auto* list = child<VBoxContainer>(scroll, "List");
    list->separation = 0;
    auto* first = child<Tap>(list, "Row");
    first->set_custom_minimum_size({10, 300});
    frame();

    touch({50, 80}, true);
    // A touch counts as a left press at once, before it is known whether it will become a scroll.
    EXPECT_EQ(first->presses, 1);
    touch_drag({50, 74}, {0, -6});  // under the threshold: still a press
    EXPECT_EQ(scroll->get_v_scroll(), 0);
    // The finger is now 20 px from where it landed, enough to turn the press into a scroll.
    touch_drag({50, 60}, {0, -14});
    touch_drag({50, 30}, {0, -30});
    EXPECT_EQ(first->cancelled, 1);
    EXPECT_TRUE(scroll->is_dragging());
    // 14 + 30 = 44, not the full 50 px of finger travel: the 6 px moved below the threshold are
    // not made up later.
    EXPECT_EQ(scroll->get_v_scroll(), 44);
    touch({50, 30}, false);
    EXPECT_FALSE(scroll->is_dragging());
}

TEST_F(ControlsTest, ASidewaysTouchDragOnASliderInAScrollingListStaysTheSliders) {
    auto* scroll = make<ScrollContainer>("Scroll");
    // 214 px of list beside the bar: the slider's middle is at x 107.
    scroll->set_offsets(0, 0, 214 + Theme::get().scroll_bar_width + ScrollContainer::BAR_GAP, 100);
    auto* list = child<VBoxContainer>(scroll, "List");
    list->separation = 0;
    auto* slider = child<HSlider>(list, "Volume");
    child<Control>(list, "Rest")->set_custom_minimum_size({10, 300});
    frame();
    // Without overflow the list would have nothing to scroll, and the slider would win the drag
    // for the wrong reason.
    ASSERT_GT(scroll->get_max_v_scroll(), 0);

    touch({57, 10}, true);
    // 23 px across against 4 down: the main direction decides who owns the drag.
    touch_drag({80, 14}, {23, 4});
    touch_drag({107, 16}, {27, 2});
    EXPECT_FALSE(scroll->is_dragging());
    // The finger is 100 px into the 200 px of travel that starts at x 7.
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.5);
    touch({107, 16}, false);
    EXPECT_FALSE(slider->is_dragging());
    // Up and down, the same slider's drag is the list's.
    touch({57, 10}, true);
    // The list is at its top and cannot move further this way, yet it still claims the drag and
    // ends the slider's.
    touch_drag({60, 40}, {3, 30});
    EXPECT_TRUE(scroll->is_dragging());
    EXPECT_FALSE(slider->is_dragging());
    touch({60, 40}, false);
}

TEST_F(ControlsTest, LineEditEditsUtf8AndSubmitsOnEnter) {
    auto* field = make<LineEdit>("Name");
    field->set_offsets(0, 0, 300, 30);
    std::vector<String> changes, submits;
    field->text_changed.connect([&](const String& t) { changes.push_back(t); });
    field->text_submitted.connect([&](const String& t) { submits.push_back(t); });
    frame();
    field->grab_focus();
    type("caf\xc3\xa9");
    type(" \xe2\x9c\x93");
    EXPECT_EQ(field->get_text(), "caf\xc3\xa9 \xe2\x9c\x93");
    // Deletes a whole character, here the three-byte check mark, never a single byte.
    key(Key::BACKSPACE);
    EXPECT_EQ(field->get_text(), "caf\xc3\xa9 ");
    // Steps back over the trailing space, so the next backspace hits the accented letter.
    key(Key::LEFT);
    key(Key::BACKSPACE);  // removes the whole two-byte e-acute
    EXPECT_EQ(field->get_text(), "caf ");
    key(Key::HOME);
    type("A\x01\n");  // control characters never get in
    EXPECT_EQ(field->get_text(), "A caf ");
    key(Key::ENTER);
    EXPECT_EQ(submits, (std::vector<String>{"A caf "}));
    // Three type() calls and two backspaces: one signal per edit, however many characters it
    // brings. Caret keys and Enter add none.
    EXPECT_EQ(changes.size(), 5u);
    // Text set from code is silent, so a handler that writes back to the field does not trigger
    // itself.
    field->set_text("quiet");
    EXPECT_EQ(changes.size(), 5u);
}

TEST_F(ControlsTest, LineEditLimitsAndSecretMode) {
    auto* field = make<LineEdit>("Password");
    field->max_length = 4;
    field->secret = true;
    frame();
    field->grab_focus();
    type("p\xc3\xa4sswd");
    // The limit counts characters, not bytes: these four take five bytes. Input that is too long
    // is cut to what fits, not refused whole.
    EXPECT_EQ(field->get_text(), "p\xc3\xa4ss");
    // One bullet per character, so the two-byte letter does not show as two.
    EXPECT_EQ(field->get_display_text(), "\u2022\u2022\u2022\u2022");
    type("x");
    EXPECT_EQ(field->get_text(), "p\xc3\xa4ss");
    // The field still has the focus, but the key must no longer change it.
    field->editable = false;
    key(Key::BACKSPACE);
    EXPECT_EQ(field->get_text(), "p\xc3\xa4ss");
}

TEST_F(ControlsTest, ClickPlacesTheCaret) {
    auto* field = make<LineEdit>("F");
    field->set_offsets(0, 0, 300, 30);
    field->set_text("abcdef");
    frame();
    // Two pixels past the boundary is less than half a character, so the caret goes to 3 and not
    // on to 4.
    click({6 + 8 * 3 + 2, 10});  // margin 6, 8 px per character: after "abc"
    EXPECT_EQ(field->get_caret(), 3u);
    type("X");
    EXPECT_EQ(field->get_text(), "abcXdef");
}

TEST_F(ControlsTest, TextEditEntersLinesAndMovesBetweenThem) {
    auto* box = make<TextEdit>("Body");
    box->set_offsets(0, 0, 300, 200);
    int changes = 0;
    box->text_changed.connect([&] { ++changes; });
    frame();
    box->grab_focus();
    type("first");
    key(Key::ENTER);
    type("2nd");
    EXPECT_EQ(box->get_text(), "first\n2nd");
    EXPECT_EQ(box->get_line_count(), 2);
    key(Key::UP);  // column 3 of the line above
    type("|");
    EXPECT_EQ(box->get_text(), "fir|st\n2nd");
    key(Key::END);
    key(Key::DOWN);
    EXPECT_EQ(box->get_caret_line(), 1);
    // "first", Enter, "2nd" and "|" make four edits; moving the caret is not a change.
    EXPECT_EQ(changes, 4);
}

TEST_F(ControlsTest, TextEditKeepsTheCaretInViewBothWays) {
    // 100 x 68: 88 px of line (11 characters) and three 20 px lines inside the margins.
    auto* box = make<TextEdit>("TextEdit");
    box->set_text("first\nsecond\nthird");  // before the box has its size, as a panel opens
    box->set_offsets(0, 0, 100, 68);
    frame();
    // All three lines fit now, so no scroll offset may remain from the time when the box had no
    // size.
    EXPECT_EQ(box->get_first_visible_line(), 0);
    box->grab_focus();
    key(Key::ENTER);
    type("fourth");
    EXPECT_EQ(box->get_first_visible_line(), 1);
    // A line longer than the box scrolls sideways under the caret, and back.
    type(" is a long line");
    // "fourth is a long line" has 21 characters of 8 px; the offset puts its end at the right edge
    // of the 88 px view.
    EXPECT_EQ(box->get_scroll_x(), 21 * 8 - 88);
    key(Key::HOME);
    EXPECT_EQ(box->get_scroll_x(), 0);
}

TEST_F(ControlsTest, RichTextAppendsLinesFollowsTheNewestAndScrollsToTop) {
    auto* log = make<RichTextLabel>("GameLog");
    log->set_offsets(0, 0, 200, 100);
    log->scroll_following = true;
    frame();
    for (int i = 0; i < 10; ++i) log->append_line(str_format("[b]line[/b] %d", i));
    frame();
    EXPECT_EQ(log->get_paragraph_count(), 10);
    // Ten lines of 20 px; with 100 px in view, the furthest offset is 100.
    EXPECT_EQ(log->get_content_height(), 200);
    EXPECT_EQ(log->get_v_scroll(), 100);
    log->append_line("newest");
    // Read without a frame() in between: appending updates the height to 220 and the offset to 120
    // straight away.
    EXPECT_EQ(log->get_v_scroll(), 120);
    wheel({10, 10}, true);  // already at the end
    EXPECT_EQ(log->get_v_scroll(), 120);
    wheel({10, 10}, false);
    EXPECT_EQ(log->get_v_scroll(), 80);
    log->scroll_to_top();
    EXPECT_EQ(log->get_v_scroll(), 0);
    // The first 13 characters are two 6-character lines and a newline, with the bold tags gone.
    EXPECT_EQ(log->get_parsed_text().substr(0, 13), "line 0\nline 1");
}

TEST_F(ControlsTest, ATouchDragScrollsALogUpAndDown) {
    auto* log = make<RichTextLabel>("LocalLog");
    log->set_offsets(0, 0, 200, 100);
    for (int i = 0; i < 10; ++i) log->append_line(str_format("line %d", i));  // 200 px
    frame();
    // This log does not follow its newest line, so the test moves it to the end itself.
    log->set_v_scroll(100);
    touch({50, 20}, true);
    touch_drag({50, 35}, {0, 15});
    touch_drag({50, 60}, {0, 25});
    // 100 - 15 - 25: the first step is already long enough to count in full.
    EXPECT_EQ(log->get_v_scroll(), 60);  // the text follows the finger down
    // 60 + 50 would be 110, past the end at 100.
    touch_drag({50, 10}, {0, -50});
    EXPECT_EQ(log->get_v_scroll(), 100);  // and back up, no further than its end
    touch({50, 10}, false);
    // A sideways drag leaves it where it is.
    touch({50, 20}, true);
    touch_drag({90, 22}, {40, 2});
    touch({90, 22}, false);
    EXPECT_EQ(log->get_v_scroll(), 100);
}

TEST_F(ControlsTest, RichTextWrapsAndFitsItsContent) {
    auto* box = make<VBoxContainer>("Tracker");
    box->set_offsets(0, 0, 80, 0);
    auto* text = child<RichTextLabel>(box, "Text");
    // Makes the label as tall as its wrapped text, which lets the box grow from its height of 0.
    text->set_fit_content(true);
    // The first line needs 13 x 8 = 104 px, more than the 80 available, so it breaks before
    // "three".
    text->set_text("[center]one two three[/center]\n[font_size=32]Big[/font_size]");
    frame();
    // "one two" / "three" at 80 px, then one line at 40 px tall.
    EXPECT_EQ(text->get_line_count(), 3);
    EXPECT_EQ(text->get_content_height(), 20 + 20 + 40);
    EXPECT_EQ(box->get_size(), Vector2(80, 80));
    const auto placed = text->get_placed_paragraphs();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].layout->fragments.front().centered);
    // Paragraphs are counted before wrapping: the first fills two 20 px lines, so the second
    // starts at 40.
    EXPECT_EQ(placed[1].top, 40);
    // Unknown markup shows as it is.
    text->set_text("[img]x.png[/img]");
    EXPECT_EQ(text->get_parsed_text(), "[img]x.png[/img]");
    text->clear();
    frame();
    EXPECT_EQ(text->get_content_height(), 0);
}

TEST_F(ControlsTest, AddTextIsShownExactlyAsGiven) {
    auto* log = make<RichTextLabel>("Chat");
    log->append_text("[b]Ann[/b]: ");
    // append_text reads markup; add_text keeps brackets as plain characters, so a chat message
    // cannot style itself or pose as another line.
    log->add_text("[color=#ff0000]fake[/color]");
    EXPECT_EQ(log->get_parsed_text(), "Ann: [color=#ff0000]fake[/color]");
}

TEST_F(ControlsTest, ProgressBarClampsAndReportsItsRatio) {
    auto* bar = make<ProgressBar>("XPBar");
    bar->max_value = 200;
    bar->set_value(50);
    EXPECT_DOUBLE_EQ(bar->get_ratio(), 0.25);
    EXPECT_EQ(bar->get_percentage_text(), "25%");
    bar->set_value(500);
    EXPECT_DOUBLE_EQ(bar->get_ratio(), 1.0);
    // With an empty range the ratio would divide by zero; it must come out as 0.
    bar->min_value = bar->max_value = 5;
    EXPECT_DOUBLE_EQ(bar->get_ratio(), 0.0);
}

TEST_F(ControlsTest, ADragInterruptedOnTheWayStillEnds) {
    // However the drag is interrupted, drag_ended comes exactly once and the slider is not left
    // dragging (nor following a pointer whose release it will never see).
    enum class Ends { AT_ONCE, ON_RELEASE };
    // `ends` tells whether drag_ended must have come by the next frame or may wait for the
    // release. `frees` marks a slider that is gone after that frame, so its pointer must not be
    // used again.
    struct Case {
        const char* name;
        void (*interrupt)(Control* slider, Control* window);
        Ends ends;
        bool frees;
    };
    const Case cases[] = {
        {"slider hidden", [](Control* s, Control*) { s->hide(); }, Ends::AT_ONCE, false},
        {"window hidden", [](Control*, Control* w) { w->hide(); }, Ends::AT_ONCE, false},
        {"slider freed", [](Control* s, Control*) { s->queue_free(); }, Ends::AT_ONCE, true},
        {"slider disabled", [](Control* s, Control*) { s->set_disabled(true); }, Ends::ON_RELEASE, false},
    };
    for (const Case& c : cases) {
        auto* window = make<VBoxContainer>("Window");
        window->set_offsets(0, 0, 214, 20);
        auto* slider = child<HSlider>(window, "Music");
        std::vector<bool> ended;
        slider->drag_ended.connect([&](bool changed) { ended.push_back(changed); });
        frame();
        // Moves the value to 0.25, which is why drag_ended must report true in each case.
        press({57, 10});
        c.interrupt(slider, window);
        // queue_free() only takes effect during a frame, so the checks have to wait for this one.
        frame();
        if (c.ends == Ends::AT_ONCE) {
            EXPECT_EQ(ended, (std::vector<bool>{true})) << c.name;
            EXPECT_EQ(gui->get_pressed_control(), nullptr) << c.name;
        }
        if (!c.frees) {
            // A slider that still followed the pointer would go to 0.75 here.
            move({157, 10}, {100, 0}, 1);
            EXPECT_DOUBLE_EQ(slider->get_value(), 0.25) << c.name;  // no longer follows
        }
        // For a drag that has already ended this must add no second signal; for the disabled
        // slider it brings the first.
        release({57, 10});
        EXPECT_EQ(ended, (std::vector<bool>{true})) << c.name;
        EXPECT_EQ(gui->get_pressed_control(), nullptr) << c.name;
        if (!c.frees) {
            EXPECT_FALSE(slider->is_dragging()) << c.name;
        }
        // Clears the spot for the next case's window, which has the same rectangle. The frame()
        // frees the slider while `ended`, captured by reference in its handler, still exists.
        window->queue_free();
        frame();
    }
}
