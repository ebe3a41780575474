// Every update rebuilds both sides, so what is on screen is always the server's last word;
// a changed offer arrives with both confirmations cleared and the button comes back.
#include "client/ui/trade_panel.h"

#include "client/ui/interface_layout.h"
#include "client/ui/item_list.h"
#include "client/ui/item_row.h"
#include "client/ui/item_text.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"

namespace {

// Builds the two-column trade window and redraws it from the server's updates. Clicks change
// nothing on screen by themselves: they go out as signals, and the lists, the button and the
// status line move only when the next update comes in. The inventory is kept apart in _inventory
// and is read while an update is applied, so it has to be stored before the update that should
// show it. A cancelled update closes the window and leaves the rest of its data unread.
constexpr double SIDE_WIDTH = 240.0;
constexpr double LIST_HEIGHT = 260.0;

// Returns the inner list that rows go into, not the column around it; the fixed size of the scroll
// area keeps a long offer from stretching the window.
VBoxContainer* make_side(Control* parent, const char* side_name, const char* caption, const char* list_name) {
    auto* side = parent->add_child(std::make_unique<VBoxContainer>(side_name));
    side->add_child(std::make_unique<Label>("Caption", caption));
    return WindowStyle::scrolled_list(side, "Scroll", list_name, {SIDE_WIDTH, LIST_HEIGHT});
}

}  // namespace

TradePanel::TradePanel() : Control("TradePanel") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 6;
    _title = vbox->add_child(std::make_unique<Label>("TitleLabel"));
    _title->horizontal_alignment = Label::HAlign::CENTER;
    auto* cols = vbox->add_child(std::make_unique<HBoxContainer>("Cols"));
    cols->separation = 10;
    _your_list = make_side(cols, "YourSide", "Your offer", "YourList");
    _their_list = make_side(cols, "TheirSide", "Their offer", "TheirList");
    auto* buttons = vbox->add_child(std::make_unique<HBoxContainer>("Buttons"));
    buttons->alignment = BoxContainer::Alignment::CENTER;
    buttons->separation = 10;
    _confirm = buttons->add_child(std::make_unique<Button>("ConfirmButton", "Confirm"));
    _cancel = buttons->add_child(std::make_unique<Button>("CancelButton", "Cancel"));
    _status = vbox->add_child(std::make_unique<Label>("StatusLabel"));
    _status->horizontal_alignment = Label::HAlign::CENTER;

    _confirm->pressed.connect(this, [this] { confirmed.emit(); });
    _cancel->pressed.connect(this, [this] { cancelled.emit(); });

    _panel->set_anchors_preset(Preset::CENTER);
    // Measured once all children are in place, since the panel's size comes from them. A minimum
    // of 500 by 400 gives offsets of -250, -200, 250 and 200, which centre it.
    const Vector2 size = _panel->get_combined_minimum_size();
    _panel->set_offsets(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
    hide();
}

void TradePanel::show_trade(const String& other_username) {
    _title->set_text(str_format("Trading with %s", other_username.c_str()));
    _status->set_text("");
    show();
}

void TradePanel::apply_trade_update(const Dictionary& update) {
    if (update.get_bool("cancelled", false)) {
        hide();
        return;
    }
    const String other = update.get_string("other_username", "?");
    _title->set_text(str_format("Trading with %s", other.c_str()));
    const bool you = update.get_bool("you_confirmed", false);
    _confirm->set_text(you ? "Confirmed!" : "Confirm");
    // Stays disabled while the server counts the player as confirmed; an update without that flag
    // reads as false and frees the button.
    _confirm->set_disabled(you);
    _status->set_text(update.get_bool("they_confirmed", false) ? str_format("%s confirmed.", other.c_str())
                                                               : String());

    // Must come before the inventory rows, because fill_offer clears the list they are added to.
    fill_offer(_your_list, update.get_array("your_offer"));
    for (size_t slot = 0; slot < _inventory.size(); ++slot) {
        const String item = ItemText::entry_item(_inventory[slot]);
        if (item.empty()) continue;
        // An entry without a quantity counts as one.
        const int quantity = ItemText::entry_quantity(_inventory[slot], 1);
        // Each filled slot gets its own row, so two stacks of one item make two rows, each
        // offering its own quantity. The lambda copies item and quantity, as _inventory may be
        // replaced before the click.
        ItemList::add_row(_your_list)
            ->setup(ItemText::stack_label(item, quantity), "+ Offer", [this, item, quantity] {
                // Sends a list with just the clicked stack, not the whole offer.
                offer_updated.emit(Array{Dictionary{{"item_id", item}, {"quantity", quantity}}});
            });
    }
    fill_offer(_their_list, update.get_array("their_offer"));
}

void TradePanel::fill_offer(VBoxContainer* list, const Array& offer) {
    ItemList::clear(list);
    for (const Variant& entry : offer) {
        const String item = ItemText::entry_item(entry);
        if (item.empty()) continue;
        ItemList::add_label(list, ItemText::stack_label(item, ItemText::entry_quantity(entry, 1)));
    }
}

void TradePanel::apply_inventory(const Array& list) {
    _inventory.clear();
    // Entries beyond the inventory size are dropped. Empty slots are kept here and skipped when
    // the rows are drawn.
    for (size_t slot = 0; slot < list.size() && slot < Constants::INVENTORY_SLOTS; ++slot)
        _inventory.push_back(list[slot]);
}
