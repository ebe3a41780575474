// The window of the player's own items: the 27-slot inventory and the 11 equipment slots with
// their combat bonuses, item menus by click, right click and long press, hotbar assignment,
// item-on-item use and picking items to sell. The client pushes the item lists in and turns
// the signals into requests.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "client/ui/panel_slide.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class InventorySlot;
class Label;
class PanelContainer;
class PopupMenu;
class TabContainer;

class CharacterPanel : public Control {
public:
    struct EquipSlot {
        std::string_view slot;
        std::string_view display;
        std::string_view node;
    };
    static const std::array<EquipSlot, 11> EQUIP_SLOTS;
    static constexpr int GRID_COLUMNS = 4;

    CharacterPanel();

    Signal<int, const String&> item_action_requested;             // slot, action
    Signal<const String&, const String&> craft_window_requested;  // station, group
    Signal<const String&> unequip_requested;
    Signal<int, const String&> hotbar_assigned;  // hotbar slot, item id
    Signal<> close_requested;
    Signal<int> slot_left_clicked;
    Signal<int, const String&> shop_action_requested;  // slot, "select" / "sell" / "sell_all"

    void apply_inventory(const Array& list);
    void apply_equipment(const Dictionary& equipment);
    void set_sell_mode(bool on);
    void open_to(const String& view);
    void open_for_assign(int hotbar_slot);
    void toggle_visible();
    bool is_showing(const String& view) const;
    // The stored entry, or nil for an empty or out-of-range slot.
    Variant get_inventory_entry(int slot) const;
    const Array& get_inventory() const { return _inventory; }
    int64_t count_item(std::string_view item_id) const;
    void notify_chat_state(bool chat_open);

    // State the tests and the client read back.
    const String& get_view() const { return _view; }
    bool is_sell_mode() const { return _sell_mode; }
    int get_assign_slot() const { return _assign_hotbar_slot; }
    int get_use_source() const { return _use_source; }
    InventorySlot* get_slot(int slot) const;
    Button* get_equip_button(std::string_view eq_slot) const;
    Label* get_stat_label(std::string_view node_name) const;
    PopupMenu* get_context_menu() const { return _menu; }
    PanelContainer* get_panel() const { return _panel; }
    const PanelSlide& get_slide() const { return _slide; }

protected:
    void _process(double delta) override;

private:
    void build_equipment(Control* parent);
    void build_stats(Control* parent);
    void on_slot_input(int slot, const InputEvent& event);
    void on_equip_input(int index, const InputEvent& event);
    void left_press(int slot);
    void left_release(int slot);
    void try_assign(int slot);
    void use_on(int target);
    void set_use_source(int slot);
    void open_item_menu(int slot, Vector2 screen);
    void open_equip_menu(int index, Vector2 screen);
    void on_menu_choice(int id);
    void show_menu(Vector2 screen);
    void update_stats();
    bool slot_has_item(int slot) const;
    String slot_item(int slot) const;
    void place_and_show();

    Array _inventory;
    Dictionary _equipment;
    String _view = "inventory";

    PanelContainer* _panel = nullptr;
    Label* _title = nullptr;
    TabContainer* _tabs = nullptr;
    PopupMenu* _menu = nullptr;
    std::vector<InventorySlot*> _slots;
    // Null where the equipment grid lacks the slot's button.
    std::array<Button*, 11> _equip_buttons{};
    PanelSlide _slide;

    int _assign_hotbar_slot = -1;
    int _use_source = -1;
    bool _sell_mode = false;
    int _press_slot = -1;
    double _press_time = 0.0;
    bool _long_fired = false;
    Vector2 _press_screen;
    int _menu_slot = -1;
    int _menu_equip = -1;
    std::vector<String> _menu_actions;
};
