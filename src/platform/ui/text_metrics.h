// How wide and tall text is, behind an interface so that layout runs (and is tested) without
// fonts. The installed metrics are the font renderer's; tests install fixed ones.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/vector2.h"

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of one line of text (no line breaks) at the font size, in the style (the text
    // renderer's bold and italic flags).
    virtual double text_width(std::string_view text, int font_size, int style = 0) const = 0;
    // Height of one line at the font size.
    virtual double line_height(int font_size) const = 0;

    // The metrics in use; nullptr restores the default.
    static const TextMetrics& get();
    static void set(std::shared_ptr<const TextMetrics> metrics);
};
