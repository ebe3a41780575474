// The hit-point bar jumps at once; the ghost behind it holds, then slides down, so a hit shows
// how much it took. Slots read the panel's own copy of the inventory.
#include "client/ui/hotbar_panel.h"

#include <algorithm>

#include "client/ui/hotbar_slot.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/utf8.h"
#include "shared/constants.h"
#include "shared/item_db.h"

namespace {

// Draws the hit-point bar with its trailing ghost, and a row of slots that show how many of an
// assigned item the player holds. Assignments come through set_slot and the inventory through
// refresh_inventory; both redraw from the stored copies, so they may arrive in either order. A
// press looks the item up in that inventory copy and emits either a use or an assign request,
// without changing a slot or a quantity itself.
constexpr double BAR_WIDTH = 200.0;
constexpr double BAR_HEIGHT = 18.0;
constexpr float EMPTY_ALPHA = 0.5f;
constexpr float NONE_LEFT_ALPHA = 0.35f;

// A slot past the end, or one that holds no dictionary, reads as an empty entry, so callers get
// their defaults without a check. The result refers into the inventory passed in and must not
// outlive it.
const Dictionary& entry_at(const Array& inventory, size_t slot) {
    static const Dictionary EMPTY;
    if (slot >= inventory.size() || !inventory[slot].is_dict()) return EMPTY;
    return inventory[slot].as_dict();
}

String short_name(const String& item_id) {
    std::string name = ItemDB::item_name(item_id);
    Utf8::truncate(name, HotbarPanel::NAME_CHARS);
    return name;
}

}  // namespace

void HotbarPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<HotbarPanel>(); });
}

HotbarPanel::HotbarPanel() : CanvasLayer("HotbarPanel") {
    auto bar_panel = std::make_unique<Panel>("BarPanel");
    bar_panel->set_anchors_preset(Control::Preset::TOP_LEFT);
    bar_panel->set_offsets(12.0, 12.0, 12.0 + BAR_WIDTH + 8.0, 12.0 + BAR_HEIGHT + 8.0);
    Panel* bar = add_child(std::move(bar_panel));
    const Rect2 bar_rect(4.0, 4.0, BAR_WIDTH, BAR_HEIGHT);
    // The ghost lies behind the bar, so only the part just lost shows in its colour.
    _ghost = bar->add_child(std::make_unique<ProgressBar>("Ghost"));
    _ghost->fill_color = Color(0.95f, 0.85f, 0.3f);
    _ghost->background_color = Color(0.15f, 0.05f, 0.05f);
    _hp_bar = bar->add_child(std::make_unique<ProgressBar>("HPBar"));
    _hp_bar->fill_color = Color(0.8f, 0.12f, 0.12f);
    // Transparent, so the ghost behind shows through the part of the bar that is not filled.
    _hp_bar->background_color = Color(0, 0, 0, 0);
    _hp_label = bar->add_child(std::make_unique<Label>("HPLabel"));
    _hp_label->horizontal_alignment = Label::HAlign::CENTER;
    _hp_label->vertical_alignment = Label::VAlign::CENTER;
    _hp_label->outline_size = 2;
    _hp_label->set_font_size(13);
    // All three share one rectangle; the ghost and the bar must match exactly for the lost part to
    // line up.
    for (Control* c : std::initializer_list<Control*>{_ghost, _hp_bar, _hp_label}) {
        c->set_rect(bar_rect);
        c->mouse_filter = Control::MouseFilter::IGNORE;
    }
    for (ProgressBar* b : {_ghost, _hp_bar}) {
        b->max_value = 1.0;
        b->set_value(1.0);
    }

    auto slots_panel = std::make_unique<Panel>("SlotsPanel");
    slots_panel->set_anchors_preset(Control::Preset::TOP_LEFT);
    // There is one gap fewer than there are slots: 5 slots would have 4 gaps, or 16 pixels.
    const double row_width = SLOT_COUNT * HotbarSlot::SIZE_PX + (SLOT_COUNT - 1) * 4.0;
    slots_panel->set_offsets(12.0, 44.0, 12.0 + row_width + 8.0, 44.0 + HotbarSlot::SIZE_PX + 8.0);
    Panel* slots = add_child(std::move(slots_panel));
    auto* row = slots->add_child(std::make_unique<HBoxContainer>("SlotsRow"));
    row->separation = 4;
    row->mouse_filter = Control::MouseFilter::IGNORE;
    row->set_rect(Rect2(4.0, 4.0, row_width, HotbarSlot::SIZE_PX));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        _buttons[static_cast<size_t>(i)] =
            row->add_child(std::make_unique<HotbarSlot>(str_format("Slot%d", i)));
        _buttons[static_cast<size_t>(i)]->pressed.connect(this, [this, i] { press_slot(i); });
    }
}

HotbarPanel::~HotbarPanel() = default;

HotbarSlot* HotbarPanel::get_slot_button(int hotbar_slot) const {
    if (hotbar_slot < 0 || hotbar_slot >= SLOT_COUNT) return nullptr;
    return _buttons[static_cast<size_t>(hotbar_slot)];
}

// Returns a reference, so an index out of range gets a static empty string and not a temporary.
const String& HotbarPanel::get_slot_item(int hotbar_slot) const {
    static const String NONE;
    if (hotbar_slot < 0 || hotbar_slot >= SLOT_COUNT) return NONE;
    return _slots[static_cast<size_t>(hotbar_slot)];
}

void HotbarPanel::update_hp(int current, int max) {
    // At least 1, so a maximum of 0 does not give the bars an empty range. The label still shows
    // the number as it came.
    const double top = std::max(max, 1);
    // Read before the range and the value change, because it decides below whether this was a
    // loss.
    const double previous = _hp_bar->get_value();
    for (ProgressBar* b : {_hp_bar, _ghost}) b->max_value = top;
    _hp_label->set_text(str_format("%d/%d", current, max));
    _hp_bar->set_value(current);
    // A running slide is stopped first, or it would go on pulling the ghost towards the old value.
    if (_ghost_tween) _ghost_tween->kill();
    _ghost_tween.reset();
    // From 80 to 50 the bar drops at once while the ghost holds at 80 and then slides to 50. A
    // further hit to 30 during the slide starts a new hold from where the ghost stands.
    if (_hp_bar->get_value() < previous) {
        _ghost_tween = create_tween();
        _ghost_tween->tween_interval(GHOST_HOLD_SECONDS);
        _ghost_tween
            ->tween_property<double>([this] { return _ghost->get_value(); },
                                     [this](const double& v) { _ghost->set_value(v); }, _hp_bar->get_value(),
                                     GHOST_MOVE_SECONDS)
            .set_trans(Tween::Trans::QUAD)
            .set_ease(Tween::Ease::IN);
    } else {
        // On a gain or no change the ghost jumps to the bar, even if it was still above it after a
        // hit.
        _ghost->set_value(_hp_bar->get_value());
    }
}

void HotbarPanel::set_slot(int hotbar_slot, const String& item_id) {
    if (hotbar_slot < 0 || hotbar_slot >= SLOT_COUNT) return;
    _slots[static_cast<size_t>(hotbar_slot)] = item_id;
    draw_slot(hotbar_slot);
}

void HotbarPanel::refresh_inventory(const Array& inventory) {
    // A longer list from the server is cut to the inventory's size; a shorter one is padded
    // with empty entries.
    Array copy;
    // The copy has exactly INVENTORY_SLOTS entries, at the same indices as the list received, so a
    // position found in it can be sent as an inventory slot.
    for (size_t i = 0; i < static_cast<size_t>(Constants::INVENTORY_SLOTS); ++i) {
        copy.push_back(i < inventory.size() ? inventory[i] : Variant());
    }
    _inventory = std::move(copy);
    for (int i = 0; i < SLOT_COUNT; ++i) draw_slot(i);
}

int64_t HotbarPanel::held_quantity(const String& item_id) const {
    // Entries without an item read as an empty id, so an empty id would match them.
    if (item_id.empty()) return 0;
    int64_t total = 0;
    for (size_t i = 0; i < _inventory.size(); ++i) {
        const Dictionary& entry = entry_at(_inventory, i);
        if (entry.get_string("item_id", "") != item_id) continue;
        const int64_t q = entry.get_int("quantity", 0);
        // Stacks add up: 5, 3 and -2 of one item give 8. The cap on each stack keeps the 64-bit
        // sum from overflowing, however large the quantities received.
        if (q > 0) total += std::min<int64_t>(q, INT32_MAX);
    }
    return total;
}

int HotbarPanel::first_inventory_slot(const String& item_id) const {
    if (item_id.empty()) return -1;
    for (size_t i = 0; i < _inventory.size(); ++i) {
        const Dictionary& entry = entry_at(_inventory, i);
        // Takes the lowest slot with a positive quantity; a stack of 0 is passed over for a later
        // one.
        if (entry.get_string("item_id", "") == item_id && entry.get_int("quantity", 0) > 0)
            return static_cast<int>(i);
    }
    return -1;
}

void HotbarPanel::press_slot(int hotbar_slot) {
    const String& item_id = get_slot_item(hotbar_slot);
    const int inv_slot = first_inventory_slot(item_id);
    // Covers both a slot with no assignment and one whose item has run out: either way the press
    // asks for a new assignment.
    if (inv_slot < 0) {
        assign_slot_requested.emit(hotbar_slot);
        return;
    }
    // Copied: a slot may change the assignment while the signal runs.
    const String id = item_id;
    use_slot_requested.emit(hotbar_slot, id, inv_slot);
}

void HotbarPanel::draw_slot(int hotbar_slot) {
    HotbarSlot* button = get_slot_button(hotbar_slot);
    // Stops an index out of range before it is used on _slots below.
    if (!button) return;
    const String& item_id = _slots[static_cast<size_t>(hotbar_slot)];
    if (item_id.empty()) {
        button->set_text("+");
        button->tooltip_text = "Tap to assign";
        // Only the alpha is set, in each of the three cases, so the button's tint is left as it
        // is.
        button->modulate.a = EMPTY_ALPHA;
        return;
    }
    const String name = ItemDB::item_name(item_id);
    const int64_t held = held_quantity(item_id);
    // The item stays assigned at zero, faded, so the slot fills again when the inventory next
    // holds some.
    if (held <= 0) {
        button->set_text(short_name(item_id) + "\n×0");
        button->tooltip_text = str_format("%s (none left)", name.c_str());
        button->modulate.a = NONE_LEFT_ALPHA;
        return;
    }
    // A single item shows just its name; from 2 up the count follows on a second line. The cast
    // fits %lld on platforms where int64_t is not long long.
    button->set_text(held > 1 ? short_name(item_id) + str_format("\n×%lld", static_cast<long long>(held))
                              : short_name(item_id));
    button->tooltip_text = str_format("%s (qty: %lld)", name.c_str(), static_cast<long long>(held));
    button->modulate.a = 1.0f;
}
