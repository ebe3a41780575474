// Slots redraw from the panel's own records whenever the state they show changes.
#include "client/ui/will_hotbar_panel.h"

#include <algorithm>

#include "client/ui/spell_slot_button.h"
#include "client/ui/will_icons.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/vbox_container.h"
#include "shared/echo_db.h"

namespace {

// Shows the Will points as a bar and the five slots as a row of buttons under it. The update and
// notify methods first store what they are told in the panel's records and then redraw the slots
// it concerns, and draw_slot works out a button's whole look from those records. Clicks run the
// other way: press_slot reads the slot and emits a request, and the look changes only when someone
// reports the result back through a notify method.
constexpr double BAR_WIDTH = 200.0;
constexpr double BAR_HEIGHT = 18.0;
// Below the consumable hotbar's rows.
constexpr double TOP = 112.0;

}  // namespace

void WillHotbarPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<WillHotbarPanel>(); });
    SpellSlotButton::register_scene();
}

WillHotbarPanel::WillHotbarPanel() : CanvasLayer("WillHotbarPanel") {
    auto bar_panel = std::make_unique<Panel>("BarPanel");
    bar_panel->set_anchors_preset(Control::Preset::TOP_LEFT);
    bar_panel->set_offsets(12.0, TOP, 12.0 + BAR_WIDTH + 8.0, TOP + BAR_HEIGHT + 8.0);
    Panel* bar = add_child(std::move(bar_panel));
    auto* box = bar->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->set_rect(Rect2(4.0, 4.0, BAR_WIDTH, BAR_HEIGHT));
    box->mouse_filter = Control::MouseFilter::IGNORE;
    _wp_bar = box->add_child(std::make_unique<ProgressBar>("WPBar"));
    _wp_bar->set_custom_minimum_size(Vector2(BAR_WIDTH, BAR_HEIGHT));
    _wp_bar->fill_color = Color(0.3f, 0.55f, 1.0f);
    _wp_bar->background_color = Color(0.05f, 0.05f, 0.15f);
    _wp_bar->mouse_filter = Control::MouseFilter::IGNORE;
    // A range of 0 to 1 until the first update_wp gives the real one.
    _wp_bar->max_value = 1.0;
    _wp_bar->set_value(0.0);
    _wp_label = bar->add_child(std::make_unique<Label>("WPLabel"));
    _wp_label->set_rect(Rect2(4.0, 4.0, BAR_WIDTH, BAR_HEIGHT));
    _wp_label->horizontal_alignment = Label::HAlign::CENTER;
    _wp_label->vertical_alignment = Label::VAlign::CENTER;
    _wp_label->outline_size = 2;
    _wp_label->set_font_size(13);
    _wp_label->mouse_filter = Control::MouseFilter::IGNORE;
    _wp_label->set_text("0/0");

    // The bar's panel ends at 112 + 18 + 8 = 138 and the slots start at 112 + 18 + 14 = 144, a gap
    // of 6.
    const double row_top = TOP + BAR_HEIGHT + 14.0;
    // Five buttons of 52 and four gaps of 4 make 276; the 4 must match the row's separation below.
    const double row_width = SLOT_COUNT * SpellSlotButton::SIZE_PX + (SLOT_COUNT - 1) * 4.0;
    auto slots_panel = std::make_unique<Panel>("SlotsPanel");
    slots_panel->set_anchors_preset(Control::Preset::TOP_LEFT);
    slots_panel->set_offsets(12.0, row_top, 12.0 + row_width + 8.0, row_top + SpellSlotButton::SIZE_PX + 8.0);
    Panel* slots = add_child(std::move(slots_panel));
    auto* row = slots->add_child(std::make_unique<HBoxContainer>("SlotsRow"));
    row->separation = 4;
    row->mouse_filter = Control::MouseFilter::IGNORE;
    row->set_rect(Rect2(4.0, 4.0, row_width, SpellSlotButton::SIZE_PX));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto* button = row->add_child(std::make_unique<SpellSlotButton>(str_format("Slot%d", i)));
        _buttons[static_cast<size_t>(i)] = button;
        // The index is copied into the lambda, so each button keeps its own slot number.
        button->pressed.connect(this, [this, i] { press_slot(i); });
    }
}

WillHotbarPanel::~WillHotbarPanel() = default;

// Gives nullptr for a slot out of range, which draw_slot relies on.
SpellSlotButton* WillHotbarPanel::get_slot_button(int slot) const {
    if (slot < 0 || slot >= SLOT_COUNT) return nullptr;
    return _buttons[static_cast<size_t>(slot)];
}

void WillHotbarPanel::update_wp(int current, int max) {
    // Keeps the bar's range above zero. With 0 of 0 points the bar runs from 0 to 1 and stands
    // empty, while the label still reads 0/0.
    _wp_bar->max_value = std::max(max, 1);
    _wp_bar->set_value(current);
    _wp_label->set_text(str_format("%d/%d", current, max));
    _wp_current = current;
    // An echo's look depends on the points at hand, so every echo slot is redrawn, whatever its
    // id.
    draw_slots_holding("echo", "");
}

// Overwrites what the slot held; an empty type clears it. The same id may sit in several slots.
void WillHotbarPanel::set_slot(int slot, const String& type, const String& id) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    _slots[static_cast<size_t>(slot)] = WillSlot{type, id};
    draw_slot(slot);
}

void WillHotbarPanel::notify_active_spell(const String& spell_id) {
    _active_spell = spell_id;
    // Both the slot that loses the mark and the one that gains it have to change, so all are
    // redrawn.
    for (int i = 0; i < SLOT_COUNT; ++i) draw_slot(i);
}

// Recorded even when no slot holds the buff, so a slot given it later starts out with the right
// tint.
void WillHotbarPanel::notify_buff_state(const String& buff_id, bool active) {
    if (active) {
        _active_buffs.insert(buff_id);
    } else {
        _active_buffs.erase(buff_id);
    }
    draw_slots_holding("buff", buff_id);
}

void WillHotbarPanel::notify_echo_charge(const String& echo_id, bool charged) {
    // The message only says charged or not, so a charged echo counts as full: with stack_required
    // 3 it holds 3 charges, otherwise 0. A negative requirement counts as 0.
    _echo_charges[echo_id] = charged ? std::max(EchoDB::find(echo_id).stack_required, 0) : 0;
    draw_slots_holding("echo", echo_id);
}

void WillHotbarPanel::notify_echo_activated(const String& echo_id, int wp) {
    // Points and charges are both stored before the redraw, so the slot never shows one new value
    // beside an old one.
    _wp_current = wp;
    _echo_charges[echo_id] = 0;
    draw_slots_holding("echo", echo_id);
}

void WillHotbarPanel::press_slot(int slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    // Copied: a slot may change the assignment while the signal runs.
    const WillSlot s = _slots[static_cast<size_t>(slot)];
    if (s.type == "spell") {
        use_spell_requested.emit(s.id);
    } else if (s.type == "buff") {
        use_buff_requested.emit(s.id);
    } else if (s.type == "echo") {
        use_echo_requested.emit(s.id);
    } else {
        // An empty type, or one not known here, asks for an assignment and passes the slot's index
        // instead of an id.
        assign_slot_requested.emit(slot);
    }
}

// An empty id matches every slot of the type.
void WillHotbarPanel::draw_slots_holding(const String& type, const String& id) {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const WillSlot& s = _slots[static_cast<size_t>(i)];
        if (s.type == type && (id.empty() || s.id == id)) draw_slot(i);
    }
}

void WillHotbarPanel::draw_slot(int slot) {
    SpellSlotButton* button = get_slot_button(slot);
    if (!button) return;
    const WillSlot& s = _slots[static_cast<size_t>(slot)];
    if (s.type == "spell") {
        button->set_spell(s.id, WillIcons::lookup(s.type, s.id), s.id == _active_spell);
    } else if (s.type == "buff") {
        button->set_buff(s.id, _active_buffs.count(s.id) > 0);
        // The icon goes on after the state, because it takes the place of the name that set_buff
        // writes; without an icon the name remains.
        button->set_icon_texture(WillIcons::lookup(s.type, s.id));
    } else if (s.type == "echo") {
        const EchoDefinition& row = EchoDB::get_echo(s.id);
        const auto charges = _echo_charges.find(s.id);
        // An echo never reported has no entry and counts as having no charges.
        button->set_echo(s.id, row, charges == _echo_charges.end() ? 0 : charges->second,
                         std::max(row.stack_required, 0), row.wp_cost, _wp_current);
        button->set_icon_texture(WillIcons::lookup(s.type, s.id));
    } else {
        button->set_empty();
    }
}
