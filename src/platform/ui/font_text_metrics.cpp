// A line height of zero means the font chain is empty.
#include "platform/ui/font_text_metrics.h"

#include "platform/render/text_renderer.h"

double FontTextMetrics::text_width(std::string_view text, int font_size, int style) const {
    if (TextRenderer::line_height(font_size) <= 0) return _fallback.text_width(text, font_size);
    return TextRenderer::measure(text, font_size, style).x;
}

double FontTextMetrics::line_height(int font_size) const {
    const int h = TextRenderer::line_height(font_size);
    return h > 0 ? h : _fallback.line_height(font_size);
}
