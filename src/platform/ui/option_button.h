// A button showing the chosen entry of a list; a press opens the list below it and a choice
// selects that entry and reports it. select() sets the choice without a signal.
#pragma once

#include "platform/ui/button.h"

class PopupMenu;

class OptionButton : public Button {
public:
    explicit OptionButton(String name = "OptionButton");

    // An id of -1 takes the entry's index. The first entry added is selected.
    void add_item(String text, int id = -1);
    void clear();
    int get_item_count() const;
    String get_item_text(int index) const;
    int get_item_id(int index) const;
    int get_selected() const { return _selected; }
    int get_selected_id() const;
    // Out-of-range indices select nothing (-1).
    void select(int index);
    PopupMenu* get_popup() const { return _popup; }

    Signal<int> item_selected;

    void _draw(Canvas& canvas) override;

protected:
    void _activate() override;
    Vector2 _get_minimum_size() const override;

private:
    void _on_popup_index_pressed(int index);
    PopupMenu* _popup = nullptr;
    int _selected = -1;
};
