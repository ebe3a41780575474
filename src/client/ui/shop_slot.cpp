// The icon sits on the left, the three texts stacked beside it.
#include "client/ui/shop_slot.h"

#include "client/ui/item_icons.h"
#include "client/ui/item_text.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"

namespace {

// Fills a shop slot in two stages: the constructor builds the icon, three labels and a selection
// frame once, and setup() then writes one item into them and may be called again for another item.
// Selection has no flag of its own: select() and deselect() show and hide the frame, and
// is_selected() reads its visibility. The labels, icon and frame ignore the mouse, so a press
// reaches the button beneath them.
Label* add_text(Control* parent, const char* name, double top) {
    auto* label = parent->add_child(std::make_unique<Label>(name));
    label->set_font_size(11);
    // Text starts at x 40, clear of the icon's right edge at 36, and ends at 94. Tops of 4, 22 and
    // 40 with a height of 18 stack without overlap, down to 58 of the 64 available.
    label->set_offsets(40, top, ShopSlot::WIDTH - 2, top + 18);
    label->mouse_filter = Control::MouseFilter::IGNORE;
    return label;
}

}  // namespace

ShopSlot::ShopSlot(String name) : Button(std::move(name)) {
    set_custom_minimum_size({WIDTH, HEIGHT});
    _icon = add_child(std::make_unique<TextureRect>("Icon"));
    _icon->set_offsets(4, 14, 36, 46);
    _icon->expand = true;
    _icon->stretch_mode = TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    _icon->mouse_filter = MouseFilter::IGNORE;
    _name = add_text(this, "NameLabel", 4);
    // A long name is cut at the slot's edge (the tooltip holds it whole) instead of running
    // under the next slot.
    _name->clip_text = true;
    _price_label = add_text(this, "PriceLabel", 22);
    _stock_label = add_text(this, "StockLabel", 40);

    // Added after the icon and labels, so the border is a later sibling than both.
    _frame = add_child(std::make_unique<Panel>("SelectionFrame"));
    StyleBox style;
    style.border = Color(0.95f, 0.8f, 0.3f, 1.0f);
    style.border_width = 2;
    _frame->style_override = style;
    _frame->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _frame->mouse_filter = MouseFilter::IGNORE;
    _frame->hide();
}

void ShopSlot::setup(const String& item_id, int price, int stock) {
    _item_id = item_id;
    _price = price;
    _stock = stock;
    auto icon = ItemIcons::lookup(item_id);
    // The visibility test has to come before the move below, which gives the pointer away.
    _icon->set_visible(icon != nullptr);
    _icon->set_texture(std::move(icon));
    const String name = ItemText::name(item_id);
    _name->set_text(name);
    _price_label->set_text(str_format("%dg", price));
    _stock_label->set_text(str_format("×%d", stock));
    tooltip_text = str_format("%s\n%d coins  (stock: %d)", name.c_str(), price, stock);
    set_disabled(stock <= 0);
    // A slot filled again starts unselected, whatever it showed before.
    deselect();
}

void ShopSlot::select() {
    _frame->show();
}

void ShopSlot::deselect() {
    _frame->hide();
}

bool ShopSlot::is_selected() const {
    return _frame->is_visible();
}
