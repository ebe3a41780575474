// Labels lay their text out lazily and again whenever the text, size or wrap width changes.
#include "platform/ui/label.h"

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

// Measures, aligns and draws text from one cached paragraph. The setters for text, size and
// wrapping call invalidate(), which drops the cache and asks for a new minimum size; get_layout()
// rebuilds it at the next read. With wrapping on, the width comes in through _layout_children()
// and the height goes out through the minimum size.
Label::Label(String name, String text) : Control(std::move(name)), _text(std::move(text)) {
    mouse_filter = MouseFilter::IGNORE;
}

void Label::invalidate() {
    _layout_valid = false;
    update_minimum_size();
}

void Label::set_text(String text) {
    if (text == _text) return;
    _text = std::move(text);
    invalidate();
}

void Label::set_autowrap(bool wrap) {
    if (wrap == _autowrap) return;
    _autowrap = wrap;
    // Starts from the current width, so a layout read before the next _layout_children() already
    // wraps.
    _wrap_width = wrap ? get_size().x : 0.0;
    invalidate();
}

void Label::set_font_size(int size) {
    _font_size = size;
    invalidate();
}

int Label::get_font_size() const {
    // Zero or a negative size stands for the theme's size.
    return _font_size > 0 ? _font_size : Theme::get().font_size;
}

Color Label::get_font_color() const {
    return _font_color ? *_font_color : Theme::get().font_color;
}

const TextLayout::Paragraph& Label::get_layout() const {
    if (!_layout_valid) {
        std::vector<TextRun> runs;
        if (!_text.empty()) runs.push_back({_text, {}});
        _layout = TextLayout::layout(runs, get_font_size(), _autowrap ? _wrap_width : 0.0);
        _layout_valid = true;
    }
    return _layout;
}

Vector2 Label::_get_minimum_size() const {
    const auto& l = get_layout();
    // Wrapped text may be as narrow as it is given; its height follows the width.
    return {_autowrap || clip_text ? 0.0 : l.width, l.height};
}

void Label::_layout_children() {
    // The width test ends the cycle: invalidate() may bring another layout pass, and a pass at the
    // same width changes nothing.
    if (_autowrap && get_size().x != _wrap_width) {
        _wrap_width = get_size().x;
        invalidate();
    }
    Control::_layout_children();
}

void Label::_draw(Canvas& canvas) {
    const auto& l = get_layout();
    double y = 0.0;
    if (vertical_alignment == VAlign::CENTER)
        y = std::floor((get_size().y - l.height) * 0.5);
    else if (vertical_alignment == VAlign::BOTTOM)
        y = get_size().y - l.height;
    const bool cut = clip_text && l.width > get_size().x;
    if (cut) canvas.push_clip_rect(Rect2({}, get_size()));
    // Cut text passes 0, which is HAlign::LEFT, so its start stays visible and the clip takes the
    // end.
    TextLayout::draw(canvas, l, {0.0, y}, get_size().x, cut ? 0 : static_cast<int>(horizontal_alignment),
                     get_font_color(), outline_size, outline_color);
    if (cut) canvas.pop_clip_rect();
}
