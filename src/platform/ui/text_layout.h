// Breaks styled text into lines: paragraphs at line breaks, then word wrap at a width (a word
// wider than the whole line is broken between characters). Positions are left-aligned; the
// drawing control shifts each line for its alignment.
#pragma once

#include <vector>

#include "platform/core/vector2.h"
#include "platform/ui/markup.h"

class Canvas;

class TextLayout {
public:
    // A paragraph shows at most this many characters, then "…": more could never be read in
    // any control, and laying out (or wrapping) a megabyte of one would stall the frame.
    static constexpr size_t MAX_PARAGRAPH_CHARS = 4096;

    struct Fragment {
        String text;
        TextStyle style;
        int font_size = 16;
        double x = 0.0;
        double y = 0.0;  // top of the fragment's line, from the paragraph's top
        double width = 0.0;
        double line_height = 0.0;
        double line_width = 0.0;  // of the whole line, for alignment
        bool centered = false;    // the paragraph asked for [center]
    };
    struct Paragraph {
        std::vector<Fragment> fragments;
        double width = 0.0;  // of the widest line
        double height = 0.0;
        int line_count = 0;
    };

    // Runs split at line breaks; an empty paragraph stays (an empty line).
    static std::vector<std::vector<TextRun>> split_paragraphs(const std::vector<TextRun>& runs);
    // `wrap_width` <= 0 keeps each paragraph on one line.
    static Paragraph layout_paragraph(const std::vector<TextRun>& runs, int base_font_size,
                                      double wrap_width);
    // Whole text: paragraphs stacked.
    static Paragraph layout(const std::vector<TextRun>& runs, int base_font_size, double wrap_width);
    // Offset of a fragment's line inside a box, for the alignment (0 left, 1 centre, 2 right).
    static double align_offset(const Fragment& f, double box_width, int alignment);
    // Draws the fragments with the paragraph's top-left at `origin`, aligned in `box_width`.
    // Bold and italic use the fonts' styles; struck text gets a line through its middle.
    static void draw(Canvas& canvas, const Paragraph& p, Vector2 origin, double box_width, int alignment,
                     Color default_color, int outline_px = 0, Color outline_color = Color(0, 0, 0, 1));
};
