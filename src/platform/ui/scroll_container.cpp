// Scrolling moves the content child up (left); the offsets are whole pixels.
#include "platform/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

ScrollContainer::ScrollContainer(String name) : Container(std::move(name)) {
    clip_contents = true;
}

Control* ScrollContainer::get_content() const {
    const auto children = get_sortable_children();
    return children.empty() ? nullptr : children.front();
}

double ScrollContainer::get_content_height() const {
    const Control* c = get_content();
    if (!c) return 0.0;
    return vertical_enabled ? std::max(c->get_combined_minimum_size().y, get_size().y) : get_size().y;
}

double ScrollContainer::get_content_width() const {
    const Control* c = get_content();
    if (!c) return 0.0;
    // Content that scrolls up and down stops short of the bar, which would otherwise cover what
    // stands at its right edge (a list's right-aligned figures).
    const bool bar = vertical_enabled && c->get_combined_minimum_size().y > get_size().y;
    const double room = std::max(0.0, get_size().x - (bar ? Theme::get().scroll_bar_width + BAR_GAP : 0.0));
    return horizontal_enabled ? std::max(c->get_combined_minimum_size().x, room) : room;
}

double ScrollContainer::get_max_v_scroll() const {
    return std::max(0.0, get_content_height() - get_size().y);
}
double ScrollContainer::get_max_h_scroll() const {
    return std::max(0.0, get_content_width() - get_size().x);
}

void ScrollContainer::set_v_scroll(double value) {
    const double v = std::round(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, get_max_v_scroll()));
    if (v == _v) return;
    _v = v;
    if (Control* c = get_content())
        fit_child_in_rect(c, Rect2(-_h, -_v, get_content_width(), get_content_height()));
    scrolled.emit();
    queue_layout();
}

void ScrollContainer::set_h_scroll(double value) {
    const double h = std::round(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, get_max_h_scroll()));
    if (h == _h) return;
    _h = h;
    if (Control* c = get_content())
        fit_child_in_rect(c, Rect2(-_h, -_v, get_content_width(), get_content_height()));
    scrolled.emit();
    queue_layout();
}

Vector2 ScrollContainer::_get_minimum_size() const {
    // Scrolled axes need no room of their own: that is what scrolling is for.
    const Control* c = get_content();
    if (!c) return {};
    const Vector2 m = c->get_combined_minimum_size();
    return {horizontal_enabled ? 0.0 : m.x, vertical_enabled ? 0.0 : m.y};
}

void ScrollContainer::_sort_children() {
    _v = std::min(_v, get_max_v_scroll());
    _h = std::min(_h, get_max_h_scroll());
    for (Control* c : get_sortable_children())
        fit_child_in_rect(c, Rect2(-_h, -_v, get_content_width(), get_content_height()));
}

void ScrollContainer::_gui_input(const InputEvent& e) {
    if (e.type == InputEvent::Type::MOUSE_BUTTON &&
        (e.button == MouseButton::WHEEL_UP || e.button == MouseButton::WHEEL_DOWN)) {
        if (!e.pressed) return;
        const double dir = e.button == MouseButton::WHEEL_UP ? -1.0 : 1.0;
        if (vertical_enabled && get_max_v_scroll() > 0.0) {
            set_v_scroll(_v + dir * wheel_step);
            accept_event();
        } else if (horizontal_enabled && get_max_h_scroll() > 0.0) {
            set_h_scroll(_h + dir * wheel_step);
            accept_event();
        }
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION && _dragging) {
        set_v_scroll(_v - e.relative.y);
        set_h_scroll(_h - e.relative.x);
        accept_event();
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT && !e.pressed &&
        _dragging) {
        _dragging = false;
        accept_event();
    }
}

bool ScrollContainer::_take_over_drag(Vector2 moved) {
    // Only a drag mostly along an axis that scrolls: a sideways drag on a slider in a list that
    // scrolls up and down stays the slider's.
    const bool vertical =
        vertical_enabled && get_max_v_scroll() > 0.0 && std::abs(moved.y) >= std::abs(moved.x);
    const bool horizontal =
        horizontal_enabled && get_max_h_scroll() > 0.0 && std::abs(moved.x) >= std::abs(moved.y);
    if (!vertical && !horizontal) return false;
    _dragging = true;
    return true;
}

void ScrollContainer::_press_cancelled() {
    _dragging = false;
}

void ScrollContainer::_draw(Canvas& canvas) {
    const double max = get_max_v_scroll();
    if (max <= 0.0) return;
    // The bar is drawn under the content, at the right edge, as an indicator only.
    const Theme& t = Theme::get();
    const Vector2 s = get_size();
    const double h = std::max(12.0, s.y * s.y / (s.y + max));
    const double y = (s.y - h) * (_v / max);
    canvas.draw_rect(Rect2(s.x - t.scroll_bar_width, y, t.scroll_bar_width, h), t.scroll_bar);
}
