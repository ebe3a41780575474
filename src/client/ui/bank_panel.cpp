// Both lists are rebuilt from the last list given; every row carries the whole stack it shows.
#include "client/ui/bank_panel.h"

#include "client/ui/interface_layout.h"
#include "client/ui/item_list.h"
#include "client/ui/item_row.h"
#include "client/ui/item_text.h"
#include "client/ui/window_style.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"

namespace {

// Builds a centred window with two scrolled lists and turns their buttons into signals. Each apply
// method clears and refills its own list, whether or not the window is open. A button only emits
// its request: no stack moves here, and the rows stay as they are until the next list is applied.
constexpr double WIDTH = 300.0;
constexpr double LIST_HEIGHT = 200.0;

VBoxContainer* make_list(Control* parent, const char* scroll_name, const char* list_name) {
    return WindowStyle::scrolled_list(parent, scroll_name, list_name, {WIDTH, LIST_HEIGHT});
}

}  // namespace

BankPanel::BankPanel() : Control("BankPanel") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 6;
    vbox->add_child(std::make_unique<Label>("BankHeader", "Bank"));
    _bank_list = make_list(vbox, "Scroll", "BankList");
    vbox->add_child(std::make_unique<Label>("InvHeader", "Inventory"));
    _inv_list = make_list(vbox, "InvScroll", "InvList");
    _close = vbox->add_child(std::make_unique<Button>("CloseButton", "Close"));
    _close->pressed.connect(this, [this] { hide(); });

    _panel->set_anchors_preset(Preset::CENTER);
    // Measured once all children are in, since the offsets below fix the window's size. Half goes
    // to each side of the centre: 320 by 500 would give -160, -250, 160 and 250.
    const Vector2 size = _panel->get_combined_minimum_size();
    _panel->set_offsets(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
    hide();
}

void BankPanel::apply_bank_data(const Array& list) {
    ItemList::clear(_bank_list);
    for (const Variant& entry : list) {
        const String item = ItemText::entry_item(entry);
        if (item.empty()) continue;
        const int quantity = ItemText::entry_quantity(entry, 1);
        // The button's handler holds its own copies of item and quantity, so it still asks for the
        // stack its row shows after the list is gone.
        ItemList::add_row(_bank_list)
            ->setup(ItemText::stack_label(item, quantity), "Withdraw",
                    [this, item, quantity] { withdraw_requested.emit(item, quantity); });
    }
}

void BankPanel::apply_inventory(const Array& list) {
    ItemList::clear(_inv_list);
    // Stops at the shorter of the list and the slot count, so extra entries get no row.
    for (size_t slot = 0; slot < list.size() && slot < Constants::INVENTORY_SLOTS; ++slot) {
        const String item = ItemText::entry_item(list[slot]);
        if (item.empty()) continue;
        const int quantity = ItemText::entry_quantity(list[slot], 1);
        // Empty slots get no row, so row and slot numbers can differ: with only slots 0 and 2
        // filled, row 1 shows slot 2. The request therefore carries the slot, while
        // get_inventory_row takes the row.
        const int index = static_cast<int>(slot);
        ItemList::add_row(_inv_list)->setup(
            ItemText::stack_label(item, quantity), "Deposit",
            [this, index, quantity] { deposit_requested.emit(index, quantity); });
    }
}

void BankPanel::show_bank() {
    show();
}

ItemRow* BankPanel::get_bank_row(int index) const {
    return ItemList::row_at(_bank_list, index);
}

ItemRow* BankPanel::get_inventory_row(int index) const {
    return ItemList::row_at(_inv_list, index);
}
