// The window's height follows its grid (up to three rows, more scroll); the action bar is one
// small state machine: idle, buying a shop slot, or selling an inventory item.
#include "client/ui/shop_panel.h"

#include <algorithm>

#include "client/ui/interface_layout.h"
#include "client/ui/item_list.h"
#include "client/ui/item_text.h"
#include "client/ui/shop_slot.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"

namespace {

constexpr double PADDING = 6.0;
// Three slots, two gaps of 4 between them and 6 of padding on either side: three slot widths plus
// 20.
constexpr double WIDTH = ShopPanel::GRID_COLUMNS * ShopSlot::WIDTH +
                         (ShopPanel::GRID_COLUMNS - 1) * ShopPanel::SLOT_GAP + 2 * PADDING;

}  // namespace

// Builds the window empty and hidden. show_shop fills the grid and opens it; from then on
// select_slot or show_sell_item starts a choice, step changes its quantity, and act sends it out
// and returns the bar to idle. The panels own the widgets, and the members only point to them.
ShopPanel::ShopPanel() : Control("ShopPanel") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->set_anchors_and_offsets_preset(Preset::FULL_RECT, PADDING);
    vbox->separation = 4;
    vbox->mouse_filter = MouseFilter::IGNORE;

    auto* header = vbox->add_child(std::make_unique<HBoxContainer>("HeaderRow"));
    _title = header->add_child(std::make_unique<Label>("TitleLabel"));
    _title->size_flags_horizontal = SIZE_EXPAND_FILL;
    _title->clip_text = true;
    _title->vertical_alignment = Label::VAlign::CENTER;
    _close = header->add_child(std::make_unique<Button>("CloseButton", "Close"));
    _close->pressed.connect(this, [this] {
        hide();
        closed.emit();
    });

    _scroll = vbox->add_child(std::make_unique<ScrollContainer>("ShopScroll"));
    _grid = _scroll->add_child(std::make_unique<GridContainer>("ShopGrid"));
    _grid->set_columns(GRID_COLUMNS);
    _grid->h_separation = static_cast<int>(SLOT_GAP);
    _grid->v_separation = static_cast<int>(SLOT_GAP);

    auto* bar = vbox->add_child(std::make_unique<HBoxContainer>("ActionBar"));
    bar->separation = 6;
    _action_label = bar->add_child(std::make_unique<Label>("ActionLabel"));
    _action_label->size_flags_horizontal = SIZE_EXPAND_FILL;
    // A long item name is cut rather than widening the bar past the window.
    _action_label->clip_text = true;
    _action_label->vertical_alignment = Label::VAlign::CENTER;
    auto* qty = bar->add_child(std::make_unique<HBoxContainer>("QtyBox"));
    _minus = qty->add_child(std::make_unique<Button>("MinusBtn", "-"));
    _qty_label = qty->add_child(std::make_unique<Label>("QtyLabel", "1"));
    _qty_label->set_custom_minimum_size({32, 0});
    _qty_label->horizontal_alignment = Label::HAlign::CENTER;
    _qty_label->vertical_alignment = Label::VAlign::CENTER;
    _plus = qty->add_child(std::make_unique<Button>("PlusBtn", "+"));
    // The cost takes only the width it shows (none while idle), so the prompt fits beside it.
    _cost_label = bar->add_child(std::make_unique<Label>("CostLabel"));
    _cost_label->vertical_alignment = Label::VAlign::CENTER;
    _action = bar->add_child(std::make_unique<Button>("ActionBtn", "Buy"));
    _action->set_custom_minimum_size({56, 0});

    _minus->pressed.connect(this, [this] { step(-1); });
    _plus->pressed.connect(this, [this] { step(1); });
    _action->pressed.connect(this, [this] { act(); });

    // Both edges of each axis are anchored to the bottom right corner, so the offsets set by
    // size_window are negative distances from it and fix the size too.
    _panel->anchor_left = _panel->anchor_right = 1.0;
    _panel->anchor_top = _panel->anchor_bottom = 1.0;
    size_window();
    reset_bar();
    hide();
}

// ---- opening ----

void ShopPanel::show_shop(const String& shop_id, const Array& items) {
    _shop_id = shop_id;
    _title->set_text(ItemText::words(shop_id));
    // The old index would point at a different item in the new grid, so it is dropped before the
    // slots are replaced.
    _selected = -1;
    // The grid comes before the sizing, which counts the slots.
    rebuild_grid(items);
    size_window();
    reset_bar();
    show();
}

void ShopPanel::rebuild_grid(const Array& items) {
    ItemList::clear(_grid);
    // The list holds plain pointers to the grid's children, so it is emptied together with the
    // grid.
    _slots.clear();
    for (const Variant& entry : items) {
        const String item = ItemText::entry_item(entry);
        // A row that names no item has nothing to sell.
        if (item.empty()) continue;
        const Dictionary& row = entry.as_dict();
        auto* slot = _grid->add_child(std::make_unique<ShopSlot>(str_format("ShopSlot%zu", _slots.size())));
        // A missing price or stock reads as 0, and select_slot turns away a slot with no stock.
        slot->setup(item, ItemText::clamp_int(row.get_int("price", 0)),
                    ItemText::clamp_int(row.get_int("stock", 0)));
        // Taken before the push, this is the slot's own place in _slots. Skipped rows take no
        // number: with a named, an unnamed and another named row, the last one gets index 1, not
        // 2. The handler keeps a copy of it.
        const int index = static_cast<int>(_slots.size());
        slot->pressed.connect(this, [this, index] { select_slot(index); });
        _slots.push_back(slot);
    }
    _scroll->set_v_scroll(0.0);
}

void ShopPanel::size_window() {
    const int count = static_cast<int>(_slots.size());
    // The division rounds up: 4 items give (4 + 2) / 3 = 2 rows. No items still give 1 row, and 12
    // items need 4 but show 3, leaving the last to scrolling.
    const int rows = std::clamp((count + GRID_COLUMNS - 1) / GRID_COLUMNS, 1, MAX_VISIBLE_ROWS);
    const double grid_height = rows * ShopSlot::HEIGHT + (rows - 1) * SLOT_GAP;
    _scroll->set_custom_minimum_size({WIDTH - 2 * PADDING, grid_height});
    const double height = grid_height + CHROME_HEIGHT;
    // Beside the inventory the shop opens with, which is docked at the right of the room.
    constexpr double RIGHT = InterfaceLayout::DOCK_RIGHT + InterfaceLayout::DOCK_WIDTH + 8.0;
    // The bottom edge stays put at BOTTOM_MARGIN, so a taller grid grows the window upwards.
    _panel->set_offsets(-RIGHT - WIDTH, -BOTTOM_MARGIN - height, -RIGHT, -BOTTOM_MARGIN);
}

void ShopPanel::show_sell_item(const String& item_id, int sell_price, int64_t quantity_held) {
    if (quantity_held <= 0) return;
    // The bar serves one choice at a time, so picking an item to sell drops the shop slot chosen
    // before.
    deselect_slot();
    _mode = "sell";
    _sell_item = item_id;
    _quantity = 1;
    // The held amount is 64 bits wide while the bar counts in int, so it is brought into range
    // first.
    _max_quantity = ItemText::clamp_int(quantity_held);
    _unit_price = sell_price;
    update_bar();
}

// Sends the sale straight out, without using the action bar; a choice in progress there keeps its
// mode and quantity.
void ShopPanel::request_sell(const String& item_id, int64_t quantity) {
    if (quantity <= 0) return;
    sell_requested.emit(_shop_id, item_id, ItemText::clamp_int(quantity));
}

void ShopPanel::force_close() {
    // A window that is already hidden sends no second closed signal.
    if (!is_visible()) return;
    hide();
    closed.emit();
}

ShopSlot* ShopPanel::get_slot(int index) const {
    // Anything out of range gives null, including the -1 that means no selection, so callers can
    // pass _selected unchecked.
    if (index < 0 || index >= static_cast<int>(_slots.size())) return nullptr;
    return _slots[static_cast<size_t>(index)];
}

// ---- action bar ----

void ShopPanel::reset_bar() {
    // An empty mode is the idle state, in which step and act do nothing. _selected is not touched
    // here, so callers clear it themselves.
    _mode.clear();
    _quantity = 1;
    _max_quantity = 1;
    _unit_price = 0;
    _sell_item.clear();
    _action_label->set_text("Select an item");
    _qty_label->set_text("1");
    _cost_label->set_text("");
    _action->set_text("Buy");
    _action->set_disabled(true);
    _minus->set_disabled(true);
    _plus->set_disabled(true);
}

void ShopPanel::update_bar() {
    // The inner max keeps the range valid, since std::clamp needs a lower bound no greater than
    // the upper. It also catches steps past the ends: with 5 available, 6 goes back to 5 and 0 to
    // 1.
    _quantity = std::clamp(_quantity, 1, std::max(1, _max_quantity));
    _qty_label->set_text(str_format("%d", _quantity));
    _minus->set_disabled(_quantity <= 1);
    _plus->set_disabled(_quantity >= _max_quantity);
    // One factor is widened before multiplying: 100000 pieces at 50000 each cost 5000000000, more
    // than a 32-bit int holds.
    const long long cost = static_cast<long long>(_quantity) * _unit_price;
    _cost_label->set_text(str_format("%lldg", cost));
    const bool selling = _mode == "sell";
    ShopSlot* slot = get_slot(_selected);
    // When selling, the name comes from the stored item id; when buying, it is read from the
    // selected slot.
    _action_label->set_text(ItemText::name(selling ? _sell_item : (slot ? slot->get_item_id() : String())));
    _action->set_text(selling ? "Sell" : "Buy");
    _action->set_disabled(!selling && _max_quantity <= 0);
}

void ShopPanel::select_slot(int index) {
    ShopSlot* slot = get_slot(index);
    // This test comes before anything changes, so pressing a sold-out slot leaves the current
    // choice as it was.
    if (!slot || slot->get_stock() <= 0) return;
    // The old slot must be released before _selected is overwritten, because deselect_slot finds
    // it through that index and then sets the index to -1.
    deselect_slot();
    _selected = index;
    slot->select();
    _mode = "buy";
    _sell_item.clear();
    _quantity = 1;
    _max_quantity = slot->get_stock();
    _unit_price = slot->get_price();
    update_bar();
}

void ShopPanel::deselect_slot() {
    if (ShopSlot* old = get_slot(_selected)) old->deselect();
    _selected = -1;
}

void ShopPanel::step(int delta) {
    if (_mode.empty()) return;
    // The quantity may leave its range for a moment; update_bar pulls it back and refreshes the
    // cost and buttons.
    _quantity += delta;
    update_bar();
}

void ShopPanel::act() {
    if (_mode == "buy") {
        ShopSlot* slot = get_slot(_selected);
        // The signal goes out before the bar is reset, since the reset clears the quantity and the
        // item being sold. If the slot is gone nothing is sent, but the bar still returns to idle.
        if (slot) buy_requested.emit(_shop_id, slot->get_item_id(), _quantity);
    } else if (_mode == "sell") {
        sell_requested.emit(_shop_id, _sell_item, _quantity);
    } else {
        return;
    }
    reset_bar();
    deselect_slot();
}
