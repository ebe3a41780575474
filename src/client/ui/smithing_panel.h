// The one crafting window of every window station: a title by station, one tab per recipe
// group, the group's recipes and a row of quantity toggles. Pressing a recipe asks for it
// that many times and closes the window; the client reopens it for the next request.
#pragma once

#include <array>
#include <vector>

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class GridContainer;
class Label;
class PanelContainer;
class SmithSlot;
class TabBar;

class SmithingPanel : public Control {
public:
    static constexpr int GRID_COLUMNS = 4;
    // Quantities of Qty1, Qty5, Qty10 and QtyAll, in that order.
    static const std::array<int, 4> QUANTITIES;

    SmithingPanel();

    Signal<const String&, const String&, int> make_requested;  // station, recipe id, count
    Signal<> closed;

    void open(const String& station_type, const Array& inventory, const Dictionary& levels,
              const String& group = "");
    void refresh(const Array& inventory, const Dictionary& levels);
    void close();

    static String title_for(std::string_view station_type);
    // The count of the first quantity toggle down, or 1 when none is.
    int chosen_quantity() const;

    const String& get_station() const { return _station; }
    const std::vector<String>& get_groups() const { return _groups; }
    Label* get_title() const { return _title; }
    TabBar* get_tabs() const { return _tabs; }
    Button* get_qty_button(int index) const;
    int get_slot_count() const;
    SmithSlot* get_slot(int index) const;
    PanelContainer* get_panel() const { return _panel; }

private:
    void rebuild_grid();
    void on_qty_toggled(int index, bool down);

    String _station;
    std::vector<String> _groups;
    Array _inventory;
    Dictionary _levels;

    PanelContainer* _panel = nullptr;
    Label* _title = nullptr;
    TabBar* _tabs = nullptr;
    GridContainer* _grid = nullptr;
    std::array<Button*, 4> _qty{};
};
