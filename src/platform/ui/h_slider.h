// A horizontal slider from min to max (0..1 unless set): a press on the track jumps there and
// drags; the value changes (and is reported) all along the drag.
#pragma once

#include "platform/ui/control.h"

class HSlider : public Control {
public:
    explicit HSlider(String name = "HSlider");

    double min_value = 0.0;
    double max_value = 1.0;
    // 0 for a continuous value.
    double step = 0.0;

    double get_value() const { return _value; }
    // Clamped and stepped; emits value_changed when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    // Where the value sits between min and max, 0..1.
    double get_ratio() const;
    bool is_dragging() const { return _dragging; }
    double grabber_width = 14.0;

    Signal<double> value_changed;
    Signal<> drag_started;
    // Carries whether the value changed during the drag.
    Signal<bool> drag_ended;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;
    void _press_cancelled() override;

private:
    double clamp_value(double v) const;
    double value_at(double x) const;
    double _value = 0.0;
    bool _dragging = false;
    bool _changed_in_drag = false;
};
