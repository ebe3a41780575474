// The settings and feedback panels through their own controls: placement with and without the
// chat, the slide, each setting applied at once and saved only on Close (vibration at once),
// the vibration row where vibration exists, and the feedback form's checks, kinds and box.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/ui/account_text.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/panel_fixture.h"
#include "client/ui/settings_panel.h"
#include "platform/audio/audio_server.h"
#include "platform/render/window_mode_control.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/link_button.h"
#include "platform/ui/option_button.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/text_edit.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/vibration_device.h"
#include "shared/constants.h"
#include "support/fake_audio_backend.h"

namespace {

// Keeps each requested mode in order, so a test can tell a single call from a repeated one, and an
// empty list means the window was never touched.
struct FakeWindow : WindowModeControl {
    std::vector<bool> modes;
    void set_fullscreen(bool on) override { modes.push_back(on); }
};

// Counts through a pointer because the motor itself is handed over to the Haptics service. The
// count stays with the fixture, where the test can read it.
struct CountingMotor : VibrationDevice {
    explicit CountingMotor(int* count) : _count(count) {}
    void vibrate(int, double) override { ++*_count; }
    int* _count;
};

// Keys that no control and no panel took.
struct KeySink : Node {
    KeySink() : Node("KeySink") { set_process_unhandled_input(true); }
    int keys = 0;
    void _unhandled_input(const InputEvent& e) override {
        // Key releases and other events are left out, so one full key stroke counts once.
        if (e.type == InputEvent::Type::KEY && e.pressed) ++keys;
    }
};

// Runs the panel against a real settings service and audio manager, with the audio backend, window
// and motor replaced by fakes. The panel is not made here, because what it shows depends on the
// state it finds when it is added.
class SettingsPanelTest : public PanelTest {
protected:
    SettingsPanelTest() {
        auto backend = std::make_unique<FakeAudioBackend>();
        // The server is process-wide, so the previous one is kept for the destructor to put back.
        // It is installed before the AudioManager is added, so the manager starts with the fake
        // backend in place.
        _previous_audio = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
        audio = add(std::make_unique<AudioManager>());
        settings = add_settings();
        settings->set_window_control(&window);
    }
    ~SettingsPanelTest() override {
        // The manager leaves the tree while the server it worked with is still installed. Swapping
        // these two lines would have it leave under a different server.
        tree.get_root()->remove_child(audio)->queue_free();
        AudioServer::install(std::move(_previous_audio));
    }
    // A phone's vibration service, before the panel so the panel finds it.
    void add_vibration() {
        // IS_MOBILE is global, so it is changed just while the service is added and then set back
        // to its former value, not simply to false.
        const bool was_mobile = Constants::IS_MOBILE;
        Constants::IS_MOBILE = true;
        add(std::make_unique<Haptics>(std::make_unique<CountingMotor>(&buzzes), false, false));
        Constants::IS_MOBILE = was_mobile;
    }
    // Called by each test once its settings and services are ready. A second call makes a new
    // panel and points the fixture at that one.
    SettingsPanel* add_panel() {
        panel = add(std::make_unique<SettingsPanel>());
        return panel;
    }
    // A bus that nobody has set reads 0 dB, and half volume reads about -6.02 dB.
    double bus_db(const char* bus) const {
        const AudioServer& server = AudioServer::get();
        return server.get_bus_volume_db(server.get_bus_index(bus));
    }
    // Tells whether a file exists, not when it was written. To prove a second save, a test has to
    // read the contents back.
    bool file_written() const { return std::filesystem::exists(settings_path()); }
    Rect2 panel_rect() const {
        // Layout is brought up to date first, otherwise the rectangle could still be the one from
        // before the last move.
        Gui::flush_layouts();
        return panel->get_panel()->get_global_rect();
    }

    AudioManager* audio = nullptr;
    SettingsManager* settings = nullptr;
    SettingsPanel* panel = nullptr;
    // The settings service is given this object's address, so it is a member and not a local of
    // the constructor.
    FakeWindow window;
    int buzzes = 0;

private:
    std::unique_ptr<AudioServer> _previous_audio;
};

// In a view 720 high the panel's bottom edge rests at 720 - 64 = 656 without the chat and at 720 -
// 248 = 472 with it. Its height stays the same in both places.
TEST_F(SettingsPanelTest, ItOpensOnTheLineOfTheChatStateAndSlidesWhileVisible) {
    add_panel();
    EXPECT_FALSE(panel->is_visible());
    panel->toggle_visible();
    ASSERT_TRUE(panel->is_visible());
    EXPECT_DOUBLE_EQ(panel_rect().size.y, SettingsPanel::HEIGHT);
    EXPECT_DOUBLE_EQ(panel_rect().end().y, 720.0 - 64.0);

    // Visible: both edges slide to the chat line over 0.2 s.
    panel->notify_chat_state(true);
    // Half of the slide's time: the edge must have left 656 and not yet reached 472.
    frame(0.1);
    EXPECT_GT(panel_rect().end().y, 720.0 - 248.0);
    EXPECT_LT(panel_rect().end().y, 720.0 - 64.0);
    // Brings the total to 0.21 s, just past the end, where the edge must sit exactly on its line
    // and not overshoot.
    frame(0.11);
    EXPECT_DOUBLE_EQ(panel_rect().end().y, 720.0 - 248.0);
    EXPECT_DOUBLE_EQ(panel_rect().size.y, SettingsPanel::HEIGHT);

    // Hidden: it jumps, and opens where the chat state says.
    panel->toggle_visible();
    panel->notify_chat_state(false);
    // Nobody sees a hidden panel move, so the new place is taken at once. A slide left running
    // would show the panel in the wrong place if it opened straight away.
    EXPECT_FALSE(panel->get_slide().is_sliding());
    EXPECT_DOUBLE_EQ(panel_rect().end().y, 720.0 - 64.0);
    panel->notify_chat_state(true);
    panel->toggle_visible();
    EXPECT_DOUBLE_EQ(panel_rect().end().y, 720.0 - 248.0);
    EXPECT_FALSE(file_written()) << "opening and closing by toggle saves nothing";
}

// Filling a control from a setting must not count as the player changing it. If it did, building
// the panel would buzz, switch the window, set the buses and send signals.
TEST_F(SettingsPanelTest, TheControlsShowTheSettingsWithoutRunningTheirHandlers) {
    add_vibration();
    // The settings are changed before the panel is made, and each value differs from what an
    // untouched panel shows, so a control that was not filled would be noticed.
    settings->music_volume = 0.4;
    settings->sfx_volume = 0.3;
    settings->ambient_volume = 0.2;
    settings->fullscreen = true;
    settings->hp_bar_combat_only = false;
    settings->set_hide_roofs(true);
    settings->haptics = true;
    int roof_signals = 0;
    // Connected after set_hide_roofs(true) above, so the signal from that call is not counted and
    // the expected number is 0.
    settings->hide_roofs_changed.connect([&](bool) { ++roof_signals; });
    add_panel();
    EXPECT_DOUBLE_EQ(panel->get_music_slider()->get_value(), 0.4);
    EXPECT_DOUBLE_EQ(panel->get_sfx_slider()->get_value(), 0.3);
    EXPECT_DOUBLE_EQ(panel->get_ambient_slider()->get_value(), 0.2);
    EXPECT_TRUE(panel->get_fullscreen_check()->is_pressed());
    EXPECT_FALSE(panel->get_hp_bar_check()->is_pressed());
    EXPECT_TRUE(panel->get_roofs_check()->is_pressed());
    EXPECT_TRUE(panel->get_haptics_check()->is_pressed());
    EXPECT_FALSE(file_written());
    EXPECT_EQ(buzzes, 0);
    EXPECT_TRUE(window.modes.empty());
    EXPECT_EQ(roof_signals, 0);
    // Had the music slider's handler run with 0.4, the bus would read about 20 * log10(0.4) =
    // -7.96 dB.
    EXPECT_DOUBLE_EQ(bus_db("Music"), 0.0) << "no bus was set";
}

// Each control changes both the stored value and what depends on it, such as a bus or the window,
// as soon as it is clicked. Writing the file is left to the Close button.
TEST_F(SettingsPanelTest, EachControlAppliesAtOnceAndCloseSaves) {
    add_panel();
    int roof_signals = 0;
    // Counts just the signals that carry true, so a count of 1 means the roofs were hidden exactly
    // once.
    settings->hide_roofs_changed.connect([&](bool hidden) { roof_signals += hidden ? 1 : 0; });
    panel->toggle_visible();
    struct Case {
        const char* what;
        Control* control;
        std::function<bool()> applied;
    };
    // The click leaves a slider at 0.5, and 20 * log10(0.5) is -6.02 dB, hence the sum close to
    // zero. The window must have had exactly one call, with true. The hit-point box starts ticked,
    // so its click turns the setting off.
    const Case cases[] = {
        {"music", panel->get_music_slider(),
         [&] { return settings->music_volume == 0.5 && std::abs(bus_db("Music") + 6.02) < 0.01; }},
        {"sfx", panel->get_sfx_slider(),
         [&] { return settings->sfx_volume == 0.5 && std::abs(bus_db("SFX") + 6.02) < 0.01; }},
        {"ambient", panel->get_ambient_slider(),
         [&] { return settings->ambient_volume == 0.5 && std::abs(bus_db("Ambient") + 6.02) < 0.01; }},
        {"full screen", panel->get_fullscreen_check(),
         [&] { return settings->fullscreen && window.modes == std::vector<bool>{true}; }},
        {"hit-point bars", panel->get_hp_bar_check(), [&] { return !settings->hp_bar_combat_only; }},
        {"roofs", panel->get_roofs_check(), [&] { return settings->hide_roofs() && roof_signals == 1; }},
    };
    // The clicks add up on one panel. The file is looked for after each of them, so a control that
    // saves by itself is named in the failure.
    for (const Case& c : cases) {
        click(c.control);
        EXPECT_TRUE(c.applied()) << c.what;
        EXPECT_FALSE(file_written()) << c.what << " is saved on Close only";
    }

    // Hidden some other way: the values stay in the service, the file is not written.
    panel->toggle_visible();
    EXPECT_FALSE(file_written());
    EXPECT_DOUBLE_EQ(settings->music_volume, 0.5);

    // Shown again so that Close can be clicked. This is the first step here that may write the
    // file.
    panel->toggle_visible();
    click(panel->get_close_button());
    EXPECT_FALSE(panel->is_visible());
    ASSERT_TRUE(file_written());
    // A fresh manager knows only what the file holds, so these values cannot come from memory.
    SettingsManager reread(settings_path());
    reread.load_settings();
    EXPECT_DOUBLE_EQ(reread.music_volume, 0.5);
    EXPECT_TRUE(reread.fullscreen);
    EXPECT_FALSE(reread.hp_bar_combat_only);
    EXPECT_TRUE(reread.hide_roofs());
}

// The panel looks for vibration when it is added, so the two situations need two panels. This
// setting is the exception to saving on Close.
TEST_F(SettingsPanelTest, TheVibrationRowIsOnlyWhereVibrationIsAndSavesAtOnce) {
    add_panel();
    EXPECT_FALSE(panel->get_haptics_row()->is_visible()) << "a desktop has no vibration";
    panel->queue_free();
    // queue_free() only marks the panel. A frame has to pass before it is gone and the next one is
    // added.
    frame();

    add_vibration();
    // Starts off, so the first click switches vibration on and the second switches it off.
    settings->haptics = false;
    add_panel();
    panel->toggle_visible();
    ASSERT_TRUE(panel->get_haptics_row()->is_visible());
    EXPECT_FALSE(panel->get_haptics_check()->is_pressed());
    click(panel->get_haptics_check());
    EXPECT_TRUE(settings->haptics);
    EXPECT_EQ(buzzes, 1) << "one tap when switched on";
    ASSERT_TRUE(file_written()) << "saved at once";
    click(panel->get_haptics_check());
    EXPECT_FALSE(settings->haptics);
    // Still 1: switching off gives no tap.
    EXPECT_EQ(buzzes, 1);
    // The file has existed since the first click, so only its contents can show that the second
    // click was saved too.
    SettingsManager reread(settings_path());
    reread.load_settings();
    EXPECT_FALSE(reread.haptics);
}

// The two buttons just report the request. The panel does not save on either of them.
TEST_F(SettingsPanelTest, LogoutAndFeedbackAreSignals) {
    add_panel();
    panel->toggle_visible();
    int logouts = 0, feedbacks = 0;
    panel->logout_requested.connect([&] { ++logouts; });
    panel->feedback_requested.connect([&] { ++feedbacks; });
    click(panel->get_logout_button());
    click(panel->get_feedback_button());
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(feedbacks, 1);
    EXPECT_FALSE(file_written());
}

class FeedbackPanelTest : public PanelTest {
protected:
    // The recorder is connected before any test adds its own listener, so reports holds each
    // report sent, even when a listener brings the form back.
    FeedbackPanelTest() {
        sink = add(std::make_unique<KeySink>());
        form = add(std::make_unique<FeedbackPanel>());
        form->send_requested.connect([this](const Dictionary& r) { reports.push_back(r); });
    }
    // Goes through the tree as typed input and so reaches the control with the keyboard focus. It
    // does not set the text directly.
    void type(const String& text) { tree.push_input(InputEvent::text_event(text)); }
    // Picks an entry as a player would: a click opens the list, then a press and a release land on
    // the middle of the item. The item's rectangle is relative to the list, so the list's global
    // position is added. A failed ASSERT here ends just this helper, not the calling test.
    void choose_kind(int index) {
        click(form->get_kind_option());
        PopupMenu* list = form->get_kind_option()->get_popup();
        ASSERT_TRUE(list->is_open());
        Gui::flush_layouts();
        const Rect2 r = list->get_item_rect(index);
        const Vector2 p = list->get_global_position() + r.position + r.size * 0.5;
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, false));
    }

    // The form hands these bytes on unchanged, and the tests compare the whole array.
    const PackedByteArray shot{0xFF, 0xD8, 0xFF, 0xD9};
    const Dictionary context{{"version", "0.9.0"}, {"fps", "60"}};
    KeySink* sink = nullptr;
    FeedbackPanel* form = nullptr;
    std::vector<Dictionary> reports;
};

// The first opening leaves a changed kind and an old status behind, so the second one passes only
// if open() resets both.
TEST_F(FeedbackPanelTest, OpeningGivesAFreshFormWithTheKeyboard) {
    EXPECT_FALSE(form->is_open());
    form->open(shot, context, "it froze");
    choose_kind(2);
    form->get_status_label()->set_text("old");
    form->close();
    EXPECT_FALSE(form->get_text_edit()->has_focus());

    form->open(shot, context, "it froze");
    ASSERT_TRUE(form->is_open());
    EXPECT_EQ(form->get_kind_option()->get_selected(), 0);
    EXPECT_EQ(form->get_kind_option()->get_item_text(0), "Bug");
    EXPECT_EQ(form->get_text_edit()->get_text(), "it froze");
    EXPECT_EQ(form->get_status_label()->get_text(), "");
    EXPECT_TRUE(form->get_shot_check()->is_pressed());
    EXPECT_FALSE(form->get_shot_check()->is_disabled());
    EXPECT_TRUE(form->get_text_edit()->has_focus());
    // The text lands after the prefilled words, which shows that opening puts the caret at the end
    // and not at the start.
    type(" badly");
    EXPECT_EQ(form->get_text_edit()->get_text(), "it froze badly");
    ASSERT_EQ(form->get_community_link()->is_visible(), !Constants::COMMUNITY_INVITE_URL.empty());
    std::vector<String> opened;
    // Takes the place of the system's way of opening links, so the click records the address. The
    // hook is static and refers to a local of this test, so it has to be cleared before the test
    // ends.
    LinkButton::set_opener([&](const String& address) {
        opened.push_back(address);
        return true;
    });
    click(form->get_community_link());
    LinkButton::set_opener(nullptr);
    EXPECT_EQ(opened, std::vector<String>{String(Constants::COMMUNITY_INVITE_URL)});
}

// The length is taken after trimming and in characters, not bytes. "  ab  " has six characters but
// trims to two and is refused; 1500 letters with blanks around them trim to 1500 and are sent;
// 1501 is refused.
TEST_F(FeedbackPanelTest, TheTextMustBeThreeToFifteenHundredCharacters) {
    struct Case {
        String text;
        const char* status;  // nullptr: sent
    };
    // A named String, because the table below keeps a pointer into it and it has to live as long
    // as the table does.
    const String too_long_message = "That's a bit long — please keep it under 1500 characters.";
    const Case cases[] = {
        {"  ab  ", "Please write a little about it first."},
        {"", "Please write a little about it first."},
        {"abc", nullptr},
        {"äöü", nullptr},  // three letters in six bytes
        {String(1500, 'x'), nullptr},
        {"  " + String(1500, 'x') + "\n", nullptr},
        {String(1501, 'x'), too_long_message.c_str()},
    };
    for (const Case& c : cases) {
        reports.clear();
        // Opening again also clears what the previous case left, since a refused text leaves the
        // form open with its message.
        form->open(shot, context, c.text);
        click(form->get_send_button());
        if (c.status) {
            EXPECT_TRUE(reports.empty()) << c.text.size();
            EXPECT_TRUE(form->is_open());
            EXPECT_EQ(form->get_status_label()->get_text(), c.status);
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.text.size();
            EXPECT_FALSE(form->is_open());
            // What is sent is the trimmed text, so the blanks that did not count are not in the
            // report either.
            EXPECT_EQ(reports[0].get_string("text"), AccountText::trimmed(c.text));
        }
    }
}

// Sends one report for each kind and checks its fields. A screenshot that is not wanted is left
// out altogether: the key "shot" is missing, not empty.
TEST_F(FeedbackPanelTest, TheReportCarriesKindTextContextAndTheTickedScreenshot) {
    struct Case {
        int kind_index;
        bool untick;
        const char* kind;
        bool has_shot;
    };
    const Case cases[] = {
        {0, false, "bug", true},
        {1, false, "idea", true},
        {2, true, "other", false},
    };
    for (const Case& c : cases) {
        reports.clear();
        form->open(shot, context, "The ferry sank");
        // The first kind is never chosen by hand, which also checks that an untouched form sends
        // "bug".
        if (c.kind_index != 0) choose_kind(c.kind_index);
        if (c.untick) click(form->get_shot_check());
        click(form->get_send_button());
        ASSERT_EQ(reports.size(), 1u) << c.kind;
        const Dictionary& r = reports[0];
        EXPECT_EQ(r.get_string("kind"), c.kind);
        EXPECT_EQ(r.get_string("text"), "The ferry sank");
        EXPECT_EQ(r.get("context"), Variant(context));
        EXPECT_EQ(r.has("shot"), c.has_shot) << c.kind;
        if (c.has_shot) {
            EXPECT_EQ(r.get("shot"), Variant(shot));
        }
    }
    // Without a screenshot the box cannot be ticked and nothing is attached.
    reports.clear();
    form->open({}, context, "No picture");
    EXPECT_TRUE(form->get_shot_check()->is_disabled());
    // The box is disabled, so this click must change nothing. Were it to tick the box, the report
    // could carry an empty "shot".
    click(form->get_shot_check());
    click(form->get_send_button());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].has("shot"));
}

// Escape is consumed by the form while it is open, even with the focus in the text field, so one
// press cannot also act on something behind it.
TEST_F(FeedbackPanelTest, CancelAndEscapeCloseItAndEscapeGoesNoFurther) {
    form->open(shot, context, "typed");
    click(form->get_cancel_button());
    EXPECT_FALSE(form->is_open());
    form->open(shot, context, "typed");
    ASSERT_TRUE(form->get_text_edit()->has_focus());
    key(Key::ESCAPE);
    EXPECT_FALSE(form->is_open());
    EXPECT_EQ(sink->keys, 0);
    key(Key::ESCAPE);
    // This also proves that the sink does receive keys, without which the count of 0 above would
    // mean nothing.
    EXPECT_EQ(sink->keys, 1) << "closed, it leaves the key alone";
    EXPECT_TRUE(reports.empty());
}

TEST_F(FeedbackPanelTest, AFailedSendBringsTheFormBackAsItWas) {
    // Runs inside the send, while the click is still being handled. For the form to be open
    // afterwards, it has to close before it sends the signal, or it would undo this reopening.
    form->send_requested.connect([this](const Dictionary&) { form->show_send_failure("Not sent."); });
    form->open(shot, context, "The mill stopped");
    choose_kind(1);
    click(form->get_send_button());
    EXPECT_TRUE(form->is_open());
    EXPECT_EQ(form->get_status_label()->get_text(), "Not sent.");
    // Unlike open(), coming back after a failure resets nothing: text, kind and tick are as the
    // player left them, ready to be sent again.
    EXPECT_EQ(form->get_text_edit()->get_text(), "The mill stopped");
    EXPECT_EQ(form->get_kind_option()->get_selected(), 1);
    EXPECT_TRUE(form->get_shot_check()->is_pressed());
}

}  // namespace
