// Held keys and the pointer position, for code that polls ("is F6 held?") rather than
// reacting to events. The event pump keeps it current; tests set it.
#pragma once

#include "platform/core/input_event.h"

class Input {
public:
    static bool is_key_pressed(Key key);
    static bool is_mouse_button_pressed(MouseButton button);
    static Vector2 get_mouse_position();
    // Whether the device has a touch screen (touch input is then expected).
    static bool is_touchscreen_available();

    // Fed by the event pump (and tests).
    static void update(const InputEvent& event);
    static void set_touchscreen_available(bool available);
    static void reset();
};
