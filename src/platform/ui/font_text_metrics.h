// Text metrics from the fonts the renderer draws with; fixed advances stand in when no font
// could be opened.
#pragma once

#include "platform/ui/fixed_text_metrics.h"

class FontTextMetrics : public TextMetrics {
public:
    double text_width(std::string_view text, int font_size, int style = 0) const override;
    double line_height(int font_size) const override;

private:
    FixedTextMetrics _fallback;
};
