// Events carry the focused window's id, as the window system's own would.
#include "platform/render/sdl_event_injector.h"

#include <SDL.h>

#include <cstring>

namespace {

// Builds SDL events from scripted clicks, text and keys and pushes them onto SDL's queue. Each
// event is stamped with the id of the window holding keyboard focus, else mouse focus, else 0.
// Public calls work in small steps and return false at the first event the queue does not take;
// events pushed before that stay queued, so a failed call may have been partly delivered.
Uint32 window_id() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    return w ? SDL_GetWindowID(w) : 0;
}

// SDL_PushEvent answers 1 when queued, 0 when an event filter drops the event and a negative
// number on error, so a filtered event counts as failure too.
bool push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}

SDL_Keycode keycode_of(Key key) {
    switch (key) {
        case Key::ENTER:
            return SDLK_RETURN;
        case Key::KP_ENTER:
            return SDLK_KP_ENTER;
        case Key::TAB:
            return SDLK_TAB;
        case Key::ESCAPE:
            return SDLK_ESCAPE;
        case Key::BACKSPACE:
            return SDLK_BACKSPACE;
        case Key::DEL:
            return SDLK_DELETE;
        case Key::SPACE:
            return SDLK_SPACE;
        default:
            return SDLK_UNKNOWN;
    }
}

}  // namespace

bool SdlEventInjector::click(Vector2 window_point) {
    // The release is sent only if the press was queued.
    return mouse_button(window_point, MouseButton::LEFT, true) &&
           mouse_button(window_point, MouseButton::LEFT, false);
}

bool SdlEventInjector::mouse_button(Vector2 window_point, MouseButton button, bool pressed) {
    Uint8 sdl_button = 0;
    switch (button) {
        case MouseButton::LEFT:
            sdl_button = SDL_BUTTON_LEFT;
            break;
        case MouseButton::RIGHT:
            sdl_button = SDL_BUTTON_RIGHT;
            break;
        case MouseButton::MIDDLE:
            sdl_button = SDL_BUTTON_MIDDLE;
            break;
        default:
            return false;
    }
    const int x = static_cast<int>(window_point.x);
    const int y = static_cast<int>(window_point.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window_id();
    motion.motion.x = x;
    motion.motion.y = y;
    // Motion goes first, so hover state that follows the pointer is current when the button event
    // arrives.
    if (!push(motion)) return false;
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_id();
    e.button.button = sdl_button;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return push(e);
}

bool SdlEventInjector::type_text(std::string_view text) {
    // One byte is kept for the terminator: with SDL's 32-byte buffer, 40 ASCII bytes go out as 31
    // and 9. If a two-byte character starts at byte 30, the first piece stops at 30.
    constexpr size_t CHUNK = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    while (!text.empty()) {
        size_t n = text.size() < CHUNK ? text.size() : CHUNK;
        // Never split a character: back up to the start of a UTF-8 sequence.
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // Only continuation bytes lay before the cut, so the text is not valid UTF-8; stopping
        // here also prevents an endless loop.
        if (n == 0) return false;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_id();
        std::memcpy(e.text.text, text.data(), n);
        e.text.text[n] = '\0';
        if (!push(e)) return false;
        text.remove_prefix(n);
    }
    return true;
}

bool SdlEventInjector::press_key(Key key) {
    const SDL_Keycode code = keycode_of(key);
    if (code == SDLK_UNKNOWN) return false;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window_id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        if (!push(e)) return false;
    }
    return true;
}
