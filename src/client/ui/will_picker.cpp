// Entries are rebuilt on every opening from the catalogue tables; echo ids the table does not
// know are left out rather than shown as blanks.
#include "client/ui/will_picker.h"

#include "client/ui/panel_lines.h"
#include "client/ui/spell_slot_button.h"
#include "client/ui/will_icons.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/utf8.h"
#include "platform/ui/vbox_container.h"
#include "shared/buff_db.h"
#include "shared/echo_db.h"
#include "shared/spell_db.h"

namespace {

// Offers the player a choice for the Will bar in one of two ways. With open the slot is fixed and
// the player picks a spell, buff or echo; with open_for_spell the spell is fixed and the player
// picks the slot. Both fill the same list from scratch, and both end in choose, which hides the
// window and emits item_selected with slot, type and id. Slots count from 0 inside and from 1 in
// the texts.
constexpr double WIDTH = 420.0;
constexpr double HEIGHT = 460.0;
constexpr int GRID_COLUMNS = 5;
const Color GREY(0.6f, 0.6f, 0.6f);

// Only the caption is cut to ENTRY_CHARS; the tooltip carries the full name.
String short_label(std::string_view name) {
    String text(name);
    Utf8::truncate(text, WillPicker::ENTRY_CHARS);
    return text;
}

// Falls back to the id, so a row without a name still gets a readable text.
String or_id(std::string_view name, const String& id) {
    return name.empty() ? id : String(name);
}

// The name of what a Will slot holds, looked up in its own table.
String slot_content_name(const WillHotbarPanel::WillSlot& slot) {
    if (slot.type == "spell") return or_id(SpellDB::get_spell(slot.id).name, slot.id);
    if (slot.type == "buff") return or_id(BuffDB::get_buff(slot.id).name, slot.id);
    if (slot.type == "echo") return or_id(EchoDB::find(slot.id).name, slot.id);
    return slot.id;
}

}  // namespace

void WillPicker::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<WillPicker>(); });
    SceneRegistry::register_scene("client/ui/SectionHeader",
                                  [] { return std::make_unique<Label>("SectionHeader"); });
    SceneRegistry::register_scene("client/ui/PickerGrid",
                                  [] { return std::make_unique<GridContainer>("PickerGrid"); });
    SceneRegistry::register_scene("client/ui/ListLabel", [] { return std::make_unique<Label>("ListLabel"); });
    SceneRegistry::register_scene("client/ui/SlotPickerButton",
                                  [] { return std::make_unique<Button>("SlotPickerButton"); });
    SpellSlotButton::register_scene();
}

WillPicker::WillPicker() : Control("WillPicker") {
    const WindowStyle::CentredWindow window =
        WindowStyle::centred_window(this, Vector2(WIDTH, HEIGHT), Vector2(12.0, 10.0), 8);
    _panel = window.panel;
    VBoxContainer* box = window.box;
    _title = box->add_child(std::make_unique<Label>("TitleLabel"));
    _title->set_font_size(18);
    _scroll = box->add_child(std::make_unique<ScrollContainer>("Scroll"));
    _scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _list = _scroll->add_child(std::make_unique<VBoxContainer>("List"));
    _list->size_flags_horizontal = SIZE_EXPAND_FILL;
    _list->separation = 6;
    _close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));
}

WillPicker::~WillPicker() = default;

void WillPicker::_enter_tree() {
    Control::_enter_tree();
    // Starts hidden; open and open_for_spell bring the window up.
    hide();
    _close->pressed.connect(this, [this] { hide(); });
}

// Gives the direct children of the list: headers, grids and grey lines after open, slot buttons
// after open_for_spell. The entries inside a grid are not among them.
std::vector<Control*> WillPicker::get_entries() const {
    return PanelLines::live<Control>(_list);
}

void WillPicker::add_header(const String& text) {
    auto* header = _list->add_child(std::make_unique<Label>("SectionHeader", text));
    header->set_font_size(15);
}

Control* WillPicker::add_grid() {
    auto* grid = _list->add_child(std::make_unique<GridContainer>("PickerGrid"));
    grid->set_columns(GRID_COLUMNS);
    return grid;
}

void WillPicker::add_grey_line(const String& text) {
    auto* line = _list->add_child(std::make_unique<Label>("ListLabel", text));
    line->set_font_color(GREY);
    line->set_autowrap(true);
}

void WillPicker::add_entry(Control* grid, const String& type, const String& id, const String& name,
                           const String& tooltip) {
    auto* entry = grid->add_child(std::make_unique<SpellSlotButton>(id));
    entry->set_custom_minimum_size(Vector2(ENTRY_PX, ENTRY_PX));
    // The caption goes in first and the icon then replaces it, so an entry without an icon still
    // shows its short name.
    entry->set_entry(short_label(name), tooltip);
    entry->set_icon_texture(WillIcons::lookup(type, id));
    // Type and id are copied into the lambda, but the slot is read at the click. It still fits,
    // because each call of open sets the slot and rebuilds the entries together.
    entry->pressed.connect(this, [this, type, id] { choose(_hotbar_slot, type, id); });
}

void WillPicker::choose(int hotbar_slot, const String& type, const String& id) {
    // Hides before emitting, so a listener that opens the picker again is not undone by a late
    // hide.
    hide();
    item_selected.emit(hotbar_slot, type, id);
}

void WillPicker::open(int hotbar_slot, int will_level, const std::vector<String>& echoes_unlocked) {
    _hotbar_slot = hotbar_slot;
    _will_level = will_level;
    _echoes_unlocked = echoes_unlocked;
    // Drops a spell left over from an open_for_spell that was closed without a choice.
    _pending_spell.clear();
    // Slot 0 reads as Slot 1 here, while item_selected still carries 0.
    _title->set_text(str_format("Assign to Slot %d", hotbar_slot + 1));
    PanelLines::drop(_list);

    add_header("— Spells —");
    Control* spells = add_grid();
    bool any = false;
    for (std::string_view sid : SpellDB::SPELL_ORDER) {
        const SpellDefinition& row = SpellDB::get_spell(sid);
        // A requirement of 0 or less counts as level 1. At Will level 0 no spell passes, which is
        // the case the grey line below speaks of; at level 1 those with requirement 0 or 1 appear.
        const int req = row.req_level > 0 ? row.req_level : 1;
        if (req > will_level) continue;
        any = true;
        const String name = or_id(row.name, String(sid));
        add_entry(spells, "spell", String(sid), name,
                  str_format("%s\n%d WP  •  lv %d", name.c_str(), row.wp_cost, req));
    }
    if (!any) add_grey_line("No spells unlocked yet (need Will lv 1+)");

    add_header("— Buffs —");
    Control* buffs = add_grid();
    // Reset, or a spell found above would suppress the grey line for the buffs.
    any = false;
    for (const BuffDefinition& row : BuffDB::BUFFS) {
        if (BuffDB::get_req_will_level(row.id) > will_level) continue;
        any = true;
        const String id(row.id);
        add_entry(buffs, "buff", id, String(row.name),
                  str_format("%s\nT%d  •  %d WP/tick", String(row.name).c_str(), static_cast<int>(row.tier),
                             row.wp_drain));
    }
    if (!any) add_grey_line("Unlock buffs by raising your Will level");

    // Echoes have no level test, since the caller's list already says which are unlocked; with an
    // empty list the whole section is left out, header included.
    if (!echoes_unlocked.empty()) {
        add_header("— Echoes —");
        Control* echoes = add_grid();
        for (const String& eid : echoes_unlocked) {
            const EchoDefinition& row = EchoDB::find(eid);
            // An id without a row would have no name, cost or icon to show.
            if (row.empty()) continue;
            const String name = or_id(row.name, eid);
            add_entry(
                echoes, "echo", eid, name,
                str_format("%s\n%d WP  •  %s", name.c_str(), row.wp_cost, String(row.description).c_str()));
        }
    }
    show();
}

// Lists every slot with its present content, so the player sees what a choice would replace.
// Filled slots can be picked too, and the new spell then takes the place of the old content. The
// spell's level is not tested here.
void WillPicker::open_for_spell(
    const String& spell_id, int will_level,
    const std::array<WillHotbarPanel::WillSlot, WillHotbarPanel::SLOT_COUNT>& slots) {
    _pending_spell = spell_id;
    _will_level = will_level;
    // A copy taken at opening; slot changes made while the window is up do not alter the texts.
    _slots = slots;
    _title->set_text(str_format("Assign %s to:", or_id(SpellDB::get_spell(spell_id).name, spell_id).c_str()));
    PanelLines::drop(_list);
    for (int i = 0; i < WillHotbarPanel::SLOT_COUNT; ++i) {
        const WillHotbarPanel::WillSlot& slot = _slots[static_cast<size_t>(i)];
        const String text = slot.type.empty()
                                ? str_format("Slot %d  (empty)", i + 1)
                                : str_format("Slot %d  ← %s", i + 1, slot_content_name(slot).c_str());
        auto* button = _list->add_child(std::make_unique<Button>("SlotPickerButton", text));
        // Captures the index by value, as the loop variable is gone by the time of the click.
        button->pressed.connect(this, [this, i] {
            // Copied out before the clear, because choose takes the id by reference and would
            // otherwise emit the emptied member.
            const String spell = _pending_spell;
            _pending_spell.clear();
            choose(i, "spell", spell);
        });
    }
    show();
}
