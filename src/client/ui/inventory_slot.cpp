// Slot children are drawn over the button's own background and take no pointer input, so
// every press lands on the slot itself.
#include "client/ui/inventory_slot.h"

#include "client/ui/item_icons.h"
#include "client/ui/item_text.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/utf8.h"

namespace {

// Shows one inventory stack on a button through three overlaid children that are created once and
// then only updated, shown or hidden. set_item and clear_slot rewrite the contents and leave the
// selection frame alone, so a slot can be refilled without losing its selection. The frame starts
// hidden.
Panel* make_selection_frame(Control* parent) {
    auto* frame = parent->add_child(std::make_unique<Panel>("SelectionFrame"));
    StyleBox style;
    style.border = Color(0.95f, 0.8f, 0.3f, 1.0f);
    style.border_width = 2;
    frame->style_override = style;
    frame->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
    frame->mouse_filter = Control::MouseFilter::IGNORE;
    frame->hide();
    return frame;
}

}  // namespace

InventorySlot::InventorySlot(String name) : Button(std::move(name)) {
    set_custom_minimum_size({SIZE, SIZE});
    set_font_size(11);

    _icon = add_child(std::make_unique<TextureRect>("Icon"));
    _icon->set_anchors_and_offsets_preset(Preset::FULL_RECT, 4.0);
    _icon->expand = true;
    _icon->stretch_mode = TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    _icon->mouse_filter = MouseFilter::IGNORE;
    _icon->hide();

    _qty = add_child(std::make_unique<Label>("QtyLabel"));
    _qty->set_anchors_and_offsets_preset(Preset::FULL_RECT, 2.0);
    _qty->set_font_size(11);
    _qty->outline_size = 1;
    _qty->mouse_filter = MouseFilter::IGNORE;
    _qty->hide();

    _frame = make_selection_frame(this);
}

void InventorySlot::set_item(const String& item_id, int quantity) {
    _item_id = item_id;
    const String name = ItemText::name(item_id);
    tooltip_text = str_format("%s × %d", name.c_str(), quantity);
    // Icon and shortened name exclude each other. Each branch resets what the other one sets,
    // because the slot may still show its previous item.
    if (auto icon = ItemIcons::cached(item_id)) {
        _icon->set_texture(std::move(icon));
        _icon->show();
        set_text("");
    } else {
        _icon->set_texture(nullptr);
        _icon->hide();
        String shortened = name;
        Utf8::truncate(shortened, NAME_CHARS);
        set_text(std::move(shortened));
    }
    // A single item shows no count: 1 hides the label, 2 shows "2". The tooltip gives the quantity
    // either way.
    _qty->set_text(quantity > 1 ? str_format("%d", quantity) : String());
    _qty->set_visible(quantity > 1);
}

// Does not touch the selection frame, so an emptied slot stays selected until set_selected(false).
void InventorySlot::clear_slot() {
    _item_id.clear();
    _icon->set_texture(nullptr);
    _icon->hide();
    set_text("");
    _qty->set_text("");
    _qty->hide();
    tooltip_text.clear();
}

void InventorySlot::set_selected(bool selected) {
    _frame->set_visible(selected);
}

// The frame's visibility is the selection state; there is no separate flag to keep in step.
bool InventorySlot::is_selected() const {
    return _frame->is_visible();
}
