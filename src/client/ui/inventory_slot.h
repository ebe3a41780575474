// One cell of the inventory grid: the item's icon (or the start of its name when it has
// none), the stack size above one, a selection frame and a tooltip naming the stack.
#pragma once

#include "platform/ui/button.h"

class Label;
class Panel;
class TextureRect;

class InventorySlot : public Button {
public:
    static constexpr double SIZE = 48.0;
    static constexpr size_t NAME_CHARS = 6;

    explicit InventorySlot(String name = "InventorySlot");

    void set_item(const String& item_id, int quantity);
    void clear_slot();
    void set_selected(bool selected);
    bool is_selected() const;

    const String& get_item_id() const { return _item_id; }
    TextureRect* get_icon() const { return _icon; }
    Label* get_qty_label() const { return _qty; }
    Panel* get_selection_frame() const { return _frame; }

private:
    String _item_id;
    TextureRect* _icon = nullptr;
    Label* _qty = nullptr;
    Panel* _frame = nullptr;
};
