// Slider input: the grabber's centre follows the pointer, kept inside the track.
#include "platform/ui/h_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

// Turns left-button presses and motion into a snapped value and draws it. Pointer x passes through
// value_at to set_value, which clamps, stores and signals; get_ratio goes the other way for
// drawing. _dragging lasts from press to release or cancellation, and drag_ended reports whether
// set_value changed anything meanwhile.
HSlider::HSlider(String name) : Control(std::move(name)) {}

double HSlider::clamp_value(double v) const {
    const double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Steps count from the low end. The second clamp holds a rounded-up step in range: with 0 to
    // 10 and step 4, 10 rounds to 12 and comes back to 10.
    if (step > 0.0) v = std::clamp(lo + std::round((v - lo) / step) * step, lo, hi);
    return v;
}

void HSlider::set_value(double value) {
    const double v = clamp_value(value);
    if (v == _value) return;
    _value = v;
    if (_dragging) _changed_in_drag = true;
    value_changed.emit(_value);
}

void HSlider::set_value_no_signal(double value) {
    _value = clamp_value(value);
}

double HSlider::get_ratio() const {
    const double span = max_value - min_value;
    return span != 0.0 ? std::clamp((_value - min_value) / span, 0.0, 1.0) : 0.0;
}

double HSlider::value_at(double x) const {
    // The centre travels the width less one grabber: at width 116 and grabber 16, x = 33 gives (33
    // - 8) / 100 = 0.25. The minimum of 1 prevents division by zero.
    const double track = std::max(1.0, get_size().x - grabber_width);
    const double ratio = std::clamp((x - grabber_width * 0.5) / track, 0.0, 1.0);
    return min_value + ratio * (max_value - min_value);
}

Vector2 HSlider::_get_minimum_size() const {
    return {grabber_width * 2.0, double(Theme::get().slider_height)};
}

void HSlider::_gui_input(const InputEvent& e) {
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
        // Accepted before the disabled check, so a disabled slider still consumes the press.
        accept_event();
        if (e.pressed) {
            if (is_disabled()) return;
            _dragging = true;
            _changed_in_drag = false;
            drag_started.emit();
            // Runs after _dragging is set, so a jump to the pressed point counts as a change.
            set_value(value_at(e.position.x));
        } else if (_dragging) {
            _dragging = false;
            drag_ended.emit(_changed_in_drag);
        }
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION && _dragging) {
        accept_event();
        // Disabled during the drag: the value stays, and the release still ends the drag.
        if (!is_disabled()) set_value(value_at(e.position.x));
    }
}

// Gui calls this when the release will no longer reach the slider; the value stays where the drag
// left it.
void HSlider::_press_cancelled() {
    if (!_dragging) return;
    _dragging = false;
    drag_ended.emit(_changed_in_drag);
}

void HSlider::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Vector2 s = get_size();
    const double track_h = 6.0, y = std::floor((s.y - track_h) * 0.5);
    const double x = grabber_width * 0.5 + get_ratio() * std::max(0.0, s.x - grabber_width);
    canvas.draw_rect(Rect2(0.0, y, s.x, track_h), t.slider_track);
    canvas.draw_rect(Rect2(0.0, y, x, track_h), is_disabled() ? t.font_disabled_color : t.slider_fill);
    const Color grab = (is_hovered() || _dragging) ? t.font_hover_color : t.slider_grabber;
    canvas.draw_rect(Rect2(std::round(x - grabber_width * 0.5), 0.0, grabber_width, s.y), grab);
}
