// World labels, line by line.
#include "platform/render/label_2d.h"

#include <algorithm>
#include <string_view>

#include "platform/render/canvas.h"
#include "platform/render/text_renderer.h"

Vector2 Label2D::get_text_size() const {
    const double line_h = TextRenderer::line_height(font_size);
    double w = 0.0, h = 0.0;
    std::string_view rest = text;
    while (true) {
        const size_t nl = rest.find('\n');
        w = std::max(w, static_cast<double>(TextRenderer::measure(rest.substr(0, nl), font_size).x));
        h += line_h;
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return {w, h};
}

void Label2D::_draw(Canvas& canvas) {
    if (text.empty()) return;
    const double line_h = TextRenderer::line_height(font_size);
    std::string_view rest = text;
    double y = 0.0;
    while (true) {
        const size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        double x = 0.0;
        if (horizontal_alignment != Align::LEFT) {
            const double w = TextRenderer::measure(line, font_size).x;
            x = horizontal_alignment == Align::CENTER ? (size.x - w) * 0.5 : size.x - w;
        }
        canvas.draw_string(Vector2(x, y), line, font_size, font_color, outline_size, outline_color);
        y += line_h;
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}
