// Pages with a row of headers: each control child is a page, titled by its name unless set,
// and only the current page is shown. The headers can be hidden (another control then picks
// the page).
#pragma once

#include <vector>

#include "platform/ui/container.h"

class TabContainer : public Container {
public:
    explicit TabContainer(String name = "TabContainer");

    int get_tab_count() const { return static_cast<int>(get_pages().size()); }
    int get_current_tab() const { return _current; }
    // Shows that page; emits tab_changed when it changes. Out-of-range indices are ignored.
    void set_current_tab(int index);
    Control* get_current_tab_control() const;
    Control* get_tab_control(int index) const;
    void set_tab_title(int index, String title);
    String get_tab_title(int index) const;
    void set_tabs_visible(bool visible);
    bool are_tabs_visible() const { return _tabs_visible; }
    double get_header_height() const;
    // The header of a tab, in local coordinates.
    Rect2 get_tab_rect(int index) const;

    Signal<int> tab_changed;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;
    void _gui_input(const InputEvent& event) override;

private:
    std::vector<Control*> get_pages() const;
    void show_current();
    int _current = 0;
    bool _tabs_visible = true;
    // Weak, so that a freed page's title never passes to a new page at the same address.
    std::vector<std::pair<NodeRef<Control>, String>> _titles;
};
