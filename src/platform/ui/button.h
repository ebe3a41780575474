// A button with a caption, an icon or both, in the theme's button styles; colours of the
// caption (normal and hovered) and its size can be set per button.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/base_button.h"
#include "platform/ui/style_box.h"
#include "platform/ui/text_layout.h"

class Texture;

class Button : public BaseButton {
public:
    enum class Align { LEFT, CENTER, RIGHT };

    explicit Button(String name = "Button", String text = "");

    void set_text(String text);
    const String& get_text() const { return _text; }
    void set_icon(std::shared_ptr<Texture> icon);
    const std::shared_ptr<Texture>& get_icon() const { return _icon; }
    // The icon drawn at this size rather than its own (zero: its own).
    Vector2 icon_size;
    // No background: only caption and icon.
    bool flat = false;
    Align alignment = Align::CENTER;
    // The caption does not widen the button: a longer one is cut off at the button's inner edge
    // (the tooltip can carry it whole).
    bool clip_text = false;

    void set_font_size(int size);
    int get_font_size() const;
    std::optional<Color> font_color;
    std::optional<Color> font_hover_color;
    std::optional<Color> font_pressed_color;
    // The caption colour for the current state.
    Color get_current_font_color() const;
    const StyleBox& get_current_style() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    Vector2 _icon_draw_size() const;

private:
    // The caption laid out, kept while its text and size stay: every button on screen draws
    // every frame, and laying it out again measured each of its words anew.
    const TextLayout::Paragraph& caption_layout() const;

    String _text;
    std::shared_ptr<Texture> _icon;
    int _font_size = 0;
    mutable TextLayout::Paragraph _caption;
    mutable int _caption_font_size = 0;  // 0: not laid out since the text changed
};
