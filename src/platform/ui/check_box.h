// A box with a tick and a caption that toggles on a press; setting it from a saved value
// emits nothing (set_pressed_no_signal).
#pragma once

#include "platform/ui/button.h"

class CheckBox : public Button {
public:
    explicit CheckBox(String name = "CheckBox", String text = "");

    // Drawn as a sliding switch rather than a tick box.
    bool switch_style = false;
    // The box (or switch) rectangle, in local coordinates.
    Rect2 get_indicator_rect() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    double indicator_width() const;
};
