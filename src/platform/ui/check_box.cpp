// The indicator sits at the left, the caption after it.
#include "platform/ui/check_box.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

// Draws a toggling button as a square box or a double-width switch, with the caption after it.
// Measuring, drawing and get_indicator_rect take the indicator's width from indicator_width, so
// the caption starts where the minimum size reserved room for it. The pressed state is inherited;
// drawing just reads it.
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
    // The 6 pixels are the gap _draw leaves before the caption, so the two must change together.
    // An empty caption takes up neither.
    const double text_w = get_text().empty() ? 0.0 : m.text_width(get_text(), get_font_size()) + 6.0;
    return {indicator_width() + text_w, std::max(s, m.line_height(get_font_size()))};
}

void CheckBox::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Rect2 box = get_indicator_rect();
    const bool on = is_pressed();
    const Color edge = is_hovered() && !is_disabled() ? t.button_hover.border : t.button_normal.border;
    if (switch_style) {
        canvas.draw_rect(box, on ? t.check_mark.with_alpha(0.55f) : t.check_box);
        canvas.draw_rect(box, edge, false, 1.0);
        const double k = box.size.y - 4.0;
        // The knob sits 2 pixels in from the edges: a 40 by 20 switch has a 16 pixel knob, at x 2
        // when off and at 40 - 16 - 2 = 22 when on.
        const double kx = on ? box.end().x - k - 2.0 : box.position.x + 2.0;
        canvas.draw_rect(Rect2(kx, box.position.y + 2.0, k, k), on ? t.check_mark : t.slider_grabber);
    } else {
        canvas.draw_rect(box, t.check_box);
        canvas.draw_rect(box, edge, false, 1.0);
        if (on) canvas.draw_rect(box.grow(-4.0), t.check_mark);
    }
    if (!get_text().empty()) {
        const int fs = get_font_size();
        const double y = std::floor((get_size().y - TextMetrics::get().line_height(fs)) * 0.5);
        canvas.draw_string({box.end().x + 6.0, y}, get_text(), fs, get_current_font_color());
    }
}
