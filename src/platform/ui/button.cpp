// Button sizing and state colours; the icon sits before the caption.
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "platform/render/texture.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

namespace {
// Sizes and paints a button whose style and caption colour follow the draw mode that BaseButton
// works out. The setters for caption, icon and font size ask for a new minimum size, which is
// measured from the raw text; drawing uses a cached layout instead, rebuilt on the first draw
// after the text or the effective font size changes. Plain public fields such as icon_size and
// clip_text trigger nothing when written, so a change that affects the size needs its own
// update_minimum_size call.
constexpr double ICON_GAP = 4.0;
}

Button::Button(String name, String text) : BaseButton(std::move(name)), _text(std::move(text)) {}

void Button::set_text(String text) {
    if (text == _text) return;
    _text = std::move(text);
    // Without this, new text at an unchanged font size would go on drawing the old layout.
    _caption_font_size = 0;
    update_minimum_size();
}

void Button::set_icon(std::shared_ptr<Texture> icon) {
    _icon = std::move(icon);
    update_minimum_size();
}

void Button::set_font_size(int size) {
    _font_size = size;
    update_minimum_size();
}

int Button::get_font_size() const {
    // Read from the theme on each call, so a button without a size of its own follows the theme.
    return _font_size > 0 ? _font_size : Theme::get().font_size;
}

Vector2 Button::_icon_draw_size() const {
    if (!_icon) return {};
    // Both sides must be positive; with just one set, the texture's own size is used.
    if (icon_size.x > 0 && icon_size.y > 0) return icon_size;
    return Vector2(_icon->get_size());
}

const StyleBox& Button::get_current_style() const {
    const Theme& t = Theme::get();
    switch (get_draw_mode()) {
        case DrawMode::DISABLED:
            return t.button_disabled;
        case DrawMode::PRESSED:
        case DrawMode::HOVER_PRESSED:
            return t.button_pressed;
        case DrawMode::HOVER:
            return t.button_hover;
        case DrawMode::NORMAL:
            break;
    }
    return t.button_normal;
}

Color Button::get_current_font_color() const {
    const Theme& t = Theme::get();
    switch (get_draw_mode()) {
        case DrawMode::DISABLED:
            return t.font_disabled_color;
        case DrawMode::PRESSED:
        case DrawMode::HOVER_PRESSED:
            // Without a pressed colour the caption falls through to the button's own colour, then
            // to the theme's normal one.
            if (font_pressed_color) return *font_pressed_color;
            break;
        case DrawMode::HOVER:
            // The button's own normal colour wins over the theme's hover colour, so a
            // custom-coloured caption does not change on hover unless it is given a hover colour
            // too.
            return font_hover_color ? *font_hover_color : (font_color ? *font_color : t.font_hover_color);
        case DrawMode::NORMAL:
            break;
    }
    return font_color ? *font_color : t.font_color;
}

Vector2 Button::_get_minimum_size() const {
    // Measured with the normal style whatever the state, so the button does not change size when
    // hovered or pressed.
    const StyleBox& s = Theme::get().button_normal;
    const TextMetrics& m = TextMetrics::get();
    double w = 0.0, h = 0.0;
    size_t start = 0;
    int lines = 0;
    // The text does not change inside the loop: the condition only skips an empty caption, and the
    // breaks end the walk. A trailing newline counts as one more, empty line.
    while (!_text.empty()) {
        const size_t nl = _text.find('\n', start);
        // A clipped caption adds height for its lines but no width.
        if (clip_text) {
            ++lines;
            if (nl == String::npos) break;
            start = nl + 1;
            continue;
        }
        w = std::max(w, m.text_width(std::string_view(_text).substr(
                                         start, nl == String::npos ? String::npos : nl - start),
                                     get_font_size()));
        ++lines;
        if (nl == String::npos) break;
        start = nl + 1;
    }
    h = lines * m.line_height(get_font_size());
    const Vector2 icon = _icon_draw_size();
    if (icon.x > 0) {
        // The gap is added only beside a caption with width: a 24 pixel icon and a 50 pixel
        // caption need 78, the icon alone 24.
        w += icon.x + (w > 0 ? ICON_GAP : 0.0);
        h = std::max(h, icon.y);
    }
    return {w + s.horizontal_margins(), h + s.vertical_margins()};
}

const TextLayout::Paragraph& Button::caption_layout() const {
    const int size = get_font_size();
    // Comparing the effective size also catches a change of the theme's font size, which passes
    // through no setter here.
    if (_caption_font_size != size) {
        _caption = TextLayout::layout({{_text, {}}}, size, 0.0);
        _caption_font_size = size;
    }
    return _caption;
}

void Button::_draw(Canvas& canvas) {
    const Vector2 size = get_size();
    const StyleBox& style = get_current_style();
    if (!flat) style.draw(canvas, Rect2({}, size));
    const Rect2 inner = style.content_rect(Rect2({}, size));
    const Vector2 icon = _icon_draw_size();
    const TextLayout::Paragraph& layout = caption_layout();
    const double text_w = _text.empty() ? 0.0 : layout.width;
    const double gap = (icon.x > 0 && text_w > 0) ? ICON_GAP : 0.0;
    // Icon, gap and caption are aligned as one block: 16 + 4 + 40 makes 60, which starts 20 pixels
    // in when centred in an inner width of 100.
    const double content_w = icon.x + gap + text_w;
    double x = inner.position.x;
    if (alignment == Align::CENTER)
        x += std::floor((inner.size.x - content_w) * 0.5);
    else if (alignment == Align::RIGHT)
        x += inner.size.x - content_w;
    if (_icon && icon.x > 0) {
        const Color tint = is_disabled() ? Color(1, 1, 1, 0.5f) : Color(1, 1, 1, 1);
        // Centred on the full height rather than the content rectangle, so uneven top and bottom
        // margins do not shift it.
        canvas.draw_texture_rect(_icon.get(), Rect2(x, std::floor((size.y - icon.y) * 0.5), icon.x, icon.y),
                                 tint);
    }
    if (text_w > 0) {
        const double y = std::floor((size.y - layout.height) * 0.5);
        // Only a button that clips is cut; otherwise a centred caption that is too wide spills
        // over both edges.
        const bool cut = clip_text && content_w > inner.size.x;
        if (cut) {
            canvas.push_clip_rect(inner);
            // Too long to centre: it starts at the inner edge and runs out at the other.
            x = inner.position.x;
        }
        // Each line of a multi-line caption is centred on its own.
        TextLayout::draw(canvas, layout, {x + icon.x + gap, y}, text_w, alignment == Align::LEFT ? 0 : 1,
                         get_current_font_color());
        // Tied to the same flag as the push, so the clip stack stays balanced.
        if (cut) canvas.pop_clip_rect();
    }
}
