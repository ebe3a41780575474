// Button presses vibrate on a handheld through the probe the process entry installs: real
// controls, pressed through the interface's input routing as the player's finger would.
#include "client/button_haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ui/login_screen.h"
#include "platform/core/input_event.h"
#include "platform/core/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"
#include "platform/ui/label.h"
#include "platform/ui/link_button.h"
#include "platform/ui/option_button.h"
#include "platform/ui/texture_button.h"
#include "shared/constants.h"

namespace {

// Checks that pressing a button reaches the vibration motor on a handheld and stays silent on a
// desktop. The fixture puts a Haptics node holding a fake motor into a SceneTree, installs the
// button probe and builds a Gui, and the motor appends each duration to a list the tests compare.
// Taps enter as mouse press and release events pushed into the tree. start() has to run before a
// test adds its controls, because it sets the mobile flag, the text metrics and the probe.
class FakeMotor : public VibrationDevice {
public:
    explicit FakeMotor(std::vector<int>* log) : _log(log) {}
    void vibrate(int duration_ms, double) override { _log->push_back(duration_ms); }

private:
    std::vector<int>* _log;
};

struct ButtonHapticsFixture : ::testing::Test {
    // Read while the fixture is being constructed, before start() overwrites the global, so that
    // TearDown can put the earlier value back for later tests.
    bool old_mobile = Constants::IS_MOBILE;
    // Declared before the tree, so it is destroyed after it: the motor inside the tree keeps a
    // plain pointer to this vector.
    std::vector<int> buzzes;
    SceneTree tree;
    std::unique_ptr<Gui> gui;

    void start(bool handheld) {
        Constants::IS_MOBILE = handheld;
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        tree.get_root()->add_child(std::make_unique<Haptics>(std::make_unique<FakeMotor>(&buzzes)));
        ButtonHaptics::install();
        gui = std::make_unique<Gui>(tree);
        gui->set_viewport_size({1280, 720});
    }
    void TearDown() override {
        // The Gui goes first, while the tree and the text metrics it was built with still exist.
        gui.reset();
        TextMetrics::set(nullptr);
        Constants::IS_MOBILE = old_mobile;
    }
    template <typename T>
    T* place(Node* parent, std::unique_ptr<T> control, double x, double y) {
        T* c = parent->add_child(std::move(control));
        // Makes a box of 100 by 30, so a control placed at (100, 100) ends at (200, 130) and a tap
        // at (150, 115) lands in its middle.
        c->set_offsets(x, y, x + 100, y + 30);
        return c;
    }
    void tap_at(Vector2 p) {
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, false));
    }
};

}  // namespace

TEST(ButtonHapticsProbe, FindsThePressOfEveryButtonKindAndNothingElse) {
    const Haptics::ButtonProbe probe = ButtonHaptics::probe();
    Button button;
    CheckBox check;
    TextureButton texture;
    LinkButton link;
    OptionButton options;
    // Comparing addresses demands the button's own pressed signal; a non-null pointer to some
    // other signal would fail.
    for (BaseButton* b : std::initializer_list<BaseButton*>{&button, &check, &texture, &link, &options})
        EXPECT_EQ(probe(b), &b->pressed) << b->get_name();
    Control control;
    Label label;
    Node node("Plain");
    for (Node* n : std::initializer_list<Node*>{&control, &label, &node}) EXPECT_EQ(probe(n), nullptr);
}

TEST_F(ButtonHapticsFixture, PressedButtonsTapOnAHandheld) {
    start(true);
    Node* screen = tree.get_root()->add_child(std::make_unique<Control>("Screen"));
    place(screen, std::make_unique<Button>("Login", "Log in"), 100, 100);
    place(screen, std::make_unique<CheckBox>("Remember", "Remember me"), 100, 200);
    tree.step(0.0);

    tap_at({150, 115});
    EXPECT_EQ(buzzes, (std::vector<int>{Haptics::TAP_MS}));
    tap_at({150, 215});
    EXPECT_EQ(buzzes, (std::vector<int>{Haptics::TAP_MS, Haptics::TAP_MS}));
    tap_at({600, 600});  // no button there
    EXPECT_EQ(buzzes.size(), 2u);
}

TEST_F(ButtonHapticsFixture, DesktopButtonsStayQuiet) {
    start(false);
    Node* screen = tree.get_root()->add_child(std::make_unique<Control>("Screen"));
    Button* button = place(screen, std::make_unique<Button>("Login", "Log in"), 100, 100);
    tree.step(0.0);
    tap_at({150, 115});
    EXPECT_TRUE(buzzes.empty());
    // No slots means nothing was connected to the press at all, which is stricter than a connected
    // handler that stays silent.
    EXPECT_EQ(button->pressed.slot_count(), 0u);
}

TEST_F(ButtonHapticsFixture, TheAccountScreensButtonsTapToo) {
    start(true);
    LoginScreen* screen = tree.get_root()->add_child(std::make_unique<LoginScreen>());
    tree.step(0.0);
    // Emitting the signal directly keeps the test independent of where the screen lays out its
    // button.
    screen->get_register_button()->pressed.emit();  // refused for its empty name, but still a press
    EXPECT_EQ(buzzes, (std::vector<int>{Haptics::TAP_MS}));
}
