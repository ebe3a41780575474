// Button presses arrive here from input routing in local coordinates.
#include "platform/ui/base_button.h"

// Turns left-button and motion events into a held press, signals and activation. A press sets the
// held flag, motion updates whether the pointer is still inside, and the release decides whether
// to activate; the toggle state is kept apart from both. Signal handlers may free the button, so a
// NodeRef is checked before the object is touched again after an emit.
BaseButton::BaseButton(String name) : Control(std::move(name)) {}

void BaseButton::set_pressed(bool p) {
    if (!toggle_mode || p == _pressed) return;
    _pressed = p;
    toggled.emit(_pressed);
}

void BaseButton::set_pressed_no_signal(bool p) {
    if (toggle_mode) _pressed = p;
}

BaseButton::DrawMode BaseButton::get_draw_mode() const {
    if (is_disabled()) return DrawMode::DISABLED;
    const bool down = (_held && _held_inside) || _pressed;
    // A held button shows as pressed even under the pointer; HOVER_PRESSED is left for one that is
    // toggled on and merely hovered.
    if (down) return is_hovered() && !_held ? DrawMode::HOVER_PRESSED : DrawMode::PRESSED;
    return is_hovered() ? DrawMode::HOVER : DrawMode::NORMAL;
}

void BaseButton::_activate() {
    NodeRef<BaseButton> self(this);
    if (toggle_mode) {
        // Flipped before the signal, so handlers of toggled already read the new state.
        _pressed = !_pressed;
        toggled.emit(_pressed);
    }
    if (self.get()) pressed.emit();
}

void BaseButton::_gui_input(const InputEvent& e) {
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
        accept_event();
        if (is_disabled()) {
            // Disabled while held: the release only lets go, so the button does not come back
            // drawn as pressed.
            if (!e.pressed) _press_cancelled();
            return;
        }
        NodeRef<BaseButton> self(this);
        if (e.pressed) {
            _held = true;
            _held_inside = true;
            button_down.emit();
            if (self.get() && action_mode == ActionMode::PRESS) _activate();
            return;
        }
        // A release without a live press, for example one that was cancelled or began while
        // disabled, does nothing.
        if (!_held) return;
        _held = false;
        // Tested at the release position itself, as no motion event need have come before it.
        const bool inside = has_point(e.position);
        button_up.emit();
        if (self.get() && inside && action_mode == ActionMode::RELEASE) _activate();
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION && _held) _held_inside = has_point(e.position);
}

void BaseButton::_press_cancelled() {
    _held = false;
    _held_inside = false;
}

void BaseButton::_hover_changed(bool /*hovered*/) {}
