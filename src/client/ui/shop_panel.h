// A shop's window: the grid of items on sale and one action bar that buys the chosen item or
// sells the inventory item the player picked, in a quantity stepped between 1 and what is
// there. Choices go out as signals with the shop's id.
#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class GridContainer;
class Label;
class Panel;
class ScrollContainer;
class ShopSlot;

class ShopPanel : public Control {
public:
    // Three columns keep the window beside the docked inventory at the narrowest interface.
    static constexpr int GRID_COLUMNS = 3;
    static constexpr int MAX_VISIBLE_ROWS = 3;
    static constexpr double SLOT_GAP = 4.0;
    // What the window needs besides the grid: header, action bar and margins.
    static constexpr double CHROME_HEIGHT = 91.0;
    static constexpr double BOTTOM_MARGIN = 350.0;

    ShopPanel();

    Signal<const String&, const String&, int> buy_requested;   // shop id, item id, quantity
    Signal<const String&, const String&, int> sell_requested;  // shop id, item id, quantity
    Signal<> closed;

    void show_shop(const String& shop_id, const Array& items);
    void show_sell_item(const String& item_id, int sell_price, int64_t quantity_held);
    void request_sell(const String& item_id, int64_t quantity);
    void force_close();
    // The shop takes nothing from the inventory; every item window is handed each update.
    void apply_inventory(const Array& /*list*/) {}

    const String& get_shop_id() const { return _shop_id; }
    const String& get_mode() const { return _mode; }
    int get_quantity() const { return _quantity; }
    int get_selected() const { return _selected; }
    int get_slot_count() const { return static_cast<int>(_slots.size()); }
    ShopSlot* get_slot(int index) const;
    Label* get_title() const { return _title; }
    Label* get_action_label() const { return _action_label; }
    Label* get_qty_label() const { return _qty_label; }
    Label* get_cost_label() const { return _cost_label; }
    Button* get_minus() const { return _minus; }
    Button* get_plus() const { return _plus; }
    Button* get_action_button() const { return _action; }
    Button* get_close_button() const { return _close; }
    Panel* get_panel() const { return _panel; }
    ScrollContainer* get_scroll() const { return _scroll; }

private:
    void rebuild_grid(const Array& items);
    void size_window();
    void reset_bar();
    void update_bar();
    void select_slot(int index);
    void deselect_slot();
    void step(int delta);
    void act();

    String _shop_id;
    std::vector<ShopSlot*> _slots;
    int _selected = -1;
    String _mode;
    int _quantity = 1;
    int _max_quantity = 1;
    int _unit_price = 0;
    String _sell_item;

    Panel* _panel = nullptr;
    Label* _title = nullptr;
    Button* _close = nullptr;
    ScrollContainer* _scroll = nullptr;
    GridContainer* _grid = nullptr;
    Label* _action_label = nullptr;
    Button* _minus = nullptr;
    Label* _qty_label = nullptr;
    Button* _plus = nullptr;
    Label* _cost_label = nullptr;
    Button* _action = nullptr;
};
