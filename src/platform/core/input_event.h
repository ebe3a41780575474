// Input as plain data: the platform's event pump turns window events into these and pushes
// them into the scene tree; tests build them by hand.
#pragma once

#include <cstdint>

#include "platform/core/variant.h"
#include "platform/core/vector2.h"

enum class Key {
    UNKNOWN,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    NUM_0,
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ESCAPE,
    ENTER,
    KP_ENTER,
    TAB,
    BACKSPACE,
    DEL,
    SPACE,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    SHIFT,
    CTRL,
    ALT,
};

enum class MouseButton { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3, WHEEL_UP = 4, WHEEL_DOWN = 5 };

struct InputEvent {
    enum class Type { MOUSE_BUTTON, MOUSE_MOTION, KEY, TEXT, TOUCH, TOUCH_DRAG };

    Type type = Type::MOUSE_MOTION;
    Vector2 position;  // screen pixels
    Vector2 relative;  // motion since the last motion event
    MouseButton button = MouseButton::NONE;
    bool pressed = false;
    bool double_click = false;
    uint32_t button_mask = 0;  // held buttons, bit (button - 1)
    Key key = Key::UNKNOWN;
    bool echo = false;  // a key repeat
    bool shift = false, ctrl = false, alt = false;
    String text;          // TEXT: UTF-8 typed text
    int touch_index = 0;  // TOUCH, TOUCH_DRAG

    bool is_left_press() const {
        return type == Type::MOUSE_BUTTON && button == MouseButton::LEFT && pressed;
    }
    bool is_key_press(Key k) const { return type == Type::KEY && key == k && pressed && !echo; }
    // The cancel action: Escape.
    bool is_cancel() const { return is_key_press(Key::ESCAPE); }

    static InputEvent mouse_button(Vector2 pos, MouseButton b, bool down) {
        InputEvent e;
        e.type = Type::MOUSE_BUTTON;
        e.position = pos;
        e.button = b;
        e.pressed = down;
        return e;
    }
    static InputEvent mouse_motion(Vector2 pos, Vector2 rel = {}) {
        InputEvent e;
        e.type = Type::MOUSE_MOTION;
        e.position = pos;
        e.relative = rel;
        return e;
    }
    static InputEvent key_event(Key k, bool down, bool repeat = false) {
        InputEvent e;
        e.type = Type::KEY;
        e.key = k;
        e.pressed = down;
        e.echo = repeat;
        return e;
    }
    static InputEvent text_event(String t) {
        InputEvent e;
        e.type = Type::TEXT;
        e.text = std::move(t);
        return e;
    }
};
