// A bar filled from the left by value between min and max, optionally with the percentage.
#pragma once

#include <optional>

#include "platform/ui/control.h"

class ProgressBar : public Control {
public:
    explicit ProgressBar(String name = "ProgressBar");

    double min_value = 0.0;
    double max_value = 100.0;
    void set_value(double value);
    double get_value() const { return _value; }
    double get_ratio() const;
    bool show_percentage = false;
    std::optional<Color> fill_color;
    std::optional<Color> background_color;
    // "42%", as drawn when show_percentage is set.
    String get_percentage_text() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;

private:
    double _value = 0.0;
};
