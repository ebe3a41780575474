// A row of a text and a button, as the bank, the trade window and the echo panel list items.
#pragma once

#include <functional>

#include "platform/ui/hbox_container.h"

class Button;
class Label;

class ItemRow : public HBoxContainer {
public:
    explicit ItemRow(String name = "ItemRow");

    // Sets both texts; a given action runs on every press of the button.
    void setup(const String& label_text, const String& button_text, std::function<void()> action = {});
    void set_label_text(const String& text);
    void set_label_color(Color color);
    void hide_button();
    Button* get_button() const { return _button; }
    Label* get_label() const { return _label; }

private:
    Label* _label = nullptr;
    Button* _button = nullptr;
};
