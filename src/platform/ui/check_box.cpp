// The indicator sits at the left, the caption after it.
#include "platform/ui/check_box.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

CheckBox::CheckBox(String name, String text) : Button(std::move(name), std::move(text)) {
    toggle_mode = true;
    flat = true;
    alignment = Align::LEFT;
}

double CheckBox::indicator_width() const {
    const int s = Theme::get().check_size;
    return switch_style ? s * 2.0 : s;
}

Rect2 CheckBox::get_indicator_rect() const {
    const double s = Theme::get().check_size;
    return {0.0, std::floor((get_size().y - s) * 0.5), indicator_width(), s};
}

Vector2 CheckBox::_get_minimum_size() const {
    const double s = Theme::get().check_size;
    const TextMetrics& m = TextMetrics::get();
    const double text_w = get_text().empty() ? 0.0 : m.text_width(get_text(), get_font_size()) + 6.0;
    return {indicator_width() + text_w, std::max(s, m.line_height(get_font_size()))};
}
