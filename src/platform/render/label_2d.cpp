// World labels, line by line.
#include "platform/render/label_2d.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/render/canvas.h"
#include "platform/render/text_renderer.h"

namespace {

// Calls `fn` with each line shown (the last one cut marked with "…").
template <typename Fn>
void for_each_shown_line(std::string_view text, Fn&& fn) {
    std::string marked;
    for (int n = 1;; ++n) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (nl != std::string_view::npos && n == Label2D::MAX_LINES) {
            marked.assign(line);
            marked += "…";
            line = marked;
        }
        fn(line);
        if (nl == std::string_view::npos || n == Label2D::MAX_LINES) break;
        text.remove_prefix(nl + 1);
    }
}

}  // namespace

const Label2D::Measured& Label2D::measured(bool widths) const {
    Measured& m = _measured;
    if (m.font_size != font_size || m.text != text) {
        m.text = text;
        m.font_size = font_size;
        m.line_height = TextRenderer::line_height(font_size);
        m.has_widths = false;
        m.widths.clear();
    }
    if (widths && !m.has_widths) {
        for_each_shown_line(text, [&](std::string_view line) {
            m.widths.push_back(static_cast<double>(TextRenderer::measure(line, font_size).x));
        });
        m.has_widths = true;
    }
    return m;
}

Vector2 Label2D::get_text_size() const {
    const Measured& m = measured(true);
    double w = 0.0;
    for (double line_w : m.widths) w = std::max(w, line_w);
    return {w, m.line_height * static_cast<double>(m.widths.size())};
}

void Label2D::_draw(Canvas& canvas) {
    if (text.empty()) return;
    const Measured& m = measured(horizontal_alignment != Align::LEFT);
    double y = 0.0;
    size_t n = 0;
    for_each_shown_line(text, [&](std::string_view line) {
        double x = 0.0;
        if (horizontal_alignment != Align::LEFT) {
            const double w = m.widths[n];
            // A whole offset: half an odd width would put the text half a pixel off the node,
            // so as the view moves it would snap to whole pixels apart from the figure it names
            // and shiver over it.
            x = horizontal_alignment == Align::CENTER ? std::floor((size.x - w) * 0.5) : size.x - w;
        }
        canvas.draw_string(Vector2(x, y), line, font_size, font_color, outline_size, outline_color);
        y += m.line_height;
        ++n;
    });
}
