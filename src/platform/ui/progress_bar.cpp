// Progress values are clamped into the range; a range of zero shows empty.
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

// Keeps a value clamped to its range and draws it as a fill covering that share of the width, with
// an optional centred percentage. set_value() clamps against the limits of that moment, while
// get_ratio() reads them afresh and clamps again, so changing min_value or max_value later cannot
// push the fill past the bar.
ProgressBar::ProgressBar(String name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::IGNORE;
}

void ProgressBar::set_value(double value) {
    if (!std::isfinite(value)) value = min_value;
    // Ordering the limits lets a reversed range work: with min 100 and max 0, a value of 25 gives
    // -75 / -100, a ratio of 0.75.
    _value = std::clamp(value, std::min(min_value, max_value), std::max(min_value, max_value));
}

double ProgressBar::get_ratio() const {
    const double span = max_value - min_value;
    return span != 0.0 ? std::clamp((_value - min_value) / span, 0.0, 1.0) : 0.0;
}

String ProgressBar::get_percentage_text() const {
    return str_format("%d%%", static_cast<int>(std::round(get_ratio() * 100.0)));
}

Vector2 ProgressBar::_get_minimum_size() const {
    if (!show_percentage) return {0.0, 4.0};
    const int size = Theme::get().small_font_size;
    // Measured from the longest text, so the minimum size stays the same as the value changes.
    return {TextMetrics::get().text_width("100%", size), TextMetrics::get().line_height(size)};
}

void ProgressBar::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Vector2 s = get_size();
    canvas.draw_rect(Rect2({}, s), background_color ? *background_color : t.progress_bg);
    const double w = std::round(s.x * get_ratio());
    if (w > 0.0) canvas.draw_rect(Rect2(0.0, 0.0, w, s.y), fill_color ? *fill_color : t.progress_fill);
    if (show_percentage) {
        const String text = get_percentage_text();
        const int size = t.small_font_size;
        const double tw = TextMetrics::get().text_width(text, size),
                     th = TextMetrics::get().line_height(size);
        canvas.draw_string({std::floor((s.x - tw) * 0.5), std::floor((s.y - th) * 0.5)}, text, size,
                           t.font_color, 1);
    }
}
