// Event translation from SDL's numbering to the platform's.
#include "platform/render/sdl_event_translator.h"

#include <SDL.h>

namespace {

// Turns one SDL event at a time into zero or more platform input events appended to the caller's
// list. Keys, buttons and held-button masks pass through small mapping functions first, and
// whatever has no platform counterpart is dropped there. Nothing is stored between calls, but
// mouse and wheel events also read SDL's current modifier state, and the wheel its current pointer
// position, so translation should follow closely on taking the event from the queue. Touch events
// need the window size to become pixels.
void set_mods(InputEvent& e, Uint16 m) {
    e.shift = (m & KMOD_SHIFT) != 0;
    e.ctrl = (m & KMOD_CTRL) != 0;
    e.alt = (m & KMOD_ALT) != 0;
}

// NONE marks a button the platform has no name for, such as the side buttons; translate drops such
// an event.
MouseButton button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::LEFT;
        case SDL_BUTTON_RIGHT:
            return MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::MIDDLE;
        default:
            return MouseButton::NONE;
    }
}

// The bits are rebuilt one by one because the two layouts need not agree: SDL numbers the middle
// button 2 and the right 3. A platform button takes the bit at its enum value minus one, so value
// 1 sets bit 0.
uint32_t mask_from_sdl(Uint32 state) {
    uint32_t m = 0;
    if (state & SDL_BUTTON_LMASK) m |= 1u << (static_cast<int>(MouseButton::LEFT) - 1);
    if (state & SDL_BUTTON_RMASK) m |= 1u << (static_cast<int>(MouseButton::RIGHT) - 1);
    if (state & SDL_BUTTON_MMASK) m |= 1u << (static_cast<int>(MouseButton::MIDDLE) - 1);
    return m;
}

}  // namespace

Key SdlEventTranslator::key_from_sdl(int k) {
    // These three ranges are mapped by offset, so SDLK_c becomes Key::A + 2. That holds only while
    // the letters, digits and F1 to F12 each stay consecutive and in order in Key; inserting a
    // value inside a run would shift the keys after it.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::NUM_0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::ESCAPE;
        case SDLK_RETURN:
            return Key::ENTER;
        case SDLK_KP_ENTER:
            return Key::KP_ENTER;
        case SDLK_TAB:
            return Key::TAB;
        case SDLK_BACKSPACE:
            return Key::BACKSPACE;
        case SDLK_DELETE:
            return Key::DEL;
        case SDLK_SPACE:
            return Key::SPACE;
        case SDLK_LEFT:
            return Key::LEFT;
        case SDLK_RIGHT:
            return Key::RIGHT;
        case SDLK_UP:
            return Key::UP;
        case SDLK_DOWN:
            return Key::DOWN;
        case SDLK_HOME:
            return Key::HOME;
        case SDLK_END:
            return Key::END;
        case SDLK_PAGEUP:
            return Key::PAGE_UP;
        case SDLK_PAGEDOWN:
            return Key::PAGE_DOWN;
        // Left and right modifiers fold into one key, so listeners cannot tell the sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::ALT;
        default:
            return Key::UNKNOWN;
    }
}

void SdlEventTranslator::translate(const SDL_Event& ev, Vector2i size, std::vector<InputEvent>& out) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as SDL's synthetic mouse events; the touch events stand for them.
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            const MouseButton b = button_from_sdl(ev.button.button);
            if (b == MouseButton::NONE) return;
            InputEvent e = InputEvent::mouse_button(Vector2(ev.button.x, ev.button.y), b,
                                                    ev.type == SDL_MOUSEBUTTONDOWN);
            // SDL counts quick successive clicks, so a third click also has the flag set. A
            // release never has it.
            e.double_click = e.pressed && ev.button.clicks >= 2;
            set_mods(e, static_cast<Uint16>(SDL_GetModState()));
            out.push_back(std::move(e));
            return;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            InputEvent e = InputEvent::mouse_motion(Vector2(ev.motion.x, ev.motion.y),
                                                    Vector2(ev.motion.xrel, ev.motion.yrel));
            // The motion event carries the buttons held while moving, which lets a drag be
            // recognised without tracking presses.
            e.button_mask = mask_from_sdl(ev.motion.state);
            set_mods(e, static_cast<Uint16>(SDL_GetModState()));
            out.push_back(std::move(e));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it makes
            // -1 count as one notch up.
            const int y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            // A purely horizontal scroll ends here and yields nothing.
            if (y == 0) return;
            int mx = 0, my = 0;
            // The position is the pointer's at the time of translation, not one recorded in the
            // wheel event.
            SDL_GetMouseState(&mx, &my);
            const MouseButton b = y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN;
            // Each notch is a press and a release, as listeners of wheel "buttons" expect.
            const int notches = y > 0 ? y : -y;
            // A wheel value of 3 gives six events: down, up, down, up, down, up. The cap of 16
            // notches limits one SDL event to 32 input events, however large its value.
            for (int i = 0; i < notches && i < 16; ++i) {
                for (bool down : {true, false}) {
                    InputEvent e = InputEvent::mouse_button(Vector2(mx, my), b, down);
                    set_mods(e, static_cast<Uint16>(SDL_GetModState()));
                    out.push_back(std::move(e));
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = key_from_sdl(ev.key.keysym.sym);
            if (k == Key::UNKNOWN) return;
            InputEvent e = InputEvent::key_event(k, ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
            // Key events bring their own modifier state, so it matches the moment of the key press
            // even if the event waited in the queue.
            set_mods(e, ev.key.keysym.mod);
            out.push_back(std::move(e));
            return;
        }
        case SDL_TEXTINPUT:
            // Typed characters come from here and not from key events, so layouts, dead keys and
            // input methods have already been applied.
            out.push_back(InputEvent::text_event(String(ev.text.text)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            InputEvent e;
            e.type = ev.type == SDL_FINGERMOTION ? InputEvent::Type::TOUCH_DRAG : InputEvent::Type::TOUCH;
            // SDL gives finger positions and movements as fractions of the window: x 0.5 in a 1280
            // pixel wide window becomes 640.
            e.position = Vector2(ev.tfinger.x * size.x, ev.tfinger.y * size.y);
            e.relative = Vector2(ev.tfinger.dx * size.x, ev.tfinger.dy * size.y);
            // A drag counts as pressed, since the finger is still down; only lifting it clears the
            // flag.
            e.pressed = ev.type != SDL_FINGERUP;
            // SDL finger ids are stable per finger while it touches; an int is enough to tell them apart.
            e.touch_index = static_cast<int>(static_cast<uint64_t>(ev.tfinger.fingerId) & 0x7fffffff);
            out.push_back(std::move(e));
            return;
        }
        default:
            return;
    }
}
