// Pages are all control children, visible or not; the container itself keeps only the
// current one shown.
#include "platform/ui/tab_container.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/theme.h"

// Collects the pages from the child list on every call, so a page's index is its place among the
// control children that are not top-level. set_current_tab shows the chosen page, queues a layout
// and then emits tab_changed; _sort_children repeats the visibility step and fits the pages below
// the headers. Titles are stored by page, not by index, so they stay with their page when the
// children change order. Headers are measured and drawn by TabBar's static functions.
TabContainer::TabContainer(String name) : Container(std::move(name)) {}

std::vector<Control*> TabContainer::get_pages() const {
    std::vector<Control*> out;
    for (const auto& child : get_children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c && !c->is_set_as_top_level()) out.push_back(c);
    }
    return out;
}

Control* TabContainer::get_tab_control(int index) const {
    const auto pages = get_pages();
    return (index < 0 || index >= static_cast<int>(pages.size())) ? nullptr
                                                                  : pages[static_cast<size_t>(index)];
}

Control* TabContainer::get_current_tab_control() const {
    return get_tab_control(_current);
}

void TabContainer::show_current() {
    const auto pages = get_pages();
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->set_visible(static_cast<int>(i) == _current);
}

void TabContainer::set_current_tab(int index) {
    if (index < 0 || index >= get_tab_count() || index == _current) return;
    _current = index;
    show_current();
    queue_layout();
    tab_changed.emit(index);
}

void TabContainer::set_tab_title(int index, String title) {
    Control* page = get_tab_control(index);
    if (!page) return;
    // Entries of freed pages are dropped first, so the list does not grow as pages come and go.
    std::erase_if(_titles, [](const auto& entry) { return !entry.first.get(); });
    for (auto& [p, t] : _titles)
        if (p.get() == page) {
            t = std::move(title);
            update_minimum_size();
            return;
        }
    _titles.emplace_back(page, std::move(title));
    update_minimum_size();
}

String TabContainer::get_tab_title(int index) const {
    const Control* page = get_tab_control(index);
    if (!page) return "";
    for (const auto& [p, t] : _titles)
        if (p.get() == page) return t;
    return page->get_name();
}

void TabContainer::set_tabs_visible(bool visible) {
    _tabs_visible = visible;
    update_minimum_size();
}

double TabContainer::get_header_height() const {
    return _tabs_visible ? Theme::get().tab_height : 0.0;
}

Rect2 TabContainer::get_tab_rect(int index) const {
    if (!_tabs_visible || index < 0 || index >= get_tab_count()) return {};
    double x = 0.0;
    for (int i = 0; i <= index; ++i) {
        // Adds up the widths to the left: with headers 50, 70 and 60 wide, tab 2 starts at x 120.
        const double w = TabBar::header_width(get_tab_title(i));
        if (i == index) return {x, 0.0, w, get_header_height()};
        x += w;
    }
    return {};
}

Vector2 TabContainer::_get_minimum_size() const {
    Vector2 m;
    // Hidden pages are asked too, not just the current one, so the container has room for
    // whichever page is picked next.
    for (const Control* c : get_pages()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    const int n = get_tab_count();
    if (_tabs_visible && n > 0) {
        // The right edge of the last header is the width of the whole row.
        const Rect2 last = get_tab_rect(n - 1);
        m.x = std::max(m.x, last.position.x + last.size.x);
    }
    return {m.x, m.y + get_header_height()};
}

void TabContainer::_sort_children() {
    // Pages may have gone since the last sort: with _current at 3 and two pages left it becomes 1,
    // and with none left 0, so the next page added is the current one. No tab_changed is emitted
    // for this.
    if (_current >= get_tab_count()) _current = std::max(0, get_tab_count() - 1);
    // Also hides pages added since the last sort, unless they are current.
    show_current();
    const double top = get_header_height();
    const Rect2 body(0.0, top, get_size().x, std::max(0.0, get_size().y - top));
    for (Control* c : get_pages()) fit_child_in_rect(c, body);
}

void TabContainer::_gui_input(const InputEvent& e) {
    if (e.type != InputEvent::Type::MOUSE_BUTTON || e.button != MouseButton::LEFT || !e.pressed) return;
    // A press on the page area is left unaccepted.
    if (!_tabs_visible || e.position.y >= get_header_height()) return;
    for (int i = 0; i < get_tab_count(); ++i) {
        if (get_tab_rect(i).has_point(e.position)) {
            accept_event();
            set_current_tab(i);
            return;
        }
    }
}

void TabContainer::_draw(Canvas& canvas) {
    if (!_tabs_visible) return;
    // The line under the row is drawn before the headers, so that their fill can cover it.
    canvas.draw_rect(Rect2(0.0, get_header_height() - 1.0, get_size().x, 1.0),
                     Theme::get().tab_selected.border);
    for (int i = 0; i < get_tab_count(); ++i)
        TabBar::draw_header(canvas, get_tab_rect(i), get_tab_title(i), i == _current);
}
