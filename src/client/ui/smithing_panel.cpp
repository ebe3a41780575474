// Recipes, groups and group names come from the crafting tables; the window only words them
// and counts what the player holds.
#include "client/ui/smithing_panel.h"

#include <algorithm>

#include "client/ui/interface_layout.h"
#include "client/ui/item_list.h"
#include "client/ui/item_text.h"
#include "client/ui/smith_slot.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/craft_db.h"

namespace {

// Turns a station's recipe tables into a tabbed grid of slots and reports the player's choice
// through make_requested. open() stores the station, inventory and levels, builds the tabs and
// picks one; rebuild_grid() then creates the slots from that stored state, and runs again on a tab
// change or on refresh() while visible. Pressing a slot emits the request with the chosen quantity
// and closes the window. Tabs and _groups run in parallel, so a tab index is also a group index.
constexpr int VISIBLE_ROWS = 3;
constexpr double GAP = 4.0;
constexpr const char* QTY_NAMES[] = {"Qty1", "Qty5", "Qty10", "QtyAll"};
constexpr const char* QTY_CAPTIONS[] = {"1", "5", "10", "All"};

// Changes ASCII letters alone, so the bytes of multi-byte characters pass through untouched.
String lower(std::string_view text) {
    String out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A name without a space comes back whole, as find() then gives npos and substr() takes
// everything.
std::string_view first_word(std::string_view name) {
    return name.substr(0, name.find(' '));
}

std::string_view last_word(std::string_view name) {
    const size_t space = name.rfind(' ');
    return space == std::string_view::npos ? name : name.substr(space + 1);
}

// "3 bars" for one input; "1 copper, 1 tin" for several.
String cost_text(const ItemQuantities& inputs) {
    String out;
    for (const auto& input : inputs) {
        if (!out.empty()) out += ", ";
        const String name = ItemText::name(input.item_id);
        if (inputs.size() == 1) {
            // A trailing "s" is dropped before the plural is added, so a name already in the
            // plural does not get a second one: "Logs" becomes "1 log" or "2 logs".
            String word = lower(last_word(name));
            if (!word.empty() && word.back() == 's') word.pop_back();
            if (input.quantity != 1) word += "s";
            out += str_format("%d %s", input.quantity, word.c_str());
        } else {
            // With several inputs the first word tells them apart where the last may not: "Copper
            // Ore" and "Tin Ore" become "1 copper, 1 tin".
            out += str_format("%d %s", input.quantity, lower(first_word(name)).c_str());
        }
    }
    return out;
}

// The tooltip's longer form, with full item names and no plural handling, as in "1 × Copper Ore, 1
// × Tin Ore".
String inputs_text(const ItemQuantities& inputs) {
    String out;
    for (const auto& input : inputs) {
        if (!out.empty()) out += ", ";
        out += str_format("%d × %s", input.quantity, ItemText::name(input.item_id).c_str());
    }
    return out;
}

}  // namespace

const std::array<int, 4> SmithingPanel::QUANTITIES = {1, 5, 10, Constants::STATION_CRAFT_MAX};

SmithingPanel::SmithingPanel() : Control("SmithingPanel") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 6;

    auto* header = vbox->add_child(std::make_unique<HBoxContainer>("HeaderRow"));
    _title = header->add_child(std::make_unique<Label>("TitleLabel"));
    _title->size_flags_horizontal = SIZE_EXPAND_FILL;
    _title->vertical_alignment = Label::VAlign::CENTER;
    auto* close_button = header->add_child(std::make_unique<Button>("CloseButton", "Close"));
    close_button->pressed.connect(this, [this] { close(); });

    _tabs = vbox->add_child(std::make_unique<TabBar>("MetalTabs"));
    // The new index is ignored here because rebuild_grid() reads the current tab itself.
    _tabs->tab_changed.connect(this, [this](int) { rebuild_grid(); });

    auto* scroll = vbox->add_child(std::make_unique<ScrollContainer>("Scroll"));
    // Room for the full columns and rows with the gaps between them: 4 × 110 + 3 × 4 = 452 wide
    // and 3 × 72 + 2 × 4 = 224 high. Further rows are reached by scrolling.
    scroll->set_custom_minimum_size({GRID_COLUMNS * SmithSlot::WIDTH + (GRID_COLUMNS - 1) * GAP,
                                     VISIBLE_ROWS * SmithSlot::HEIGHT + (VISIBLE_ROWS - 1) * GAP});
    _grid = scroll->add_child(std::make_unique<GridContainer>("Grid"));
    _grid->set_columns(GRID_COLUMNS);
    _grid->h_separation = static_cast<int>(GAP);
    _grid->v_separation = static_cast<int>(GAP);

    auto* qty_row = vbox->add_child(std::make_unique<HBoxContainer>("QtyRow"));
    qty_row->alignment = BoxContainer::Alignment::CENTER;
    qty_row->separation = 6;
    for (size_t i = 0; i < _qty.size(); ++i) {
        _qty[i] = qty_row->add_child(std::make_unique<Button>(QTY_NAMES[i], QTY_CAPTIONS[i]));
        _qty[i]->toggle_mode = true;
        _qty[i]->set_custom_minimum_size({48, 0});
        // Copied into the handler by value, since the loop variable is gone by the time a toggle
        // fires.
        const int index = static_cast<int>(i);
        _qty[i]->toggled.connect(this, [this, index](bool down) { on_qty_toggled(index, down); });
    }

    _panel->set_anchors_preset(Preset::CENTER);
    // Measured after all the children are added, so the size covers them. Half of it on either
    // side of the centre anchor centres the panel: a width of 460 gives offsets of -230 and 230.
    const Vector2 size = _panel->get_combined_minimum_size();
    _panel->set_offsets(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
    hide();
}

// A station type not listed gets the general question, so a new station works without an entry
// here.
String SmithingPanel::title_for(std::string_view station_type) {
    if (station_type == "furnace") return "What would you like to smelt?";
    if (station_type == "anvil") return "What would you like to smith?";
    if (station_type == "spinning_wheel") return "What would you like to spin?";
    if (station_type == "fletching") return "What would you like to fletch?";
    if (station_type == "range") return "What would you like to bake?";
    return "What would you like to make?";
}

// Opens the window for a station, on the given group's tab if the station has that group. An empty
// or unknown group falls back to what the player carries, and to the first tab if nothing matches.
void SmithingPanel::open(const String& station_type, const Array& inventory, const Dictionary& levels,
                         const String& group) {
    // Stored before any tab is chosen, because a tab change runs rebuild_grid(), which reads all
    // three.
    _station = station_type;
    _inventory = inventory;
    _levels = levels;
    _title->set_text(title_for(station_type));

    _groups.clear();
    _tabs->clear_tabs();
    for (const std::string_view g : CraftDB::station_groups(station_type)) {
        // Group and tab are added together to keep their indexes equal.
        _groups.emplace_back(g);
        _tabs->add_tab(CraftDB::group_label(g));
    }
    _tabs->set_visible(!_groups.empty());

    int target = 0;
    const auto given = std::find(_groups.begin(), _groups.end(), group);
    if (!group.empty() && given != _groups.end()) {
        target = static_cast<int>(given - _groups.begin());
    } else {
        // The richest material the player carries, as the groups run from low to high.
        for (size_t i = _groups.size(); i-- > 0;) {
            if (ItemText::held(_inventory, _groups[i], 1) >= 1) {
                target = static_cast<int>(i);
                break;
            }
        }
    }
    // If the wanted tab is already current, or the station has no groups, the grid is rebuilt
    // directly, as the slots still belong to the previous opening.
    if (!_groups.empty() && target != _tabs->get_current_tab())
        _tabs->set_current_tab(target);  // the tab change rebuilds the grid
    else
        rebuild_grid();
    show();
}

void SmithingPanel::refresh(const Array& inventory, const Dictionary& levels) {
    _inventory = inventory;
    _levels = levels;
    // A hidden window just keeps the new data; open() brings its own and rebuilds the grid.
    if (is_visible()) rebuild_grid();
}

void SmithingPanel::close() {
    // Closing a hidden window emits nothing, so closed fires once for each time the window goes
    // away. It is hidden first, so listeners already find it closed.
    if (!is_visible()) return;
    hide();
    closed.emit();
}

int SmithingPanel::chosen_quantity() const {
    for (size_t i = 0; i < _qty.size(); ++i)
        if (_qty[i]->is_pressed()) return QUANTITIES[i];
    return 1;
}

// Makes the four toggles act as one choice. Both branches set the buttons without a signal, as an
// ordinary change would call this handler again.
void SmithingPanel::on_qty_toggled(int index, bool down) {
    if (!down) {
        // One toggle stays down once chosen: pressing it again keeps the choice.
        _qty[static_cast<size_t>(index)]->set_pressed_no_signal(true);
        return;
    }
    for (size_t i = 0; i < _qty.size(); ++i)
        if (static_cast<int>(i) != index) _qty[i]->set_pressed_no_signal(false);
}

void SmithingPanel::rebuild_grid() {
    ItemList::clear(_grid);
    String group;
    if (!_groups.empty()) {
        // The clamp needs at least one group, since its upper bound would be -1 otherwise. A
        // station without groups asks for its recipes with an empty group name.
        const int tab = std::clamp(_tabs->get_current_tab(), 0, static_cast<int>(_groups.size()) - 1);
        group = _groups[static_cast<size_t>(tab)];
    }
    for (const std::string_view id : CraftDB::station_recipes_in_group(_station, group)) {
        const StationRecipe& recipe = CraftDB::get_station_recipe(_station, id);
        bool has_materials = true;
        for (const auto& input : recipe.inputs)
            if (ItemText::held(_inventory, input.item_id, 1) < input.quantity) has_materials = false;
        // A recipe without a mastery has no level requirement; a mastery absent from the levels
        // counts as level 1.
        const bool has_level =
            recipe.mastery.empty() || _levels.get_int(recipe.mastery, 1) >= recipe.req_level;
        auto* slot = _grid->add_child(
            std::make_unique<SmithSlot>(str_format("SmithSlot%zu", _grid->get_child_count())));
        // An owned copy for the handler, which runs long after this loop's view of the id.
        const String recipe_id(id);
        slot->setup(recipe_id, recipe, cost_text(recipe.inputs), inputs_text(recipe.inputs), has_level,
                    has_materials);
        slot->pressed.connect(this, [this, recipe_id] {
            // The quantity is read at the press, so a toggle changed after the grid was built
            // still counts.
            make_requested.emit(_station, recipe_id, chosen_quantity());
            close();
        });
    }
}

Button* SmithingPanel::get_qty_button(int index) const {
    if (index < 0 || index >= static_cast<int>(_qty.size())) return nullptr;
    return _qty[static_cast<size_t>(index)];
}

int SmithingPanel::get_slot_count() const {
    return static_cast<int>(_grid->get_child_count());
}

// Returns nullptr for an index outside the grid, and also for a child that is not a SmithSlot.
SmithSlot* SmithingPanel::get_slot(int index) const {
    if (index < 0 || index >= get_slot_count()) return nullptr;
    return dynamic_cast<SmithSlot*>(_grid->get_child(index));
}
