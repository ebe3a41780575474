// The account screens' tree, input routing and fixed text metrics, for the in-game panels,
// with a press anywhere on the screen as the pointer would give it.
#pragma once

#include "account_fixture.h"

class PanelTest : public AccountScreenTest {
protected:
    void press_at(Vector2 screen) {
        Gui::flush_layouts();
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, false));
    }
};
