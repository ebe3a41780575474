// A clipped window on one content child taller (or wider) than itself: the wheel scrolls it,
// and so does a touch drag, even one that began on a button inside it.
#pragma once

#include "platform/ui/container.h"

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(String name = "ScrollContainer");

    bool vertical_enabled = true;
    bool horizontal_enabled = false;
    // Pixels per wheel notch.
    double wheel_step = 40.0;
    // Pixels between scrolling content and the bar at its right.
    static constexpr double BAR_GAP = 2.0;

    double get_v_scroll() const { return _v; }
    void set_v_scroll(double value);
    double get_h_scroll() const { return _h; }
    void set_h_scroll(double value);
    void scroll_to_top() { set_v_scroll(0.0); }
    void scroll_to_bottom() { set_v_scroll(get_max_v_scroll()); }

    // The content child's height (its minimum, or the window's when taller).
    double get_content_height() const;
    double get_content_width() const;
    double get_max_v_scroll() const;
    double get_max_h_scroll() const;
    Control* get_content() const;
    bool is_dragging() const { return _dragging; }

    Signal<> scrolled;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;
    void _gui_input(const InputEvent& event) override;
    bool _take_over_drag(Vector2 moved) override;
    void _press_cancelled() override;

private:
    double _v = 0.0;
    double _h = 0.0;
    bool _dragging = false;
};
