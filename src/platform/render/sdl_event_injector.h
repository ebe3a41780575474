// Puts input into the window system's event queue as if the user had made it, so scripted runs
// travel the same road as real input (event pump, translation, routing, text input state).
#pragma once

#include <string_view>

#include "platform/core/input_event.h"
#include "platform/core/vector2.h"

class SdlEventInjector {
public:
    // A left press and release at a point of the window (with the pointer moved there first).
    static bool click(Vector2 window_point);
    // One press or release of a mouse button at a point (the pointer moved there first).
    static bool mouse_button(Vector2 window_point, MouseButton button, bool pressed);
    // Typed text, cut into as many text events as it needs.
    static bool type_text(std::string_view text);
    // A key pressed and released; only keys with a window-system code are accepted.
    static bool press_key(Key key);
};
