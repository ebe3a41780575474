// The account screens' tree and content root for the HUD's views, with presses anywhere on
// the screen and a switch for the phone build's look.
#pragma once

#include "account_fixture.h"
#include "shared/constants.h"

class HudTest : public AccountScreenTest {
protected:
    ~HudTest() override { Constants::IS_MOBILE = false; }

    void press_at(Vector2 screen, MouseButton b = MouseButton::LEFT) {
        Gui::flush_layouts();
        tree.push_input(InputEvent::mouse_button(screen, b, true));
        tree.push_input(InputEvent::mouse_button(screen, b, false));
    }
    // Steps the tree in frames of at most 1/60 s until `seconds` have passed.
    void run_for(double seconds) {
        constexpr double FRAME = 1.0 / 60.0;
        while (seconds > 1e-9) {
            const double dt = std::min(FRAME, seconds);
            tree.step(dt);
            seconds -= dt;
        }
    }
    void as_phone() { Constants::IS_MOBILE = true; }
};
