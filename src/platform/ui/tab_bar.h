// A row of tab headers; a press on one selects it.
#pragma once

#include <vector>

#include "platform/ui/control.h"

class TabBar : public Control {
public:
    explicit TabBar(String name = "TabBar");

    int add_tab(String title);
    void clear_tabs();
    int get_tab_count() const { return static_cast<int>(_titles.size()); }
    void set_tab_title(int index, String title);
    String get_tab_title(int index) const;
    int get_current_tab() const { return _current; }
    // Emits tab_changed when the tab changes; out-of-range indices are ignored.
    void set_current_tab(int index);
    // The header rectangle of a tab, in local coordinates.
    Rect2 get_tab_rect(int index) const;
    int get_tab_at(Vector2 local) const;

    Signal<int> tab_changed;

    // One tab header's width for its title, and its drawing; tab containers draw theirs alike.
    static double header_width(const String& title);
    static void draw_header(Canvas& canvas, Rect2 rect, const String& title, bool selected);

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;

private:
    double tab_width(int index) const;
    std::vector<String> _titles;
    int _current = -1;
};
