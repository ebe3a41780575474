// The HUD driven through its own buttons: which signal each press gives, the run and
// auto-retaliate flags with their icons, toasts, Dash, coordinates and the phone bar.
#include "client/ui/hud.h"

#include <gtest/gtest.h>

#include <map>

#include "client/ui/zone_indicator.h"
#include "hud_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace {

class HudViewTest : public HudTest {
protected:
    HUD* make_hud() {
        // Four distinct icons, so each flag state can be told by its picture.
        write_png(String(HUD::WALK_ICON), Image(4, 4, Color(0, 1, 0)));
        write_png(String(HUD::RUN_ICON), Image(4, 4, Color(1, 0, 0)));
        write_png(String(HUD::AUTO_ON_ICON), Image(4, 4, Color(0, 0, 1)));
        write_png(String(HUD::AUTO_OFF_ICON), Image(4, 4, Color(1, 1, 0)));
        HUD* hud = add(std::make_unique<HUD>());
        frame();
        return hud;
    }
};

TEST_F(HudViewTest, EachBarButtonEmitsOnlyItsOwnSignal) {
    HUD* hud = make_hud();
    std::vector<String> fired;
    // Signals without arguments can share one map and one handler; the two that carry a bool are
    // connected apart below. dash_activated has no row in `cases` and is pressed on its own at the
    // end.
    const std::map<String, Signal<>*> signals = {
        {"will_button_pressed", &hud->will_button_pressed},
        {"echo_panel_toggled", &hud->echo_panel_toggled},
        {"skills_panel_toggled", &hud->skills_panel_toggled},
        {"quests_toggled", &hud->quests_toggled},
        {"inventory_toggled", &hud->inventory_toggled},
        {"equipment_toggled", &hud->equipment_toggled},
        {"settings_toggled", &hud->settings_toggled},
        {"chat_toggled", &hud->chat_toggled},
        {"dash_activated", &hud->dash_activated},
    };
    for (const auto& [name, signal] : signals) signal->connect([&fired, n = name] { fired.push_back(n); });
    hud->auto_retaliate_toggled.connect([&](bool) { fired.push_back("auto_retaliate_toggled"); });
    hud->run_toggled.connect([&](bool) { fired.push_back("run_toggled"); });

    const std::vector<std::pair<const char*, const char*>> cases = {
        {"WillButton", "will_button_pressed"},
        {"EchoButton", "echo_panel_toggled"},
        {"SkillsButton", "skills_panel_toggled"},
        {"QuestsButton", "quests_toggled"},
        {"InventoryButton", "inventory_toggled"},
        {"EquipmentButton", "equipment_toggled"},
        {"SettingsButton", "settings_toggled"},
        {"ChatButton", "chat_toggled"},
        {"AutoRetaliateButton", "auto_retaliate_toggled"},
        {"RunButton", "run_toggled"},
    };
    for (const auto& [button, signal] : cases) {
        // Starting from an empty list, equality with a single name proves three things at once:
        // the right signal, fired once, and no other with it.
        fired.clear();
        Button* b = hud->get_button(button);
        ASSERT_NE(b, nullptr) << button;
        click(b);
        EXPECT_EQ(fired, std::vector<String>{signal}) << button;
    }
    // No will points have been set, so a new HUD's Dash has to take presses before the first
    // set_dash_wp_enabled call.
    fired.clear();
    click(hud->get_dash_button());
    EXPECT_EQ(fired, std::vector<String>{"dash_activated"});
}

TEST_F(HudViewTest, RunButtonFlipsTheFlagIconAndTooltipBeforeReporting) {
    HUD* hud = make_hud();
    Button* run = hud->get_run_button();
    EXPECT_FALSE(hud->is_running());
    EXPECT_EQ(run->get_icon(), hud->walk_icon);
    EXPECT_EQ(run->tooltip_text, "Walking — click to run");

    std::vector<bool> reported;
    hud->run_toggled.connect([&](bool running) {
        // The HUD has already flipped when it reports.
        EXPECT_EQ(hud->is_running(), running);
        reported.push_back(running);
    });
    click(run);
    EXPECT_TRUE(hud->is_running());
    EXPECT_EQ(run->get_icon(), hud->run_icon);
    EXPECT_EQ(run->tooltip_text, "Running — click to walk");
    click(run);
    EXPECT_FALSE(hud->is_running());
    EXPECT_EQ(run->get_icon(), hud->walk_icon);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(HudViewTest, TheTogglesSayTheirStateAndKeepTheirWidth) {
    HUD* hud = make_hud();
    Button* run = hud->get_run_button();
    Button* retaliate = hud->get_auto_retaliate_button();
    Gui::flush_layouts();
    // The widths are read after a flush so that they are settled ones. "Walk" to "Run" gets
    // shorter and "Auto on" to "Auto off" longer, so the test covers a button that might shrink
    // and one that might grow.
    const double run_width = run->get_size().x, retaliate_width = retaliate->get_size().x;
    EXPECT_EQ(run->get_text(), "Walk");
    EXPECT_EQ(retaliate->get_text(), "Auto on");
    click(run);
    click(retaliate);
    // Without this second flush the sizes could still be those from before the presses, and the
    // comparison would prove nothing.
    Gui::flush_layouts();
    EXPECT_EQ(run->get_text(), "Run");
    EXPECT_EQ(retaliate->get_text(), "Auto off");
    EXPECT_EQ(run->get_size().x, run_width) << "a flip never reflows the bar";
    EXPECT_EQ(retaliate->get_size().x, retaliate_width);
}

TEST_F(HudViewTest, AutoRetaliateStartsOnAndEachPressReportsTheNewFlag) {
    HUD* hud = make_hud();
    Button* button = hud->get_auto_retaliate_button();
    // Were the two icons equal, say because neither loaded, the icon checks below would pass
    // whatever the flag.
    ASSERT_NE(hud->auto_on_icon, hud->auto_off_icon);
    EXPECT_TRUE(hud->is_auto_retaliate());
    EXPECT_EQ(button->get_icon(), hud->auto_on_icon);
    EXPECT_EQ(button->tooltip_text, "Auto-retaliate: on");

    std::vector<bool> reported;
    hud->auto_retaliate_toggled.connect([&](bool on) { reported.push_back(on); });
    click(button);
    EXPECT_FALSE(hud->is_auto_retaliate());
    EXPECT_EQ(button->get_icon(), hud->auto_off_icon);
    EXPECT_EQ(button->tooltip_text, "Auto-retaliate: off");
    // This press turns the flag on again, so the set_auto_retaliate(false) below is a real change,
    // and a report of it would show as a third entry.
    click(button);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));

    // Told by the client, the HUD shows the flag without reporting it back.
    hud->set_auto_retaliate(false);
    EXPECT_EQ(button->get_icon(), hud->auto_off_icon);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(HudViewTest, ANewToastReplacesTheShownOneAndRunsItsOwnTime) {
    HUD* hud = make_hud();
    Label* toast = hud->get_toast();
    EXPECT_FALSE(toast->is_visible());
    std::vector<String> posted;
    hud->toast_posted.connect([&](const String& m) { posted.push_back(m); });

    hud->show_toast("You feel rested.");
    run_for(1.0);
    // Square brackets are plain text to the toast: both the label and toast_posted give the
    // message back as it came in.
    hud->show_toast("[b]Level up![/b]");
    EXPECT_EQ(toast->get_text(), "[b]Level up![/b]");
    // 2.4 s after the second toast, 3.4 s after the first. The next step reaches 2.6 s, so a toast
    // lasts between 2.4 and 2.6 s, and the first one's timer, had it gone on, would have hidden
    // the second by now.
    run_for(2.4);
    EXPECT_TRUE(toast->is_visible()) << "the second toast counts from its own start";
    run_for(0.2);
    EXPECT_FALSE(toast->is_visible());
    EXPECT_EQ(posted, (std::vector<String>{"You feel rested.", "[b]Level up![/b]"}));
}

TEST_F(HudViewTest, DashNeedsFiveWillPointsAndShowsWhenArmed) {
    HUD* hud = make_hud();
    Button* dash = hud->get_dash_button();
    int dashes = 0;
    hud->dash_activated.connect([&] { ++dashes; });
    // 4 and 5 are the two sides of the threshold. At 4 the button is pressed as well, to show that
    // being disabled really holds the signal back.
    hud->set_dash_wp_enabled(4);
    EXPECT_TRUE(dash->is_disabled());
    click(dash);
    EXPECT_EQ(dashes, 0);
    hud->set_dash_wp_enabled(5);
    EXPECT_FALSE(dash->is_disabled());
    click(dash);
    EXPECT_EQ(dashes, 1);

    hud->set_dash_mode(true);
    EXPECT_EQ(dash->modulate, Color(0.4f, 0.85f, 1.0f));
    hud->set_dash_mode(false);
    EXPECT_EQ(dash->modulate, Color(1, 1, 1, 1));
}

TEST_F(HudViewTest, CoordinatesShowXThenY) {
    HUD* hud = make_hud();
    hud->update_coords(Vector2i(212, -3));
    EXPECT_EQ(hud->get_coords_label()->get_text(), "(212, -3)");
}

TEST_F(HudViewTest, OnAPhoneTheBarGrowsAboutTheMiddleOfItsBottomEdge) {
    const HUD* desktop = make_hud();
    const Transform2D flat = desktop->get_bar()->get_global_transform();
    const Vector2 size = desktop->get_bar()->get_size();
    const Vector2 button_far_right = desktop->get_button("RunButton")->get_global_rect().end();
    // Off the tree, the desktop HUD can't take the presses meant for the phone one. The
    // measurements above are copies, so nothing reads `desktop` after this.
    tree.get_root()->remove_child(const_cast<HUD*>(desktop));

    // Set before the HUD is built, so its constructor already sees a phone; the fixture's
    // destructor clears this global again for the next test.
    as_phone();
    HUD* hud = add(std::make_unique<HUD>());
    frame();
    const Transform2D scaled = hud->get_bar()->get_global_transform();
    // A point in the bar's own coordinates. Scaling about it leaves it in place on the screen, so
    // the flat and the scaled transform must agree there, while the top edge comes out
    // MOBILE_BAR_SCALE times as wide.
    const Vector2 bottom_middle(size.x * 0.5, size.y);
    EXPECT_NEAR(scaled.xform(bottom_middle).x, flat.xform(bottom_middle).x, 1e-6);
    EXPECT_NEAR(scaled.xform(bottom_middle).y, flat.xform(bottom_middle).y, 1e-6);
    EXPECT_NEAR(scaled.xform(Vector2(size.x, 0)).x - scaled.xform(Vector2()).x,
                size.x * HUD::MOBILE_BAR_SCALE, 1e-6);
    // A tap just past where the unscaled bar ended lands on its last button.
    int runs = 0;
    hud->run_toggled.connect([&](bool) { ++runs; });
    // 2 px right of and 3 px above the bottom right corner of the unscaled Run button: outside the
    // desktop button, so the press counts only if the hit area has grown too.
    press_at(button_far_right + Vector2(2.0, -3.0));
    EXPECT_EQ(runs, 1);
    // Dash moves out with the bar: Run's whole face is Run's.
    const Button* run = hud->get_run_button();
    const Transform2D run_xform = run->get_global_transform();
    // get_size() is in the button's own units, so both corners go through the global transform to
    // give the rect as drawn.
    const Vector2 run_start = run_xform.xform(Vector2()), run_end = run_xform.xform(run->get_size());
    const Rect2 run_drawn(run_start, run_end - run_start);
    EXPECT_LE(run_drawn.end().x, hud->get_dash_button()->get_global_rect().position.x);
    int dashes = 0;
    hud->dash_activated.connect([&] { ++dashes; });
    // 3 px inside Run's right edge, where a Dash that overlapped it could take the press instead.
    press_at(Vector2(run_drawn.end().x - 3.0, run_drawn.get_center().y));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dashes, 0);
}

}  // namespace
