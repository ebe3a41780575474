// Multi-line editing on UTF-8 text; lines end at "\n".
#include "platform/ui/text_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/markup.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"
#include "platform/ui/utf8.h"

namespace {
// Control characters out, line breaks kept.
String clean_lines(std::string_view text) {
    String out;
    size_t start = 0;
    while (true) {
        // Each piece between breaks is scrubbed alone and the breaks are put back by hand, so the
        // scrubber never sees one. A break at the very end is kept.
        const size_t nl = text.find('\n', start);
        out += Markup::scrub_control_characters(
            text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}
}  // namespace

TextEdit::TextEdit(String name) : Control(std::move(name)) {
    focus_mode = FocusMode::ALL;
    mouse_filter = MouseFilter::STOP;
}

int TextEdit::get_font_size() const {
    return Theme::get().font_size;
}

void TextEdit::set_text(String text) {
    _text = clean_lines(text);
    // Cut after cleaning, so removed characters do not count towards the limit, and before the
    // caret is placed, so it cannot point past the end.
    if (max_length > 0) Utf8::truncate(_text, static_cast<size_t>(max_length));
    _caret = _text.size();
    keep_caret_visible();
}

std::vector<String> TextEdit::get_lines() const {
    std::vector<String> out;
    size_t start = 0;
    // Gives at least one line: an empty text yields one empty string, and "a\n" yields "a" and an
    // empty one. This matches get_line_count, which is the number of breaks plus one.
    while (true) {
        const size_t nl = _text.find('\n', start);
        out.push_back(_text.substr(start, nl == String::npos ? String::npos : nl - start));
        if (nl == String::npos) break;
        start = nl + 1;
    }
    return out;
}

int TextEdit::get_line_count() const {
    return static_cast<int>(std::count(_text.begin(), _text.end(), '\n')) + 1;
}

int TextEdit::get_caret_line() const {
    return static_cast<int>(
        std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(_caret), '\n'));
}

// The search starts one byte before `at`, because a caret resting on a break still belongs to the
// line which that break ends. In "ab\ncd", offset 2 gives 0 and offset 3 gives 3. Offset 0 is
// handled apart, since subtracting from it would wrap round and search the whole text.
size_t TextEdit::line_start(size_t at) const {
    const size_t nl = at == 0 ? String::npos : _text.rfind('\n', at - 1);
    return nl == String::npos ? 0 : nl + 1;
}

// Gives the offset of the break itself, not the one after it, or the text's size on the last line.
size_t TextEdit::line_end(size_t at) const {
    const size_t nl = _text.find('\n', at);
    return nl == String::npos ? _text.size() : nl;
}

void TextEdit::keep_caret_visible() {
    const double lh = TextMetrics::get().line_height(get_font_size());
    const double inner = get_size().y - Theme::get().field.vertical_margins();
    // At least one line counts as visible even when the box has no height yet, which also keeps
    // the clamp's bounds below in order.
    const int visible = std::max(1, static_cast<int>(std::floor(inner / std::max(1.0, lh))));
    const int line = get_caret_line();
    // No further down than fills the box, so a text set before the box had its size shows from
    // its first line once it has.
    _first_line = std::clamp(_first_line, 0, std::max(0, get_line_count() - visible));
    if (line < _first_line) _first_line = line;
    if (line >= _first_line + visible) _first_line = line - visible + 1;
    // Lines are not wrapped: a long one scrolls sideways under the caret, as in a line edit.
    const double width = std::max(1.0, get_size().x - Theme::get().field.horizontal_margins());
    const size_t start = line_start(_caret);
    const double line_width = TextMetrics::get().text_width(
        std::string_view(_text).substr(start, line_end(_caret) - start), get_font_size());
    // Pulls the scroll back when the caret's line is shorter than the one it was set for. Only
    // this line is measured, yet _draw shifts all lines by the result.
    _scroll_x = std::clamp(_scroll_x, 0.0, std::max(0.0, line_width - width));
    const double x = caret_x();
    // With a width of 100 and the caret at 130, an unscrolled line moves by 30, which puts the
    // caret at the right edge.
    if (x - _scroll_x > width) _scroll_x = x - width;
    if (x < _scroll_x) _scroll_x = x;
}

void TextEdit::_layout_children() {
    // The scroll limits depend on the box's size, so they are worked out again at layout and not
    // only after edits.
    keep_caret_visible();
    Control::_layout_children();
}

double TextEdit::caret_x() const {
    // Measured from the start of the line, without scroll or margins; _draw applies those itself.
    const size_t start = line_start(_caret);
    return TextMetrics::get().text_width(std::string_view(_text).substr(start, _caret - start),
                                         get_font_size());
}

void TextEdit::insert(std::string_view typed) {
    String clean = clean_lines(typed);
    if (clean.empty()) return;
    if (max_length > 0) {
        const size_t used = Utf8::count(_text), limit = static_cast<size_t>(max_length);
        if (used >= limit) return;
        // Only what still fits is inserted: with a limit of 10 and 8 characters used, five typed
        // ones are cut to the first two.
        Utf8::truncate(clean, limit - used);
    }
    _text.insert(_caret, clean);
    // The caret is a byte offset, so it moves by bytes, while the limit above counts code points.
    _caret += clean.size();
    keep_caret_visible();
    text_changed.emit();
}

// Moves one line per call; only the sign of `lines` matters. The column is counted in code points
// and turned back into a byte offset on the target line, so the caret does not land inside a
// multi-byte character. It is taken afresh from the caret each time, not remembered across moves.
void TextEdit::move_vertical(int lines) {
    const size_t start = line_start(_caret);
    const size_t column = Utf8::count(std::string_view(_text).substr(start, _caret - start));
    size_t target = start;
    if (lines < 0) {
        if (start == 0) return;
        // One byte before the start is the break that ends the previous line, so line_start from
        // there finds where that line begins.
        target = line_start(start - 1);
    } else {
        const size_t end = line_end(_caret);
        // No break follows the caret, so this is the last line and the caret stays put.
        if (end >= _text.size()) return;
        target = end + 1;
    }
    const size_t target_end = line_end(target);
    const std::string_view line = std::string_view(_text).substr(target, target_end - target);
    _caret = target + Utf8::offset_of(line, column);
    keep_caret_visible();
}

Vector2 TextEdit::_get_minimum_size() const {
    const StyleBox& s = Theme::get().field;
    return {s.horizontal_margins() + 40.0,
            TextMetrics::get().line_height(get_font_size()) * 2 + s.vertical_margins()};
}

void TextEdit::_gui_input(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MOUSE_BUTTON:
            // Accepts press and release alike; the caret does not move to the click.
            if (e.button == MouseButton::LEFT) accept_event();
            return;
        case InputEvent::Type::TEXT:
            accept_event();
            if (editable && !is_disabled()) insert(e.text);
            return;
        case InputEvent::Type::KEY: {
            // Handled before accept_event, so Escape is the one key this box leaves unaccepted.
            if (e.key == Key::ESCAPE) {
                if (e.pressed) release_focus();
                return;
            }
            // Releases, and keys pressed in a box that is not editable, are accepted as well,
            // though they do nothing.
            accept_event();
            if (!e.pressed || !editable) return;
            switch (e.key) {
                case Key::ENTER:
                case Key::KP_ENTER:
                    insert("\n");
                    break;
                case Key::BACKSPACE:
                    if (_caret > 0) {
                        // Steps back over a whole character, so a multi-byte one is erased in one
                        // go.
                        const size_t start = Utf8::prev(_text, _caret);
                        _text.erase(start, _caret - start);
                        _caret = start;
                        keep_caret_visible();
                        text_changed.emit();
                    }
                    break;
                case Key::DEL:
                    if (_caret < _text.size()) {
                        _text.erase(_caret, Utf8::next(_text, _caret) - _caret);
                        text_changed.emit();
                    }
                    break;
                case Key::LEFT:
                    _caret = Utf8::prev(_text, _caret);
                    break;
                case Key::RIGHT:
                    _caret = Utf8::next(_text, _caret);
                    break;
                case Key::UP:
                    move_vertical(-1);
                    break;
                case Key::DOWN:
                    move_vertical(1);
                    break;
                case Key::HOME:
                    _caret = line_start(_caret);
                    break;
                case Key::END:
                    _caret = line_end(_caret);
                    break;
                default:
                    break;
            }
            // The plain caret moves above change only _caret; this brings the scroll into line
            // with them.
            keep_caret_visible();
            return;
        }
        default:
            return;
    }
}

void TextEdit::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Vector2 s = get_size();
    const StyleBox& style = has_focus() ? t.field_focus : t.field;
    style.draw(canvas, Rect2({}, s));
    const Rect2 inner = style.content_rect(Rect2({}, s));
    const int size = get_font_size();
    const double lh = TextMetrics::get().line_height(size);
    // Scrolled text would otherwise run into the margins. The pop at the end must be reached on
    // every path, so do not return in between.
    canvas.push_clip_rect(inner);
    if (_text.empty() && !placeholder_text.empty())
        canvas.draw_string(inner.position, placeholder_text, size, t.font_placeholder_color);
    const auto lines = get_lines();
    const Color c = is_disabled() ? t.font_disabled_color : t.font_color;
    for (int i = _first_line; i < static_cast<int>(lines.size()); ++i) {
        const double y = inner.position.y + (i - _first_line) * lh;
        // A line that starts inside the box but runs past its bottom is still drawn, and the clip
        // cuts it.
        if (y > inner.end().y) break;
        canvas.draw_string({inner.position.x - _scroll_x, y}, lines[static_cast<size_t>(i)], size, c);
    }
    if (has_focus() && editable) {
        // Uses the same origin and scroll as the text, so the caret stays between its characters.
        const double cx = inner.position.x + caret_x() - _scroll_x;
        const double cy = inner.position.y + (get_caret_line() - _first_line) * lh;
        canvas.draw_rect(Rect2(std::floor(cx), cy, 1.0, lh), t.caret);
    }
    canvas.pop_clip_rect();
}
