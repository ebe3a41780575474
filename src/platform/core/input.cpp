// Polled input state, kept from the events that pass through.
#include "platform/core/input.h"

#include <bitset>

namespace {

// Keeps held keys, held buttons and the pointer position in one static State, which update changes
// event by event and the queries read. It takes no lock, so calls from several threads at once
// would race.
struct State {
    std::bitset<128> keys;
    uint32_t buttons = 0;
    Vector2 mouse;
    bool touchscreen = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool Input::is_key_pressed(Key key) {
    return state().keys.test(static_cast<size_t>(key));
}

bool Input::is_mouse_button_pressed(MouseButton button) {
    const int b = static_cast<int>(button);
    // Button n sits at bit n - 1, so RIGHT (2) tests 1u << 1; the first test keeps NONE from
    // shifting by -1.
    return b > 0 && (state().buttons & (1u << (b - 1))) != 0;
}

Vector2 Input::get_mouse_position() {
    return state().mouse;
}
bool Input::is_touchscreen_available() {
    return state().touchscreen;
}
void Input::set_touchscreen_available(bool available) {
    state().touchscreen = available;
}

void Input::update(const InputEvent& e) {
    State& s = state();
    switch (e.type) {
        case InputEvent::Type::KEY:
            s.keys.set(static_cast<size_t>(e.key), e.pressed);
            break;
        case InputEvent::Type::MOUSE_BUTTON: {
            const int b = static_cast<int>(e.button);
            // The wheel values 4 and 5 are never recorded as held.
            if (b > 0 && b <= 3) {
                if (e.pressed)
                    s.buttons |= 1u << (b - 1);
                else
                    s.buttons &= ~(1u << (b - 1));
            }
            s.mouse = e.position;
            break;
        }
        case InputEvent::Type::MOUSE_MOTION:
        case InputEvent::Type::TOUCH:
        case InputEvent::Type::TOUCH_DRAG:
            // Touches move the same position as the mouse, without marking a button as held.
            s.mouse = e.position;
            break;
        case InputEvent::Type::TEXT:
            break;
    }
}

void Input::reset() {
    // The touch screen flag describes the device, not what is held, so it survives a reset.
    const bool touch = state().touchscreen;
    state() = State{};
    state().touchscreen = touch;
}
