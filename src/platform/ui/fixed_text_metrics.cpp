// Fixed-advance measuring: counts UTF-8 lead bytes.
#include "platform/ui/fixed_text_metrics.h"

#include <cmath>

// Measures text by arithmetic alone: code points times font size times the advance, rounded to
// whole pixels.
size_t FixedTextMetrics::code_points(std::string_view text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

double FixedTextMetrics::text_width(std::string_view text, int font_size, int /*style*/) const {
    return std::round(static_cast<double>(code_points(text)) * font_size * _advance);
}

double FixedTextMetrics::line_height(int font_size) const {
    return std::round(font_size * _line);
}
