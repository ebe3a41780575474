// Line editing on UTF-8 text; typed text is scrubbed of control characters first.
#include "platform/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/markup.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"
#include "platform/ui/utf8.h"

// Edits one line of UTF-8 text around a caret kept as a byte index, which the code moves by whole
// code points. Mouse, text and key events arrive in _gui_input() and go to caret_from_x(),
// insert() or the erase methods. Whatever moves the caret or changes the text then calls
// keep_caret_visible(), which sets the horizontal scroll that _draw() and caret_from_x() both use.
// Widths are measured on the text as displayed, so secret mode places the caret among the bullets.
LineEdit::LineEdit(String name) : Control(std::move(name)) {
    focus_mode = FocusMode::ALL;
    mouse_filter = MouseFilter::STOP;
}

int LineEdit::get_font_size() const {
    return Theme::get().font_size;
}

void LineEdit::set_text(String text) {
    _text = Markup::scrub_control_characters(text);
    // The limit counts code points while size() counts bytes, so the cut goes through Utf8.
    if (max_length > 0) Utf8::truncate(_text, static_cast<size_t>(max_length));
    _caret = _text.size();
    keep_caret_visible();
}

void LineEdit::set_caret_column(size_t code_points) {
    _caret = Utf8::offset_of(_text, code_points);
    keep_caret_visible();
}

String LineEdit::bullets_for(std::string_view text) const {
    String out;
    const size_t n = Utf8::count(text);
    // Counts code points, not bytes: a two-byte letter gives one bullet.
    for (size_t i = 0; i < n; ++i) out += secret_character;
    return out;
}

String LineEdit::get_display_text() const {
    return secret ? bullets_for(_text) : _text;
}

double LineEdit::display_width_to(size_t byte_index) const {
    // Takes the head from the real text first, since byte_index does not fit the bullet string,
    // whose characters may differ in byte length.
    const std::string_view head = std::string_view(_text).substr(0, byte_index);
    if (!secret) return TextMetrics::get().text_width(head, get_font_size());
    return TextMetrics::get().text_width(bullets_for(head), get_font_size());
}

void LineEdit::keep_caret_visible() {
    const StyleBox& s = Theme::get().field;
    // The floor of 1.0 keeps the visible width positive when the control is narrower than its
    // margins or not yet sized.
    const double inner = std::max(1.0, get_size().x - s.horizontal_margins());
    const double x = display_width_to(_caret);
    // With 100 visible, a caret at 130 scrolls to 30; moving it back to 20 scrolls to 20. If the
    // whole text then shrinks to 90, the clamp below brings the scroll to 0.
    if (x - _scroll_x > inner) _scroll_x = x - inner;
    if (x < _scroll_x) _scroll_x = x;
    // Never scrolled further than the text needs.
    _scroll_x = std::clamp(_scroll_x, 0.0, std::max(0.0, display_width_to(_text.size()) - inner));
}

void LineEdit::_layout_children() {
    // A resize changes the visible width, so the scroll is worked out again.
    keep_caret_visible();
    Control::_layout_children();
}

void LineEdit::caret_from_x(double x) {
    // Turns control coordinates into text coordinates: a press at 50 with a left margin of 8 and a
    // scroll of 30 aims at 72.
    const double target = x - Theme::get().field.margin_left + _scroll_x;
    size_t best = 0;
    double best_d = 1e300;
    // Visits each code point boundary. The end test sits at the bottom so that the position after
    // the last character is measured too, and empty text still gets one pass at 0.
    for (size_t i = 0;; i = Utf8::next(_text, i)) {
        const double d = std::abs(display_width_to(i) - target);
        // The strict comparison gives a tie to the earlier boundary.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
        if (i >= _text.size()) break;
    }
    _caret = best;
    keep_caret_visible();
}

void LineEdit::insert(std::string_view typed) {
    String clean = Markup::scrub_control_characters(typed);
    if (clean.empty()) return;
    if (max_length > 0) {
        const size_t used = Utf8::count(_text), limit = static_cast<size_t>(max_length);
        // Besides refusing text when full, this keeps the unsigned subtraction below from
        // wrapping. With a limit of 10 and 8 used, five typed characters are cut to two.
        if (used >= limit) return;
        Utf8::truncate(clean, limit - used);
    }
    _text.insert(_caret, clean);
    _caret += clean.size();
    keep_caret_visible();
    // Emitted last, so a handler that reads or replaces the text finds caret and scroll already
    // updated.
    text_changed.emit(_text);
}

void LineEdit::erase_before() {
    if (_caret == 0) return;
    const size_t start = Utf8::prev(_text, _caret);
    _text.erase(start, _caret - start);
    _caret = start;
    keep_caret_visible();
    text_changed.emit(_text);
}

void LineEdit::erase_after() {
    if (_caret >= _text.size()) return;
    const size_t end = Utf8::next(_text, _caret);
    _text.erase(_caret, end - _caret);
    // The caret index stays, but the shorter text may need less scroll.
    keep_caret_visible();
    text_changed.emit(_text);
}

Vector2 LineEdit::_get_minimum_size() const {
    const StyleBox& s = Theme::get().field;
    return {s.horizontal_margins() + 40.0,
            TextMetrics::get().line_height(get_font_size()) + s.vertical_margins()};
}

void LineEdit::_focus_changed(bool /*focused*/) {
    keep_caret_visible();
}

void LineEdit::_gui_input(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MOUSE_BUTTON:
            if (e.button == MouseButton::LEFT) {
                // Press and release are both consumed, but only the press moves the caret.
                accept_event();
                if (e.pressed) caret_from_x(e.position.x);
            }
            return;
        case InputEvent::Type::TEXT:
            // Consumed even when the field is read-only or disabled, so typed text goes no
            // further.
            accept_event();
            if (editable && !is_disabled()) insert(e.text);
            return;
        case InputEvent::Type::KEY: {
            if (e.key == Key::ESCAPE) {
                // The cancel key is the game's: it only takes the focus away from here.
                if (e.pressed) release_focus();
                // Leaves before accept_event(), so neither press nor release of Escape is consumed
                // here.
                return;
            }
            accept_event();
            if (!e.pressed) return;
            NodeRef<LineEdit> self(this);
            switch (e.key) {
                case Key::ENTER:
                case Key::KP_ENTER:
                    // Key repeat is skipped: holding Enter submits once.
                    if (!e.echo) text_submitted.emit(_text);
                    break;
                case Key::BACKSPACE:
                    if (editable) erase_before();
                    break;
                case Key::DEL:
                    if (editable) erase_after();
                    break;
                case Key::LEFT:
                    _caret = Utf8::prev(_text, _caret);
                    keep_caret_visible();
                    break;
                case Key::RIGHT:
                    _caret = Utf8::next(_text, _caret);
                    keep_caret_visible();
                    break;
                case Key::HOME:
                    _caret = 0;
                    keep_caret_visible();
                    break;
                case Key::END:
                    _caret = _text.size();
                    keep_caret_visible();
                    break;
                default:
                    break;
            }
            return;
        }
        default:
            return;
    }
}

void LineEdit::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Vector2 s = get_size();
    const StyleBox& style = has_focus() ? t.field_focus : t.field;
    style.draw(canvas, Rect2({}, s));
    const Rect2 inner = style.content_rect(Rect2({}, s));
    const int size = get_font_size();
    const double y =
        std::floor(inner.position.y + (inner.size.y - TextMetrics::get().line_height(size)) * 0.5);
    canvas.push_clip_rect(inner);
    if (_text.empty()) {
        if (!placeholder_text.empty())
            canvas.draw_string({inner.position.x, y}, placeholder_text, size, t.font_placeholder_color);
    } else {
        const Color c = is_disabled() ? t.font_disabled_color : t.font_color;
        canvas.draw_string({inner.position.x - _scroll_x, y}, get_display_text(), size, c);
    }
    if (has_focus() && editable) {
        // The same offset as the drawn text, inner edge less scroll, keeps the caret between the
        // right characters.
        const double cx = inner.position.x + display_width_to(_caret) - _scroll_x;
        canvas.draw_rect(Rect2(std::floor(cx), y, 1.0, TextMetrics::get().line_height(size)), t.caret);
    }
    canvas.pop_clip_rect();
}
