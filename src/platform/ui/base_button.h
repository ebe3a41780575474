// What every button shares: a left press (or a touch) held on it and released over it
// activates it; in toggle mode activation flips its pressed state. Disabled buttons still
// stop presses but do nothing.
#pragma once

#include "platform/ui/control.h"

class BaseButton : public Control {
public:
    enum class ActionMode { PRESS, RELEASE };
    enum class DrawMode { NORMAL, HOVER, PRESSED, DISABLED, HOVER_PRESSED };

    explicit BaseButton(String name = "BaseButton");

    bool toggle_mode = false;
    ActionMode action_mode = ActionMode::RELEASE;

    bool is_pressed() const { return _pressed; }
    // Toggle mode: sets the state and emits `toggled` when it changes.
    void set_pressed(bool pressed);
    // Sets the state without emitting anything (restoring a saved setting).
    void set_pressed_no_signal(bool pressed);
    // Whether a press is being held on the button right now.
    bool is_held() const { return _held; }
    DrawMode get_draw_mode() const;

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

protected:
    void _gui_input(const InputEvent& event) override;
    void _press_cancelled() override;
    void _hover_changed(bool hovered) override;
    // Runs the activation: flip in toggle mode, then the signals.
    virtual void _activate();

private:
    bool _pressed = false;
    bool _held = false;
    bool _held_inside = false;
};
