// The bank window: the banked items, each withdrawn whole, beside the inventory, each stack
// deposited whole. Filled by the client from bank messages and inventory updates.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class ItemRow;
class PanelContainer;
class VBoxContainer;

class BankPanel : public Control {
public:
    BankPanel();

    Signal<const String&, int> withdraw_requested;  // item id, quantity
    Signal<int, int> deposit_requested;             // slot, quantity

    void apply_bank_data(const Array& list);
    void apply_inventory(const Array& list);
    void show_bank();

    VBoxContainer* get_bank_list() const { return _bank_list; }
    VBoxContainer* get_inventory_list() const { return _inv_list; }
    ItemRow* get_bank_row(int index) const;
    ItemRow* get_inventory_row(int index) const;
    Button* get_close_button() const { return _close; }

private:
    PanelContainer* _panel = nullptr;
    VBoxContainer* _bank_list = nullptr;
    VBoxContainer* _inv_list = nullptr;
    Button* _close = nullptr;
};
