// Vibration: only on handheld devices with a display, only while the setting is on, and
// button presses tapped once each.
#include "services/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene_tree.h"
#include "services/settings_manager.h"
#include "shared/constants.h"

namespace {

// Records each vibration as a duration and amplitude pair, so the tests can compare whole pulse
// sequences. FakeVibration appends to a vector owned by the test, and FakeButton supplies a signal
// for Haptics to connect to. start() sets the platform flag, adds the settings and Haptics to the
// tree and installs the button probe, so it comes before any button is added. Delayed pulses need
// tree.step. The platform flag is global, so each test has to leave it as it was.
struct Buzz {
    int ms;
    double amplitude;
    bool operator==(const Buzz&) const = default;
};

class FakeVibration : public VibrationDevice {
public:
    explicit FakeVibration(std::vector<Buzz>* log) : _log(log) {}
    void vibrate(int duration_ms, double amplitude) override { _log->push_back({duration_ms, amplitude}); }

private:
    // Not owned; the vector has to outlive the device.
    std::vector<Buzz>* _log;
};

struct FakeButton : Node {
    FakeButton() : Node("Button") {}
    Signal<> pressed;
};

struct HapticsFixture : ::testing::Test {
    // Read when the fixture is constructed, before start() changes the flag.
    bool old_mobile = Constants::IS_MOBILE;
    // Declared before tree, so it is destroyed after it: the Haptics node in the tree owns a
    // device that points here.
    std::vector<Buzz> buzzes;
    SceneTree tree;
    SettingsManager* settings = nullptr;

    void TearDown() override { Constants::IS_MOBILE = old_mobile; }

    Haptics* start(bool mobile, bool headless = false, bool web_touch = false) {
        Constants::IS_MOBILE = mobile;
        settings =
            tree.get_root()->add_child(std::make_unique<SettingsManager>("/nonexistent-dir/settings.cfg"));
        auto* h = tree.get_root()->add_child(
            std::make_unique<Haptics>(std::make_unique<FakeVibration>(&buzzes), headless, web_touch));
        // Tells Haptics which nodes count as buttons: it gets the signal to connect to, or null
        // for any other node.
        h->set_button_probe([](Node* n) -> Signal<>* {
            auto* b = dynamic_cast<FakeButton*>(n);
            return b ? &b->pressed : nullptr;
        });
        return h;
    }
    // Sets off every pattern, then runs 0.25 s so that the delayed second pulse of success() would
    // show up too.
    void all(Haptics* h) {
        h->tap();
        h->hold();
        h->hit();
        h->death();
        h->success();
        for (int i = 0; i < 5; ++i) tree.step(0.05);
    }
};

}  // namespace

TEST_F(HapticsFixture, EachPatternOnAHandheld) {
    Haptics* h = start(true);
    EXPECT_TRUE(h->available());
    EXPECT_EQ(Haptics::get(), h);
    h->tap();
    h->hold();
    h->hit();
    h->death();
    EXPECT_EQ(buzzes, (std::vector<Buzz>{{12, 0.35}, {25, 0.55}, {45, 0.8}, {350, 1.0}}));
    buzzes.clear();
    h->success();
    EXPECT_EQ(buzzes, (std::vector<Buzz>{{40, 0.7}}));
    // No second pulse yet at 0.1 s; it arrives by 0.13 s.
    tree.step(0.1);
    EXPECT_EQ(buzzes.size(), 1u);
    tree.step(0.03);  // 0.13 s: the second pulse
    EXPECT_EQ(buzzes, (std::vector<Buzz>{{40, 0.7}, {40, 0.7}}));
}

TEST_F(HapticsFixture, DesktopAndHeadlessNeverVibrate) {
    struct Case {
        bool mobile, headless, web_touch, available;
    };
    // The columns are mobile, headless, web_touch and the expected result. Headless wins over both
    // of the others.
    const Case cases[] = {
        {false, false, false, false},
        {true, true, false, false},
        {false, true, true, false},
        {false, false, true, true},  // a browser on a touch screen
    };
    for (const Case& c : cases) {
        // A new tree for each case, so one Haptics is gone before the next is made.
        SceneTree t;
        Constants::IS_MOBILE = c.mobile;
        auto* h = t.get_root()->add_child(
            std::make_unique<Haptics>(std::make_unique<FakeVibration>(&buzzes), c.headless, c.web_touch));
        EXPECT_EQ(h->available(), c.available) << c.mobile << c.headless << c.web_touch;
        buzzes.clear();
        h->tap();
        h->success();
        EXPECT_EQ(buzzes.empty(), !c.available);
    }
}

TEST_F(HapticsFixture, SettingOffSilencesEveryVibrationIncludingButtonTaps) {
    Haptics* h = start(true);
    auto* button = tree.get_root()->add_child(std::make_unique<FakeButton>());
    h->success();
    settings->haptics = false;  // switched off between the two pulses
    // The second pulse falls due in this step, so the setting has to be read when a pulse fires
    // and not just when the pattern starts.
    tree.step(0.2);
    all(h);
    button->pressed.emit();
    EXPECT_EQ(buzzes, (std::vector<Buzz>{{40, 0.7}}));
    settings->haptics = true;
    button->pressed.emit();
    EXPECT_EQ(buzzes.back(), (Buzz{12, 0.35}));
}

TEST_F(HapticsFixture, ButtonsEnteringTheTreeTapOnceEach) {
    start(true);
    // The button is already inside the panel when the panel enters the tree, so buttons deeper in
    // an added branch have to be found as well.
    auto holder = std::make_unique<Node>("Panel");
    auto* button = holder->add_child(std::make_unique<FakeButton>());
    Node* panel = tree.get_root()->add_child(std::move(holder));
    button->pressed.emit();
    EXPECT_EQ(buzzes, (std::vector<Buzz>{{12, 0.35}}));
    auto again = panel->remove_child(button);  // leaves and comes back: still one connection
    tree.get_root()->add_child(std::move(again));
    buzzes.clear();
    button->pressed.emit();
    // A second connection made on re-entry would give two pulses for one press.
    EXPECT_EQ(buzzes.size(), 1u);
}

TEST_F(HapticsFixture, DesktopConnectsNoButtons) {
    start(false);
    auto* button = tree.get_root()->add_child(std::make_unique<FakeButton>());
    // Off a handheld the signal is left unconnected, rather than connected to a tap that does
    // nothing.
    EXPECT_EQ(button->pressed.slot_count(), 0u);
}

TEST(HapticsAlone, WithoutSettingsTheDefaultIsOn) {
    // No fixture here, so the flag is saved and restored by hand.
    const bool old_mobile = Constants::IS_MOBILE;
    Constants::IS_MOBILE = true;
    std::vector<Buzz> buzzes;
    SceneTree tree;
    auto* h = tree.get_root()->add_child(std::make_unique<Haptics>(std::make_unique<FakeVibration>(&buzzes)));
    h->hit();
    EXPECT_EQ(buzzes.size(), 1u);
    auto* bare = tree.get_root()->add_child(std::make_unique<Haptics>());  // no motor: nothing to do
    bare->hit();
    EXPECT_EQ(buzzes.size(), 1u);
    Constants::IS_MOBILE = old_mobile;
}
