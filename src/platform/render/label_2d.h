// World text: one or more lines in a box, aligned left, centred or right, with an outline.
#pragma once

#include <vector>

#include "platform/core/node_2d.h"
#include "platform/render/canvas_drawable.h"

class Label2D : public Node2D, public CanvasDrawable {
public:
    enum class Align { LEFT, CENTER, RIGHT };
    explicit Label2D(String name = "Label2D") : Node2D(std::move(name)) {}

    String text;
    int font_size = 16;
    Color font_color;
    int outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    Align horizontal_alignment = Align::LEFT;
    // The box the text is aligned in, from the node's origin; a zero width aligns on the origin.
    Vector2 size;

    // Lines shown at most; the last one shown ends in "…" when more follow, so a name full of
    // line breaks cannot cost a draw per break.
    static constexpr int MAX_LINES = 16;

    // Width of the widest line and the height of all lines shown.
    Vector2 get_text_size() const;

    void _draw(Canvas& canvas) override;

private:
    // The shown lines' widths and the line height, kept while the text and size stay: every
    // name over a figure draws on every frame. Measuring answers the same before and after a
    // string is drawn, so what was measured once stays true.
    struct Measured {
        String text;
        int font_size = 0;
        double line_height = 0.0;
        bool has_widths = false;
        std::vector<double> widths;
    };
    const Measured& measured(bool widths) const;
    mutable Measured _measured;
};
