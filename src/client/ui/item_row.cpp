// The label takes the row's spare width so the buttons of a list line up on the right.
#include "client/ui/item_row.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"

ItemRow::ItemRow(String name) : HBoxContainer(std::move(name)) {
    separation = 6;
    _label = add_child(std::make_unique<Label>("RowLabel"));
    _label->size_flags_horizontal = SIZE_EXPAND_FILL;
    _label->vertical_alignment = Label::VAlign::CENTER;
    _button = add_child(std::make_unique<Button>("RowButton"));
}

void ItemRow::setup(const String& label_text, const String& button_text, std::function<void()> action) {
    _label->set_text(label_text);
    _button->set_text(button_text);
    if (action) _button->pressed.connect(this, std::move(action));
}

void ItemRow::set_label_text(const String& text) {
    _label->set_text(text);
}

void ItemRow::set_label_color(Color color) {
    _label->set_font_color(color);
}

void ItemRow::hide_button() {
    _button->hide();
}
