// SDL events to the platform's plain input events.
#pragma once

#include <vector>

#include "platform/core/input_event.h"
#include "platform/core/vector2i.h"

union SDL_Event;

class SdlEventTranslator {
public:
    // Appends what the event means as input (a wheel notch is a press and a release); nothing
    // for events that carry no input. Touch positions are scaled from SDL's 0..1 range to
    // `window_size` pixels.
    static void translate(const SDL_Event& event, Vector2i window_size, std::vector<InputEvent>& out);
    // The platform key for an SDL key code; UNKNOWN for keys the game does not use.
    static Key key_from_sdl(int sdl_keycode);
};
