// Builds the inventory and equipment views and turns presses on their slots into the item
// signals. Which press does what depends on the modes (hotbar assignment, a chosen use
// source, sell mode), tested in a fixed order so one press never means two things.
#include "client/ui/character_panel.h"

#include <algorithm>
#include <cmath>

#include "client/ui/interface_layout.h"
#include "client/ui/inventory_slot.h"
#include "client/ui/item_text.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/gui.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/craft_db.h"
#include "shared/item_db.h"

namespace {

// This is a floor, not a fixed width: build_equipment widens every slot when a slot's own name
// needs more room.
constexpr double EQUIP_SLOT_WIDTH = 64.0;
constexpr int EQUIP_FONT_SIZE = 11;

const Color STAT_POSITIVE(0.35f, 0.61f, 0.35f);
const Color STAT_NEGATIVE(0.75f, 0.25f, 0.25f);
const Color STAT_ZERO(0.33f, 0.33f, 0.33f);

// The row and value strings are node names as well as table data: build_stats creates nodes under
// them and get_stat_label joins them into a path. Only the caption can change without touching the
// lookups.
struct StatRow {
    const char* row;
    const char* caption;
    const char* value;
};
constexpr StatRow STAT_ROWS[] = {
    {"MeleeAtkRow", "Melee attack", "MeleeAtkVal"},
    {"ArcheryAtkRow", "Archery attack", "ArcheryAtkVal"},
    {"MagicAtkRow", "Magic attack", "MagicAtkVal"},
    {"MeleeDefRow", "Melee defence", "MeleeDefVal"},
    {"ArcheryDefRow", "Archery defence", "ArcheryDefVal"},
    {"MagicDefRow", "Magic defence", "MagicDefVal"},
    {"StrRow", "Strength", "StrVal"},
};

// The paper doll: three columns, gaps where no slot goes.
constexpr int EQUIP_LAYOUT[] = {-1, 0, -1, 1, 2, 3, 4, 5, 6, -1, 7, -1, 8, 9, 10};

// Matches the press and the release alike, since a left click is decided on release;
// is_right_press takes the press alone because a right click opens its menu at once.
bool is_left_button(const InputEvent& e) {
    return e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT;
}
bool is_right_press(const InputEvent& e) {
    return e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::RIGHT && e.pressed;
}

// Only the positive branch adds a sign by hand, as the format already writes the minus: 12 shows
// "+12", -3 shows "-3" and 0 shows "+0". A null label is ignored, which covers a lookup that found
// nothing.
void show_stat(Label* label, int64_t sum) {
    if (!label) return;
    if (sum > 0) {
        label->set_text(str_format("+%lld", static_cast<long long>(sum)));
        label->set_font_color(STAT_POSITIVE);
    } else if (sum < 0) {
        label->set_text(str_format("%lld", static_cast<long long>(sum)));
        label->set_font_color(STAT_NEGATIVE);
    } else {
        label->set_text("+0");
        label->set_font_color(STAT_ZERO);
    }
}

}  // namespace

// The position in this table is the slot's index everywhere else: in EQUIP_LAYOUT, _equip_buttons
// and _menu_equip. Reordering entries therefore moves them on the paper doll. The first string is
// the key read from the equipment dictionary and sent by unequip_requested, so it has to match
// what the client uses.
const std::array<CharacterPanel::EquipSlot, 11> CharacterPanel::EQUIP_SLOTS = {{
    {"head", "Head", "HeadSlot"},
    {"cape", "Cape", "CapeSlot"},
    {"neck", "Neck", "NeckSlot"},
    {"ammo", "Ammo", "AmmoSlot"},
    {"weapon", "Weapon", "WeaponSlot"},
    {"body", "Body", "BodySlot"},
    {"shield", "Shield", "ShieldSlot"},
    {"legs", "Legs", "LegsSlot"},
    {"hands", "Hands", "HandsSlot"},
    {"feet", "Feet", "FeetSlot"},
    {"ring", "Ring", "RingSlot"},
}};

// The slide starts without a panel because none exists yet, and is replaced once the panel is
// built and docked. The node names given here form the path that get_stat_label walks, so renaming
// one breaks the bonus display.
CharacterPanel::CharacterPanel() : Control("CharacterPanel"), _slide(this, nullptr) {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;

    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 6;
    _title = vbox->add_child(std::make_unique<Label>("TitleLabel", "Inventory"));
    _title->horizontal_alignment = Label::HAlign::CENTER;

    _tabs = vbox->add_child(std::make_unique<TabContainer>("Tabs"));
    _tabs->set_tabs_visible(false);
    auto* inventory = _tabs->add_child(std::make_unique<Control>("Inventory"));
    inventory->mouse_filter = MouseFilter::IGNORE;
    auto* grid = inventory->add_child(std::make_unique<GridContainer>("Grid"));
    grid->set_columns(GRID_COLUMNS);
    grid->mouse_filter = MouseFilter::IGNORE;
    for (int i = 0; i < Constants::INVENTORY_SLOTS; ++i) {
        auto* slot = grid->add_child(std::make_unique<InventorySlot>(str_format("Slot%d", i)));
        // The index is captured by value, so each slot reports its own number after the loop has
        // ended.
        slot->gui_input.connect(this, [this, i](const InputEvent& e) { on_slot_input(i, e); });
        _slots.push_back(slot);
    }
    // Centred under the title when the equipment page makes the window wider.
    grid->set_anchors_and_offsets_preset(Preset::CENTER_TOP);
    // Measured only after the loop has added every slot; an earlier measurement would leave slots
    // out of the page's size.
    inventory->set_custom_minimum_size(grid->get_combined_minimum_size());

    auto* equipment = _tabs->add_child(std::make_unique<Control>("Equipment"));
    equipment->mouse_filter = MouseFilter::IGNORE;
    auto* hbox = equipment->add_child(std::make_unique<HBoxContainer>("HBox"));
    hbox->separation = 10;
    hbox->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    hbox->mouse_filter = MouseFilter::IGNORE;
    build_equipment(hbox);
    build_stats(hbox);
    equipment->set_custom_minimum_size(hbox->get_combined_minimum_size());

    auto* close = vbox->add_child(std::make_unique<Button>("CloseButton", "Close"));
    close->pressed.connect(this, [this] { close_requested.emit(); });

    // The menu is a child of the whole control rather than of the docked panel, and is reused for
    // both item and equipment menus.
    _menu = add_child(std::make_unique<PopupMenu>("ContextMenu"));
    _menu->id_pressed.connect(this, [this](int id) { on_menu_choice(id); });

    // Docking uses the panel's combined minimum size, so both pages and the close button have to
    // be in place before this call.
    PanelSlide::dock_bottom_right(_panel, _panel->get_combined_minimum_size(), InterfaceLayout::DOCK_RIGHT);
    _slide = PanelSlide(this, _panel);

    // An empty dictionary gives every slot its "--" text and every bonus "+0" before the first
    // real push. It needs the buttons and labels built above.
    apply_equipment({});
    set_process(true);
    hide();
}

void CharacterPanel::build_equipment(Control* parent) {
    auto* grid = parent->add_child(std::make_unique<GridContainer>("EquipGrid"));
    grid->set_columns(3);
    // Wide enough for every slot's own name: only a worn item's name may be cut.
    double slot_width = EQUIP_SLOT_WIDTH;
    // The widest caption decides the width of all slots. With margins of 8, a caption measuring
    // 60.3 is rounded up to 61 and gives 69, which beats the minimum of 64; one measuring 40 gives
    // 48 and leaves 64 standing.
    for (const EquipSlot& slot : EQUIP_SLOTS)
        slot_width =
            std::max(slot_width, std::ceil(TextMetrics::get().text_width(slot.display, EQUIP_FONT_SIZE)) +
                                     Theme::get().button_normal.horizontal_margins());
    for (const int index : EQUIP_LAYOUT) {
        // A negative entry still has to fill a grid cell, or the later buttons would move up. The
        // first row -1, 0, -1 thus puts Head alone in the middle column.
        if (index < 0) {
            auto* gap = grid->add_child(std::make_unique<Control>("Gap"));
            gap->mouse_filter = MouseFilter::IGNORE;
            continue;
        }
        auto* button =
            grid->add_child(std::make_unique<Button>(String(EQUIP_SLOTS[static_cast<size_t>(index)].node)));
        button->set_custom_minimum_size({slot_width, 44});
        button->set_font_size(EQUIP_FONT_SIZE);
        // A long item name is cut at the slot's edge (the tooltip holds it whole), so wearing it
        // never widens the paper doll and pushes the stats column out of the window.
        button->clip_text = true;
    }
    // Slots are found by name, as the grid's arrangement may change without the code knowing.
    for (size_t i = 0; i < EQUIP_SLOTS.size(); ++i) {
        auto* button = dynamic_cast<Button*>(grid->get_node_or_null(EQUIP_SLOTS[i].node));
        // A slot without a button is logged and stays null in _equip_buttons, so code that uses
        // that array has to allow for null. Its worn item still counts in the bonuses.
        if (!button) {
            log_error("CharacterPanel",
                      str_format("Missing equipment slot node: %s", String(EQUIP_SLOTS[i].node).c_str()));
            continue;
        }
        _equip_buttons[i] = button;
        const int index = static_cast<int>(i);
        button->gui_input.connect(this, [this, index](const InputEvent& e) { on_equip_input(index, e); });
    }
}

// Builds one row per STAT_ROWS entry, with the caption taking the spare width so that the numbers
// line up on the right.
void CharacterPanel::build_stats(Control* parent) {
    auto* column = parent->add_child(std::make_unique<VBoxContainer>("StatsCol"));
    column->separation = 2;
    column->mouse_filter = MouseFilter::IGNORE;
    for (const StatRow& stat : STAT_ROWS) {
        auto* row = column->add_child(std::make_unique<HBoxContainer>(stat.row));
        auto* caption = row->add_child(std::make_unique<Label>("Caption", stat.caption));
        caption->set_font_size(13);
        caption->size_flags_horizontal = SIZE_EXPAND_FILL;
        auto* value = row->add_child(std::make_unique<Label>(stat.value, "+0"));
        value->set_font_size(13);
        value->horizontal_alignment = Label::HAlign::RIGHT;
        value->set_custom_minimum_size({36, 0});
    }
}

// ---- pushed state ----

void CharacterPanel::apply_inventory(const Array& list) {
    // The list is replaced as a whole and sized to the slot count, so an entry without an item
    // stays nil in _inventory while its slot is cleared. Nothing from the previous push survives.
    _inventory.clear();
    _inventory.resize(static_cast<size_t>(Constants::INVENTORY_SLOTS));
    for (int i = 0; i < Constants::INVENTORY_SLOTS; ++i) {
        const size_t index = static_cast<size_t>(i);
        const Variant& entry = list.at(index);
        const String item = ItemText::entry_item(entry);
        if (item.empty()) {
            _slots[index]->clear_slot();
            continue;
        }
        _inventory[index] = entry;
        _slots[index]->set_item(item, ItemText::entry_quantity(entry, 1));
    }
    // The use source is a slot number, not an item. It is dropped when the new list leaves that
    // slot empty, but stays selected if another item now lies there.
    if (_use_source >= 0 && !slot_has_item(_use_source)) set_use_source(-1);
}

// Stores the dictionary before anything else because update_stats reads _equipment, not the
// argument. A slot with no item shows "--" and loses its tooltip, so the name of an item taken off
// does not linger.
void CharacterPanel::apply_equipment(const Dictionary& equipment) {
    _equipment = equipment;
    for (size_t i = 0; i < EQUIP_SLOTS.size(); ++i) {
        Button* button = _equip_buttons[i];
        if (!button) continue;
        const String display(EQUIP_SLOTS[i].display);
        const String item = equipment.get_string(EQUIP_SLOTS[i].slot, "");
        if (item.empty()) {
            button->set_text(display + "\n--");
            button->tooltip_text.clear();
        } else {
            const String name = ItemText::name(item);
            button->set_text(display + "\n" + name);
            button->tooltip_text = name;
        }
    }
    update_stats();
}

// Sums from zero over all worn items on every call, so putting on and taking off items cannot make
// the totals drift.
void CharacterPanel::update_stats() {
    int64_t melee = 0, ranged = 0, magic = 0, strength = 0, defence = 0;
    for (const EquipSlot& slot : EQUIP_SLOTS) {
        const String item = _equipment.get_string(slot.slot, "");
        if (item.empty()) continue;
        const ItemDefinition& def = ItemDB::find(item);
        melee += def.attack_bonus;
        ranged += def.ranged_bonus;
        magic += def.magic_bonus;
        strength += def.strength_bonus;
        defence += def.defence_bonus;
    }
    show_stat(get_stat_label("MeleeAtkVal"), melee);
    show_stat(get_stat_label("ArcheryAtkVal"), ranged);
    show_stat(get_stat_label("MagicAtkVal"), magic);
    // A single defence total feeds the three defence rows: a body of +7 and a shield of +5 show
    // "+12" in each of them.
    show_stat(get_stat_label("MeleeDefVal"), defence);
    show_stat(get_stat_label("ArcheryDefVal"), defence);
    show_stat(get_stat_label("MagicDefVal"), defence);
    show_stat(get_stat_label("StrVal"), strength);
}

void CharacterPanel::set_sell_mode(bool on) {
    _sell_mode = on;
    // A pending use source would catch the next left press in left_press, before the release could
    // pick an item to sell.
    if (on) set_use_source(-1);
}

// ---- opening ----

void CharacterPanel::open_to(const String& view) {
    int tab = -1;
    if (view == "inventory") tab = 0;
    if (view == "equipment") tab = 1;
    if (tab < 0) {
        log_error("CharacterPanel", str_format("open_to() unknown view: %s", view.c_str()));
        return;
    }
    _assign_hotbar_slot = -1;
    _view = view;
    _tabs->set_current_tab(tab);
    _title->set_text(tab == 0 ? "Inventory" : "Equipment");
    if (!is_visible()) place_and_show();
}

void CharacterPanel::open_for_assign(int hotbar_slot) {
    open_to("inventory");
    // Set after open_to, which resets the assignment to -1; the other way round the mode would be
    // lost at once.
    _assign_hotbar_slot = hotbar_slot;
}

void CharacterPanel::toggle_visible() {
    // Cleared both when hiding and when showing, so a window opened this way never starts in
    // assignment mode. The current page is left as it was.
    _assign_hotbar_slot = -1;
    if (is_visible()) {
        hide();
        return;
    }
    place_and_show();
}

void CharacterPanel::place_and_show() {
    _slide.place();
    show();
}

bool CharacterPanel::is_showing(const String& view) const {
    return is_visible() && _view == view;
}

void CharacterPanel::notify_chat_state(bool chat_open) {
    _slide.notify_chat_state(chat_open, is_visible());
}

// ---- reading back ----

Variant CharacterPanel::get_inventory_entry(int slot) const {
    // This test also rejects an out-of-range slot, which is what makes the index below valid.
    if (!slot_has_item(slot)) return {};
    return _inventory[static_cast<size_t>(slot)];
}

int64_t CharacterPanel::count_item(std::string_view item_id) const {
    return ItemText::held(_inventory, item_id, 0);
}

InventorySlot* CharacterPanel::get_slot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return nullptr;
    return _slots[static_cast<size_t>(slot)];
}

// Gives null both for an unknown slot key and for a slot whose button was missing when the grid
// was built.
Button* CharacterPanel::get_equip_button(std::string_view eq_slot) const {
    for (size_t i = 0; i < EQUIP_SLOTS.size(); ++i)
        if (EQUIP_SLOTS[i].slot == eq_slot) return _equip_buttons[i];
    return nullptr;
}

// Takes the name of the value label, such as "StrVal", and finds its row in STAT_ROWS to complete
// the path. A name not in the table gives null.
Label* CharacterPanel::get_stat_label(std::string_view node_name) const {
    for (const StatRow& stat : STAT_ROWS) {
        if (node_name != stat.value) continue;
        return get_node_as<Label>(
            str_format("Panel/VBox/Tabs/Equipment/HBox/StatsCol/%s/%s", stat.row, stat.value));
    }
    return nullptr;
}

bool CharacterPanel::slot_has_item(int slot) const {
    return !slot_item(slot).empty();
}

// An empty string stands for an empty slot, a slot out of range, and every slot before the first
// apply_inventory, when _inventory has no entries yet. The press and menu code relies on this
// instead of checking ranges itself.
String CharacterPanel::slot_item(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= _inventory.size()) return {};
    return ItemText::entry_item(_inventory[static_cast<size_t>(slot)]);
}

// ---- presses ----

void CharacterPanel::on_slot_input(int slot, const InputEvent& e) {
    if (is_right_press(e)) {
        accept_event();
        // Ends any left press under way, so holding both buttons cannot open the menu a second
        // time by long press, nor act on the left release.
        _press_slot = -1;
        open_item_menu(slot, _slots[static_cast<size_t>(slot)]->get_global_position() + e.position);
        return;
    }
    if (!is_left_button(e)) return;
    accept_event();
    if (e.pressed) {
        // Kept because the long press fires from _process, where there is no event to take a
        // position from.
        _press_screen = _slots[static_cast<size_t>(slot)]->get_global_position() + e.position;
        left_press(slot);
    } else {
        left_release(slot);
    }
}

// Assignment and item-on-item use act on the press itself and leave _press_slot at -1, so the
// release that follows does nothing. Without that, finishing a use on a slot would at once treat
// its release as a fresh click. Only a press outside both modes starts the long press timer.
void CharacterPanel::left_press(int slot) {
    _press_slot = -1;
    if (_assign_hotbar_slot >= 0) {
        try_assign(slot);
        return;
    }
    if (_use_source >= 0) {
        use_on(slot);
        return;
    }
    _press_slot = slot;
    _press_time = 0.0;
    _long_fired = false;
}

void CharacterPanel::left_release(int slot) {
    // Acts only if the release belongs to the slot where the press began.
    if (_press_slot != slot) return;
    _press_slot = -1;
    // The long press has already opened the menu, so letting go must not also use the item.
    if (_long_fired) return;
    const String item = slot_item(slot);
    if (item.empty()) return;
    const int type = ItemDB::item_type(item);
    if (type == ItemDB::FOOD_COOKED) {
        // Tested before wearables, so clicking a wearable item in sell mode picks it for the shop
        // instead of equipping it.
        item_action_requested.emit(slot, "eat");
    } else if (_sell_mode) {
        slot_left_clicked.emit(slot);
    } else if (ItemDB::is_wearable_type(type)) {
        item_action_requested.emit(slot, "equip");
    } else {
        // Anything else becomes the use source: a click on such an item in slot 3 selects slot 3,
        // and the next left press on slot 5 goes to use_on(5).
        set_use_source(slot);
    }
}

// An empty slot or an item that cannot go on the hotbar returns with the assignment still pending,
// so the player can press another slot.
void CharacterPanel::try_assign(int slot) {
    const String item = slot_item(slot);
    if (item.empty()) {
        log_error("CharacterPanel", str_format("_try_assign_hotbar called on empty slot %d", slot));
        return;
    }
    if (!ItemDB::is_hotbar_type(ItemDB::item_type(item))) return;
    const int hotbar_slot = _assign_hotbar_slot;
    // The mode is ended and the window hidden before the signal goes out. A handler that opened
    // the panel for another assignment would otherwise have its state undone here.
    _assign_hotbar_slot = -1;
    hide();
    hotbar_assigned.emit(hotbar_slot, item);
}

void CharacterPanel::use_on(int target) {
    const int source = _use_source;
    // Cleared before any test, so one press ends the use whatever comes of it. Pressing the source
    // itself therefore just cancels, and a pair with no craft window ends quietly.
    set_use_source(-1);
    if (target == source) return;
    const String source_item = slot_item(source);
    const String target_item = slot_item(target);
    if (source_item.empty() || target_item.empty()) return;
    const CraftWindowTarget window = CraftDB::window_for_pair(source_item, target_item);
    if (window.empty()) return;
    craft_window_requested.emit(String(window.station), String(window.group));
}

// The one place that changes _use_source, which keeps the highlight and the number in step. Any
// slot out of range, such as -1, clears the selection because get_slot returns null for it.
void CharacterPanel::set_use_source(int slot) {
    if (InventorySlot* old = get_slot(_use_source)) old->set_selected(false);
    _use_source = get_slot(slot) ? slot : -1;
    if (InventorySlot* now = get_slot(_use_source)) now->set_selected(true);
}

// Adds up frame time while a left press is held and opens the item menu once LONG_PRESS_DURATION
// is reached. _long_fired stops it from opening again on every later frame and tells left_release
// to do nothing.
void CharacterPanel::_process(double delta) {
    if (_press_slot < 0 || _long_fired) return;
    // If the window or a parent is hidden during the press, the press is dropped so that no menu
    // appears over a hidden panel.
    if (!is_visible_in_tree()) {
        _press_slot = -1;
        return;
    }
    _press_time += delta;
    if (_press_time < Constants::LONG_PRESS_DURATION) return;
    _long_fired = true;
    open_item_menu(_press_slot, _press_screen);
}

// ---- menus ----

void CharacterPanel::open_item_menu(int slot, Vector2 screen) {
    const String item = slot_item(slot);
    if (item.empty() || !ItemDB::exists(item)) return;
    const ItemDefinition& def = ItemDB::find(item);
    _menu->clear();
    _menu_actions.clear();
    const auto add = [this](const String& text, const String& action) {
        // The menu id is the action's index in _menu_actions, so the two lists must grow together.
        // A wearable item with no recipes, text or lamp gets Equip 0, Use 1, Drop 2 and Examine 3,
        // and on_menu_choice turns id 1 back into "use".
        _menu->add_item(text, static_cast<int>(_menu_actions.size()));
        _menu_actions.push_back(action);
    };
    if (_sell_mode) {
        add("Select", "select");
        add("Sell", "sell");
        add("Sell all", "sell_all");
    } else {
        if (ItemDB::is_wearable_type(def.type)) add("Equip", "equip");
        if (def.type == ItemDB::FOOD_COOKED) add("Eat", "eat");
        for (const std::string_view recipe_id : CraftDB::recipe_ids_for_item(item)) {
            const ItemRecipe& recipe = CraftDB::get_recipe(recipe_id);
            // A recipe is offered only if the whole inventory covers each input. If one input
            // needs 2 and the player holds 1, the entry is left out, however many of the others
            // there are.
            bool held = true;
            for (const auto& input : recipe.inputs)
                if (count_item(input.item_id) < input.quantity) held = false;
            if (!held) continue;
            // The recipe id travels inside the action string, which on_menu_choice passes on
            // unchanged with the slot.
            add(recipe.label.empty() ? String("Make") : String(recipe.label), "craft:" + String(recipe_id));
        }
        if (!def.read_text.empty()) add("Read", "read");
        if (def.lamp) {
            for (const std::string_view mastery : def.lamp->masteries)
                add(str_format("Rub: %s", ItemText::words(mastery).c_str()), "lamp:" + String(mastery));
        }
        add("Use", "use");
        add("Drop", "drop");
        add("Examine", "examine");
    }
    // Exactly one of these two is set while a menu is open; on_menu_choice uses them to tell an
    // inventory choice from an equipment one.
    _menu_slot = slot;
    _menu_equip = -1;
    show_menu(screen);
}

void CharacterPanel::on_equip_input(int index, const InputEvent& e) {
    // Other events return before accept_event, so left clicks on worn items are not consumed here.
    if (!is_right_press(e)) return;
    accept_event();
    Button* button = _equip_buttons[static_cast<size_t>(index)];
    open_equip_menu(index, button->get_global_position() + e.position);
}

void CharacterPanel::open_equip_menu(int index, Vector2 screen) {
    if (_equipment.get_string(EQUIP_SLOTS[static_cast<size_t>(index)].slot, "").empty()) return;
    _menu->clear();
    _menu_actions.clear();
    _menu->add_item("Unequip", 0);
    _menu_actions.push_back("unequip");
    _menu_slot = -1;
    _menu_equip = index;
    show_menu(screen);
}

void CharacterPanel::show_menu(Vector2 at) {
    // The same popup serves menus of different lengths, so the size left by the previous one is
    // reset first.
    _menu->reset_size();
    // `at` is in the interface's pixels, the popup wants the window's: on any window but the
    // design size the two differ by the interface's scale.
    _menu->popup(Gui::layer_transform_of(this).xform(at));
}

// Copies the action and target, then resets both targets before emitting, so a handler may open
// another menu without having it cleared afterwards. It also means a repeated id finds no target
// and does nothing.
void CharacterPanel::on_menu_choice(int id) {
    if (id < 0 || static_cast<size_t>(id) >= _menu_actions.size()) return;
    const String action = _menu_actions[static_cast<size_t>(id)];
    const int slot = _menu_slot;
    const int equip = _menu_equip;
    _menu_slot = -1;
    _menu_equip = -1;
    if (equip >= 0) {
        unequip_requested.emit(String(EQUIP_SLOTS[static_cast<size_t>(equip)].slot));
        return;
    }
    if (slot < 0) return;
    // Use is settled inside the panel by selecting the slot; a signal follows only if the next
    // press completes a pair that has a craft window.
    if (action == "use") {
        set_use_source(slot);
    } else if (action == "select" || action == "sell" || action == "sell_all") {
        shop_action_requested.emit(slot, action);
    } else {
        item_action_requested.emit(slot, action);
    }
}
