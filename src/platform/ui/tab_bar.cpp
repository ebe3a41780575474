// Tabs are as wide as their titles plus the style's margins, laid left to right.
#include "platform/ui/tab_bar.h"

#include "platform/render/canvas.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

// Keeps the titles and the index of the current one, and works out header rectangles from them on
// demand. Drawing, hit testing and the minimum width all measure through tab_width, so they agree.
// A left press is mapped to a tab by get_tab_at and goes to set_current_tab, which emits
// tab_changed only on a real change. The current index is -1 just while there are no tabs.
TabBar::TabBar(String name) : Control(std::move(name)) {}

int TabBar::add_tab(String title) {
    _titles.push_back(std::move(title));
    // The first tab becomes current without tab_changed being emitted.
    if (_current < 0) _current = 0;
    update_minimum_size();
    return get_tab_count() - 1;
}

void TabBar::clear_tabs() {
    _titles.clear();
    _current = -1;
    update_minimum_size();
}

void TabBar::set_tab_title(int index, String title) {
    if (index < 0 || index >= get_tab_count()) return;
    _titles[static_cast<size_t>(index)] = std::move(title);
    update_minimum_size();
}

String TabBar::get_tab_title(int index) const {
    return (index < 0 || index >= get_tab_count()) ? String() : _titles[static_cast<size_t>(index)];
}

void TabBar::set_current_tab(int index) {
    if (index < 0 || index >= get_tab_count() || index == _current) return;
    // Stored before the signal, so a handler that reads get_current_tab sees the new tab.
    _current = index;
    tab_changed.emit(index);
}

double TabBar::header_width(const String& title) {
    const Theme& t = Theme::get();
    // The selected style's margins count for both states, so a header keeps its width when the
    // selection moves.
    return TextMetrics::get().text_width(title, t.font_size) + t.tab_selected.horizontal_margins();
}

void TabBar::draw_header(Canvas& canvas, Rect2 r, const String& title, bool selected) {
    const Theme& t = Theme::get();
    const double lh = TextMetrics::get().line_height(t.font_size);
    const StyleBox& style = selected ? t.tab_selected : t.tab_unselected;
    style.draw(canvas, r);
    // Centres the text line vertically, rounded down: a header 31 high at y 0 with a line height
    // of 18 puts the text at floor(6.5) = 6.
    canvas.draw_string({r.position.x + style.margin_left, std::floor(r.position.y + (r.size.y - lh) * 0.5)},
                       title, t.font_size, selected ? t.font_hover_color : t.font_color);
}

double TabBar::tab_width(int index) const {
    return header_width(_titles[static_cast<size_t>(index)]);
}

Rect2 TabBar::get_tab_rect(int index) const {
    if (index < 0 || index >= get_tab_count()) return {};
    double x = 0.0;
    for (int i = 0; i < index; ++i) x += tab_width(i);
    return {x, 0.0, tab_width(index), get_size().y};
}

int TabBar::get_tab_at(Vector2 local) const {
    for (int i = 0; i < get_tab_count(); ++i)
        if (get_tab_rect(i).has_point(local)) return i;
    return -1;
}

Vector2 TabBar::_get_minimum_size() const {
    double w = 0.0;
    for (int i = 0; i < get_tab_count(); ++i) w += tab_width(i);
    return {w, double(Theme::get().tab_height)};
}

void TabBar::_gui_input(const InputEvent& e) {
    if (e.type != InputEvent::Type::MOUSE_BUTTON || e.button != MouseButton::LEFT || !e.pressed) return;
    const int tab = get_tab_at(e.position);
    if (tab < 0) return;
    // A disabled bar still accepts a press on a header; it just does not switch.
    accept_event();
    if (!is_disabled()) set_current_tab(tab);
}

void TabBar::_draw(Canvas& canvas) {
    for (int i = 0; i < get_tab_count(); ++i)
        draw_header(canvas, get_tab_rect(i), _titles[static_cast<size_t>(i)], i == _current);
}
