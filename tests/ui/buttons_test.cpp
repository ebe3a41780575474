// Buttons, check boxes, option lists, links and tooltips driven by injected events.
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/check_button.h"
#include "platform/ui/link_button.h"
#include "platform/ui/option_button.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/theme.h"
#include "platform/ui/tooltip_popup.h"
#include "support/draw_recording.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

using ButtonsTest = UiTest;

// Drives button controls with injected pointer and touch input and checks their signals, state and
// drawing. The tests build controls under the fixture's tree, run a frame so that they are laid
// out, inject events at fixed screen positions and compare what the signal handlers collected.
// Passing a number to frame() advances time, which the tooltip tests rely on. State shared between
// tests, such as the link opener and the theme's font size, is put back by the test that changes
// it.
TEST_F(ButtonsTest, PressedFiresOnAReleaseOverTheButton) {
    auto* button = make<Button>("Login", "Log in");
    button->set_offsets(100, 100, 200, 130);
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    frame();
    click({150, 115});
    EXPECT_EQ(pressed, 1);
    // Dragged off before letting go: nothing.
    press({150, 115});
    EXPECT_TRUE(button->is_held());
    move({400, 400}, {}, 1);
    // With the pointer off the button it no longer looks pressed, even before the release.
    EXPECT_EQ(button->get_draw_mode(), BaseButton::DrawMode::NORMAL);
    release({400, 400});
    EXPECT_EQ(pressed, 1);
    // Disabled: the press stops there but does nothing.
    auto* world = make<WorldCatcher>();
    button->set_disabled(true);
    click({150, 115});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(world->presses, 0);
    // A touch is a left press.
    button->set_disabled(false);
    // Down and up together make one press, taking the count from 1 to 2.
    touch({150, 115}, true);
    touch({150, 115}, false);
    EXPECT_EQ(pressed, 2);
    // The right button does not press a button.
    click({150, 115}, MouseButton::RIGHT);
    EXPECT_EQ(pressed, 2);
}

TEST_F(ButtonsTest, ToggleModeFlipsAndHoverChangesTheCaptionColour) {
    auto* button = make<Button>("Run", "Run");
    button->toggle_mode = true;
    button->set_offsets(0, 0, 80, 30);
    button->font_color = Color(1, 0, 0);
    button->font_hover_color = Color(0, 1, 0);
    std::vector<bool> toggles;
    button->toggled.connect([&](bool on) { toggles.push_back(on); });
    frame();
    // Read before the pointer arrives, so this is the plain colour; the move below brings in the
    // hover one.
    EXPECT_EQ(button->get_current_font_color(), Color(1, 0, 0));
    move({10, 10});
    EXPECT_TRUE(button->is_hovered());
    EXPECT_EQ(button->get_current_font_color(), Color(0, 1, 0));
    click({10, 10});
    click({10, 10});
    // The signal carries the new state: the first click turns it on, the second off.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    move({500, 500});
    EXPECT_FALSE(button->is_hovered());
}

TEST_F(ButtonsTest, CheckBoxTogglesAndCanBeSetWithoutASignal) {
    auto* check = make<CheckBox>("FullscreenCheck", "Full screen");
    check->set_offsets(0, 0, 200, 24);
    std::vector<bool> toggles;
    check->toggled.connect([&](bool on) { toggles.push_back(on); });
    frame();
    check->set_pressed_no_signal(true);
    EXPECT_TRUE(check->is_pressed());
    EXPECT_TRUE(toggles.empty());
    // The box was already on from the silent call, so this click turns it off and the first
    // recorded value is false.
    click({5, 12});
    EXPECT_FALSE(check->is_pressed());
    check->set_pressed(true);
    // Sets the state it already has, so no third entry appears in the list.
    check->set_pressed(true);
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
    // A switch is the same control drawn differently.
    auto* sw = make<CheckButton>("HapticsCheck");
    EXPECT_TRUE(sw->toggle_mode);
    EXPECT_EQ(sw->get_indicator_rect().size.x, 2 * check->get_indicator_rect().size.x);
}

TEST_F(ButtonsTest, ButtonSizeFollowsItsCaption) {
    auto* button = make<Button>("B", "Close");
    frame();
    // 5 characters at 8 px, margins 10 + 10; one 20 px line, margins 5 + 5.
    EXPECT_EQ(button->get_size(), Vector2(60, 30));
    button->set_text("Head\n--");
    frame();
    // The longest line sets the width: 4 characters at 8 px plus 20 is 52. Two 20 px lines plus 10
    // make 50.
    EXPECT_EQ(button->get_size(), Vector2(52, 50));
}

TEST_F(ButtonsTest, OptionButtonOpensItsListBelowAndReportsTheChoice) {
    auto* kinds = make<OptionButton>("KindOption");
    kinds->set_offsets(100, 100, 300, 130);
    kinds->add_item("Bug", 10);
    kinds->add_item("Idea", 20);
    kinds->add_item("Other", 30);
    std::vector<int> picked;
    kinds->item_selected.connect([&](int i) { picked.push_back(i); });
    frame();
    // The first item is selected without a choice being made, and without a signal: the list of
    // picks later holds only the click's entry.
    EXPECT_EQ(kinds->get_selected(), 0);
    EXPECT_EQ(kinds->get_text(), "Bug");

    click({150, 115});
    PopupMenu* list = kinds->get_popup();
    ASSERT_TRUE(list->is_open());
    // The list starts at the button's left edge, 100, and its bottom edge, 130.
    EXPECT_EQ(list->get_global_position(), Vector2(100, 130));
    // Item rectangles are relative to the list, so its screen position is added.
    click(Vector2(100, 130) + list->get_item_rect(2).get_center());
    EXPECT_FALSE(list->is_open());
    // The signal reports the index, 2, and not the item's id, 30.
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_EQ(kinds->get_selected_id(), 30);
    EXPECT_EQ(kinds->get_text(), "Other");

    kinds->select(1);
    // Selecting from code changes the choice but sends no signal, so the count stays at 1.
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(kinds->get_selected_id(), 20);
    // There are three items, so index 7 is out of range and clears the selection.
    kinds->select(7);
    EXPECT_EQ(kinds->get_selected(), -1);
}

TEST_F(ButtonsTest, LinkButtonOpensOnlyWebAddresses) {
    std::vector<String> opened;
    // Stands in for the real opener, so the test records addresses and starts no browser. It is
    // static and outlives the link, hence the reset at the end.
    LinkButton::set_opener([&](const String& a) {
        opened.push_back(a);
        return true;
    });
    auto* link = make<LinkButton>("CommunityLink", "Join us");
    link->uri = "https://example.org/chat";
    link->set_offsets(0, 0, 100, 20);
    frame();
    click({5, 5});
    EXPECT_EQ(opened, (std::vector<String>{"https://example.org/chat"}));

    LogCapture logs;
    // These cover other schemes, a missing host, and a space or line break inside the address. The
    // upper-case scheme is the exception: it is accepted, as schemes ignore case.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:///x",
                            "HTTPS://ok.example", "https://a b", "https://x\n"}) {
        link->uri = bad;
        click({5, 5});
    }
    // One from the first click and one from the HTTPS address.
    EXPECT_EQ(opened.size(), 2u);  // only the upper-case https one
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[LinkButton] Refused to open the address: file:///etc/passwd"));
    LinkButton::set_opener(nullptr);
}

TEST_F(ButtonsTest, TooltipShowsAfterTheDelayAndHidesOnLeaving) {
    auto* button = make<Button>("Auto", "A");
    button->tooltip_text = "Auto-retaliate: on";
    // Close to the bottom right corner of the 1280 by 720 screen, so a tooltip opening down and to
    // the right would not fit.
    button->set_offsets(1200, 680, 1270, 710);
    frame();
    TooltipPopup* tip = gui->get_tooltip();
    move({1250, 700});
    // The delay lies between the two checks: 0.3 seconds is too short and 0.6 in total is enough.
    frame(0.3);
    EXPECT_FALSE(tip->is_visible());
    frame(0.3);
    ASSERT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->get_text(), "Auto-retaliate: on");
    // Near the screen's corner it opens up and to the left, still on the screen.
    const Rect2 r = tip->get_global_rect();
    EXPECT_LE(r.end().x, 1280);
    EXPECT_LE(r.end().y, 720);
    move({10, 10});
    EXPECT_FALSE(tip->is_visible());
    // Waiting longer must not bring it back once the pointer has left.
    frame(1.0);
    EXPECT_FALSE(tip->is_visible());
}

TEST_F(ButtonsTest, AButtonInterruptedWhileHeldComesBackUnpressed) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, because the lambdas in the table capture nothing.
        void (*interrupt)(Control* window, Button* button);
        void (*restore)(Control* window, Button* button);
    };
    const Case cases[] = {
        // The cancel key closed the window under the held pointer.
        {"window hidden", [](Control* w, Button*) { w->hide(); }, [](Control* w, Button*) { w->show(); }},
        // A server answer disabled the button while it was held.
        {"button disabled", [](Control*, Button* b) { b->set_disabled(true); },
         [](Control*, Button* b) { b->set_disabled(false); }},
    };
    for (const Case& c : cases) {
        auto* window = make<PanelContainer>("Settings");
        window->set_offsets(0, 0, 200, 100);
        auto* close = child<Button>(window, "CloseButton", "Close");
        int pressed = 0;
        close->pressed.connect([&] { ++pressed; });
        frame();
        press({20, 20});
        // Makes sure the press really landed; otherwise the checks after the interruption would
        // pass without proving anything.
        ASSERT_EQ(close->get_draw_mode(), BaseButton::DrawMode::PRESSED) << c.name;
        c.interrupt(window, close);
        // The release comes while the button is hidden or disabled, so the button has to forget
        // the press because of the interruption itself.
        release({20, 20});
        c.restore(window, close);
        frame();
        EXPECT_FALSE(close->is_held()) << c.name;
        EXPECT_NE(close->get_draw_mode(), BaseButton::DrawMode::PRESSED) << c.name;
        EXPECT_EQ(pressed, 0) << c.name;
        // Removes this case's window before the next one is built in the same place, where both
        // would compete for the pointer.
        window->queue_free();
        frame();
    }
}

TEST_F(ButtonsTest, TooltipComesBackWithItsNewTextAfterAClick) {
    auto* button = make<Button>("AutoRetaliateButton", "A");
    button->tooltip_text = "Auto-retaliate: on";
    // Changes the text during the click, while the old tooltip is still showing.
    button->pressed.connect([&] { button->tooltip_text = "Auto-retaliate: off"; });
    button->set_offsets(100, 100, 140, 130);
    frame();
    TooltipPopup* tip = gui->get_tooltip();
    move({110, 110});
    frame(0.6);
    ASSERT_TRUE(tip->is_visible());
    click({110, 110});
    EXPECT_FALSE(tip->is_visible());
    frame(1.0);
    EXPECT_FALSE(tip->is_visible());  // not without the pointer moving
    // A small move that stays on the button is enough to start the delay again, and the tooltip
    // then reads the new text.
    move({112, 111});
    frame(0.6);
    ASSERT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->get_text(), "Auto-retaliate: off");
}

// A button keeps its caption laid out between frames: after every change it draws what a new
// button in the same state draws.
TEST_F(ButtonsTest, TheCaptionDrawnFollowsEveryChangeOfTextAndSize) {
    // Draws the whole tree but keeps only the text commands that belong to the given button, each
    // with its rectangle, so both wording and placement are compared.
    const auto caption = [this](const Button* b) {
        std::vector<std::pair<std::string, Rect2>> out;
        for (const DrawCommand& c : record_draws(tree.get_root(), {1280, 720}))
            if (c.kind == DrawCommand::Kind::TEXT && c.item == b) out.emplace_back(c.text, c.rect);
        return out;
    };
    struct Case {
        const char* what;
        String text;
        int font_size;   // 0: the theme's
        int theme_size;  // the theme's size meanwhile
    };
    const int theme_size = Theme::get().font_size;
    // The first case changes nothing and serves as the control; each of the others changes one
    // thing.
    const Case cases[] = {
        {"nothing", "Close", 0, theme_size},
        {"the text", "Open all", 0, theme_size},
        {"the text to two lines", "Open\nall", 0, theme_size},
        {"the text to nothing", "", 0, theme_size},
        {"its own size", "Close", 24, theme_size},
        {"the theme's size", "Close", 0, theme_size + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = make<Button>("B", "Close");
        button->set_rect(Rect2(0, 0, 200, 60));
        frame();
        // Drawing once before the change lets the button store a layout; without this there would
        // be no stale one to catch.
        ASSERT_EQ(caption(button).size(), 1u);
        button->set_text(c.text);
        button->set_font_size(c.font_size);
        Theme::get().font_size = c.theme_size;
        frame();
        // Held as plain values, so the comparison still works after this button is freed.
        const auto drawn = caption(button);
        button->queue_free();
        auto* fresh = make<Button>("Fresh", c.text);
        fresh->set_font_size(c.font_size);
        // The same rectangle as the first button, so a difference can only come from the caption.
        fresh->set_rect(Rect2(0, 0, 200, 60));
        frame();
        EXPECT_EQ(drawn, caption(fresh));
        // The theme is shared, so the size goes back before the next case builds its button.
        Theme::get().font_size = theme_size;
        fresh->queue_free();
        frame();
    }
}
