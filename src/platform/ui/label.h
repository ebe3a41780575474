// Plain text: one or more lines, optionally wrapped at the control's width, aligned in its
// rectangle, with its own colour and size when set. Takes no mouse input by default.
#pragma once

#include <optional>

#include "platform/ui/control.h"
#include "platform/ui/text_layout.h"

class Label : public Control {
public:
    enum class HAlign { LEFT, CENTER, RIGHT };
    enum class VAlign { TOP, CENTER, BOTTOM };

    explicit Label(String name = "Label", String text = "");

    void set_text(String text);
    const String& get_text() const { return _text; }
    void set_autowrap(bool wrap);
    bool get_autowrap() const { return _autowrap; }
    // One line that does not widen the label: text longer than the label is cut at its edge.
    bool clip_text = false;
    HAlign horizontal_alignment = HAlign::LEFT;
    VAlign vertical_alignment = VAlign::TOP;

    void set_font_size(int size);
    int get_font_size() const;
    void set_font_color(std::optional<Color> color) { _font_color = color; }
    Color get_font_color() const;
    int outline_size = 0;
    Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};

    // The laid-out text at the current width.
    const TextLayout::Paragraph& get_layout() const;
    int get_line_count() const { return get_layout().line_count; }
    double get_content_height() const { return get_layout().height; }

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _layout_children() override;

private:
    void invalidate();
    String _text;
    bool _autowrap = false;
    int _font_size = 0;
    std::optional<Color> _font_color;
    double _wrap_width = 0.0;
    mutable bool _layout_valid = false;
    mutable TextLayout::Paragraph _layout;
};
