// A list of choices that opens at a screen position over everything else. A choice emits
// its id and index and closes the list; so does a press anywhere outside it, which goes no
// further; Escape closes it too.
#pragma once

#include <vector>

#include "platform/ui/control.h"

class PopupMenu : public Control {
public:
    struct Item {
        String text;
        int id = -1;
        bool disabled = false;
        bool separator = false;
    };

    explicit PopupMenu(String name = "PopupMenu");

    // An id of -1 takes the entry's index.
    void add_item(String text, int id = -1);
    void add_separator();
    void clear();
    int get_item_count() const { return static_cast<int>(_items.size()); }
    const Item& get_item(int index) const;
    String get_item_text(int index) const { return get_item(index).text; }
    int get_item_id(int index) const { return get_item(index).id; }
    int get_item_index(int id) const;
    void set_item_disabled(int index, bool disabled);

    // Opens with its top-left corner at the screen point, moved to stay on the screen.
    void popup(Vector2 screen_position);
    bool is_open() const { return is_visible(); }
    int get_hovered_index() const { return _hovered; }
    // The entry under a local point (-1 for none or a separator).
    int get_index_at(Vector2 local) const;
    Rect2 get_item_rect(int index) const;
    double get_item_height() const;
    // Widest entries at least this wide.
    double min_width = 120.0;

    Signal<int> id_pressed;
    Signal<int> index_pressed;
    Signal<> popup_hide;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;

private:
    void choose(int index);
    std::vector<Item> _items;
    int _hovered = -1;
    int _pressed_index = -1;
};
