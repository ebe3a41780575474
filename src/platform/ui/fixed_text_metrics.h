// Text metrics without fonts: every code point has the same advance. Used by headless tests
// and wherever no font could be opened.
#pragma once

#include "platform/ui/text_metrics.h"

class FixedTextMetrics : public TextMetrics {
public:
    // Advance and line height as fractions of the font size.
    explicit FixedTextMetrics(double advance = 0.5, double line = 1.25) : _advance(advance), _line(line) {}
    double text_width(std::string_view text, int font_size, int style = 0) const override;
    double line_height(int font_size) const override;

    static size_t code_points(std::string_view text);

private:
    double _advance;
    double _line;
};
