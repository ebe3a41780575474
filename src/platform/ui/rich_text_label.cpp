// Paragraphs are laid out one by one and cached with their tops, so appending a chat line lays
// out only that line and drawing visits only what is in view; a change of width or font size
// lays every paragraph out again.
#include "platform/ui/rich_text_label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"

// Parses markup into paragraphs of runs, wraps each at the control's width and draws those in view
// at the scroll offset. Changes to the text, font size or width go through invalidate_from(),
// which lowers _laid, the number of leading paragraphs whose layout is current. Measuring,
// scrolling and drawing call relayout() first, which resumes from there; the cached fields are
// mutable so that const getters can do this.
RichTextLabel::RichTextLabel(String name) : Control(std::move(name)) {}

void RichTextLabel::set_font_size(int size) {
    _font_size = size;
    invalidate_from(0);
    content_changed();
}

int RichTextLabel::get_font_size() const {
    // Zero or less follows the theme.
    return _font_size > 0 ? _font_size : Theme::get().font_size;
}

Color RichTextLabel::get_default_color() const {
    return default_color ? *default_color : Theme::get().font_color;
}

void RichTextLabel::clear() {
    _markup.clear();
    _paragraphs.clear();
    invalidate_from(0);
    _scroll = 0.0;
    content_changed();
}

void RichTextLabel::set_text(const String& markup) {
    clear();
    append_text(markup);
    _scroll = 0.0;
}

void RichTextLabel::append_text(const String& markup) {
    _markup += markup;
    // Only the new piece is parsed, without the markup before it.
    add_runs(Markup::parse(markup));
}

void RichTextLabel::append_line(const String& markup) {
    // The test is on the markup, not on paragraphs: an empty first line leaves it empty, so the
    // next line adds no break and shares that paragraph.
    if (!_markup.empty()) append_text("\n");
    append_text(markup);
}

void RichTextLabel::add_text(const String& plain) {
    append_text(Markup::escape_markup(plain));
}

void RichTextLabel::add_runs(const std::vector<TextRun>& runs) {
    const auto paras = TextLayout::split_paragraphs(runs);
    if (_paragraphs.empty()) _paragraphs.emplace_back();
    // The last paragraph may gain runs, so it is laid out again with the new ones. With 100 laid
    // out, _laid drops to 99 and the first 99 keep their layout.
    invalidate_from(_paragraphs.size() - 1);
    for (size_t i = 0; i < paras.size(); ++i) {
        // The first piece continues the open last paragraph; each further one starts anew.
        if (i > 0) _paragraphs.emplace_back();
        Para& p = _paragraphs.back();
        p.runs.insert(p.runs.end(), paras[i].begin(), paras[i].end());
    }
    content_changed();
}

String RichTextLabel::get_parsed_text() const {
    String out;
    for (size_t i = 0; i < _paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const TextRun& r : _paragraphs[i].runs) out += r.text;
    }
    return out;
}

void RichTextLabel::content_changed() {
    if (_fit_content) update_minimum_size();
    if (scroll_following && !_fit_content)
        _scroll = get_max_scroll();
    else
        _scroll = std::min(_scroll, get_max_scroll());
}

void RichTextLabel::invalidate_from(size_t index) {
    // Layout is already stale from an earlier paragraph, and the tops past _laid must not be read.
    if (index >= _laid) return;
    _laid = index;
    // The kept height is the bottom of the last current paragraph: if paragraph 1 has top 20 and
    // height 40, invalidating from 2 leaves 60.
    _height = index == 0 ? 0.0 : _paragraphs[index - 1].top + _paragraphs[index - 1].layout.height;
}

void RichTextLabel::relayout() const {
    // _height is the sum of the first _laid heights at each step, which makes it the next
    // paragraph's top.
    for (; _laid < _paragraphs.size(); ++_laid) {
        const Para& p = _paragraphs[_laid];
        p.layout = TextLayout::layout_paragraph(p.runs, get_font_size(), _width);
        p.top = _height;
        _height += p.layout.height;
    }
}

double RichTextLabel::get_content_height() const {
    relayout();
    return _height;
}

double RichTextLabel::get_content_width() const {
    relayout();
    double w = 0.0;
    for (const Para& p : _paragraphs) w = std::max(w, p.layout.width);
    return w;
}

int RichTextLabel::get_line_count() const {
    relayout();
    int n = 0;
    for (const Para& p : _paragraphs) n += p.layout.line_count;
    return n;
}

std::vector<RichTextLabel::PlacedParagraph> RichTextLabel::get_placed_paragraphs() const {
    relayout();
    std::vector<PlacedParagraph> out;
    out.reserve(_paragraphs.size());
    // These pointers refer into _paragraphs, so adding or clearing text can leave them dangling.
    for (const Para& p : _paragraphs) out.push_back({&p.layout, p.top});
    return out;
}

double RichTextLabel::get_max_scroll() const {
    if (_fit_content || !scroll_active) return 0.0;
    return std::max(0.0, get_content_height() - get_size().y);
}

void RichTextLabel::set_v_scroll(double value) {
    // Non-finite values become 0 first, since NaN would pass through std::clamp.
    _scroll = std::round(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, get_max_scroll()));
}

void RichTextLabel::set_fit_content(bool fit) {
    _fit_content = fit;
    update_minimum_size();
}

Vector2 RichTextLabel::_get_minimum_size() const {
    return {0.0, _fit_content ? get_content_height() : 0.0};
}

void RichTextLabel::_layout_children() {
    // Wrapping depends on the width alone, so a change of height keeps the layouts and only
    // adjusts the scroll below.
    if (get_size().x != _width) {
        _width = get_size().x;
        invalidate_from(0);
        if (_fit_content) update_minimum_size();
    }
    if (scroll_following)
        _scroll = get_max_scroll();
    else
        _scroll = std::min(_scroll, get_max_scroll());
    Control::_layout_children();
}

bool RichTextLabel::_take_over_drag(Vector2 moved) {
    // Equal movement on both axes counts as vertical: (10, -10) is taken over, (12, 5) is not.
    if (get_max_scroll() <= 0.0 || std::abs(moved.y) < std::abs(moved.x)) return false;
    _dragging = true;
    return true;
}

void RichTextLabel::_gui_input(const InputEvent& e) {
    if (_dragging) {
        if (e.type == InputEvent::Type::MOUSE_MOTION) {
            // The text follows the pointer: moving down by 10 lowers the offset by 10.
            set_v_scroll(_scroll - e.relative.y);
            accept_event();
        } else if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT && !e.pressed) {
            _dragging = false;
            accept_event();
        }
        return;
    }
    if (e.type != InputEvent::Type::MOUSE_BUTTON || !e.pressed) return;
    if (e.button != MouseButton::WHEEL_UP && e.button != MouseButton::WHEEL_DOWN) return;
    // With nothing to scroll, the wheel event is left unaccepted.
    if (get_max_scroll() <= 0.0) return;
    set_v_scroll(_scroll + (e.button == MouseButton::WHEEL_UP ? -wheel_step : wheel_step));
    accept_event();
}

void RichTextLabel::_draw(Canvas& canvas) {
    const Vector2 size = get_size();
    canvas.push_clip_rect(Rect2({}, size));
    const double view_top = _fit_content ? 0.0 : _scroll;
    const double view_bottom = view_top + (_fit_content ? get_content_height() : size.y);
    // The search below needs current tops, and relies on paragraph bottoms never decreasing down
    // the list. With paragraphs 40 high and a view from 100 to 300, drawing starts at index 2 (80
    // to 120) and ends at index 7 (top 280).
    relayout();
    // Only the paragraphs in view: a long log costs no more to draw than a short one.
    auto first = std::partition_point(_paragraphs.begin(), _paragraphs.end(),
                                      [&](const Para& p) { return p.top + p.layout.height < view_top; });
    for (auto it = first; it != _paragraphs.end() && it->top <= view_bottom; ++it)
        TextLayout::draw(canvas, it->layout, {0.0, it->top - view_top}, size.x, 0, get_default_color());
    canvas.pop_clip_rect();
    const double max = get_max_scroll();
    if (max > 0.0) {
        const Theme& t = Theme::get();
        // size.y + max is the content height, so the bar takes the visible share of the view, but
        // at least 12. A view of 100 with a maximum scroll of 300 gives a bar 25 high, and a
        // scroll of 150 puts it at 37.5.
        const double h = std::max(12.0, size.y * size.y / (size.y + max));
        const double y = (size.y - h) * (_scroll / max);
        canvas.draw_rect(Rect2(size.x - t.scroll_bar_width, y, t.scroll_bar_width, h), t.scroll_bar);
    }
}
