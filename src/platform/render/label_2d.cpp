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

Vector2 Label2D::get_text_size() const {
    const double line_h = TextRenderer::line_height(font_size);
    double w = 0.0, h = 0.0;
    for_each_shown_line(text, [&](std::string_view line) {
        w = std::max(w, static_cast<double>(TextRenderer::measure(line, font_size).x));
        h += line_h;
    });
    return {w, h};
}

void Label2D::_draw(Canvas& canvas) {
    if (text.empty()) return;
    const double line_h = TextRenderer::line_height(font_size);
    double y = 0.0;
    for_each_shown_line(text, [&](std::string_view line) {
        double x = 0.0;
        if (horizontal_alignment != Align::LEFT) {
            const double w = TextRenderer::measure(line, font_size).x;
            // A whole offset: half an odd width would put the text half a pixel off the node,
            // so as the view moves it would snap to whole pixels apart from the figure it names
            // and shiver over it.
            x = horizontal_alignment == Align::CENTER ? std::floor((size.x - w) * 0.5) : size.x - w;
        }
        canvas.draw_string(Vector2(x, y), line, font_size, font_color, outline_size, outline_color);
        y += line_h;
    });
}
