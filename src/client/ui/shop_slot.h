// One item on sale in the shop grid: icon, name, unit price and stock; a slot sold out
// cannot be chosen.
#pragma once

#include "platform/ui/button.h"

class Label;
class Panel;
class TextureRect;

class ShopSlot : public Button {
public:
    static constexpr double WIDTH = 96.0;
    static constexpr double HEIGHT = 64.0;

    explicit ShopSlot(String name = "ShopSlot");

    void setup(const String& item_id, int price, int stock);
    void select();
    void deselect();
    bool is_selected() const;

    const String& get_item_id() const { return _item_id; }
    int get_price() const { return _price; }
    int get_stock() const { return _stock; }
    TextureRect* get_icon() const { return _icon; }
    Label* get_name_label() const { return _name; }
    Label* get_price_label() const { return _price_label; }
    Label* get_stock_label() const { return _stock_label; }

private:
    String _item_id;
    int _price = 0;
    int _stock = 0;
    TextureRect* _icon = nullptr;
    Label* _name = nullptr;
    Label* _price_label = nullptr;
    Label* _stock_label = nullptr;
    Panel* _frame = nullptr;
};
