// Readiness is redrawn from the panel's own records; the server's charge news only says
// charged or not, so a stacking echo reads empty or full.
#include "client/ui/echo_hotbar_panel.h"

#include <algorithm>

#include "client/ui/hotbar_slot.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/utf8.h"
#include "platform/ui/vbox_container.h"
#include "shared/echo_db.h"

namespace {

// Shows the equipped echoes as a row of buttons and turns a press on a ready one into a signal
// with its slot index. Incoming news is written to the slot records, the open-slot count or the WP
// figure, and draw then repaints the whole row from them. A press changes no record itself; the
// charges drop when on_echo_activated arrives. The constructor makes the buttons before its first
// draw, which uses them without a null check.
constexpr size_t NAME_CHARS = 5;
const Color WHITE(1.0f, 1.0f, 1.0f);
const Color LOCKED(0.5f, 0.5f, 0.5f, 0.6f);
const Color FAINT(1.0f, 1.0f, 1.0f, 0.4f);
const Color READY_GOLD(1.0f, 0.9f, 0.2f);
const Color SHORT_RED(1.0f, 0.4f, 0.4f);
const Color READY_GREEN(0.7f, 1.0f, 0.7f);

}  // namespace

void EchoHotbarPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<EchoHotbarPanel>(); });
}

EchoHotbarPanel::EchoHotbarPanel() : CanvasLayer("EchoHotbarPanel") {
    auto* panel = add_child(std::make_unique<Panel>("Panel"));
    // Two slots, the one 4-pixel gap between them and 4 pixels of padding on either side; the gap
    // term must grow if SLOT_COUNT does.
    const double width = SLOT_COUNT * HotbarSlot::SIZE_PX + 4.0 + 8.0;
    panel->set_anchors_preset(Control::Preset::TOP_LEFT);
    panel->set_offsets(240.0, 12.0, 240.0 + width, 12.0 + HotbarSlot::SIZE_PX + 8.0);
    auto* box = panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->set_rect(Rect2(4.0, 4.0, width - 8.0, HotbarSlot::SIZE_PX));
    box->mouse_filter = Control::MouseFilter::IGNORE;
    auto* row = box->add_child(std::make_unique<HBoxContainer>("SlotsRow"));
    row->separation = 4;
    row->mouse_filter = Control::MouseFilter::IGNORE;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        _buttons[static_cast<size_t>(i)] =
            row->add_child(std::make_unique<HotbarSlot>(str_format("Echo%d", i)));
        // i is captured by value, so each handler keeps its own slot index after the loop ends.
        _buttons[static_cast<size_t>(i)]->pressed.connect(this, [this, i] { press(i); });
    }
    draw();
}

EchoHotbarPanel::~EchoHotbarPanel() = default;

HotbarSlot* EchoHotbarPanel::get_button(int slot) const {
    if (slot < 0 || slot >= SLOT_COUNT) return nullptr;
    return _buttons[static_cast<size_t>(slot)];
}

// Has no range check, so callers must pass an index below SLOT_COUNT. Charges restart at 0 even
// when the same id is set again, and a negative stack requirement becomes 0, which marks an echo
// that does not stack.
void EchoHotbarPanel::set_id(int slot, const String& id) {
    Slot& s = _slots[static_cast<size_t>(slot)];
    s.id = id;
    s.charges = 0;
    s.required = std::max(EchoDB::find(id).stack_required, 0);
}

// Ids past SLOT_COUNT are dropped and missing ones become empty slots: a list of one id fills slot
// 0 and clears slot 1.
void EchoHotbarPanel::apply_echo_state(const std::vector<String>& echo_ids, int slots_available) {
    _slots_available = slots_available;
    for (int i = 0; i < SLOT_COUNT; ++i)
        set_id(i, static_cast<size_t>(i) < echo_ids.size() ? echo_ids[static_cast<size_t>(i)] : String());
    draw();
}

void EchoHotbarPanel::on_echo_equipped(int slot_index, const String& echo_id) {
    if (slot_index < 0 || slot_index >= SLOT_COUNT) return;
    set_id(slot_index, echo_id);
    draw();
}

void EchoHotbarPanel::on_echo_activated(const String& echo_id, int wp) {
    _wp = wp;
    for (Slot& s : _slots)
        if (s.id == echo_id) s.charges = 0;
    draw();
}

void EchoHotbarPanel::on_echo_charge_changed(const String& echo_id, bool charged) {
    // An echo that needs 3 stacks goes to 3 of 3 or to 0 of 3; with a requirement of 0 both
    // branches give 0.
    for (Slot& s : _slots)
        if (s.id == echo_id) s.charges = charged ? s.required : 0;
    draw();
}

void EchoHotbarPanel::update_wp(int wp) {
    _wp = wp;
    draw();
}

void EchoHotbarPanel::press(int slot) {
    const Slot& s = _slots[static_cast<size_t>(slot)];
    const bool locked = slot >= _slots_available;
    if (locked || s.id.empty() || (s.required > 0 && s.charges < s.required)) return;
    echo_slot_activated.emit(slot);
}

void EchoHotbarPanel::draw() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        HotbarSlot* b = _buttons[static_cast<size_t>(i)];
        const Slot& s = _slots[static_cast<size_t>(i)];
        // Enabled again first, because a slot locked in an earlier draw may have opened since.
        b->set_disabled(false);
        // Tested before the id, so a locked slot shows the lock even when it holds an echo.
        if (i >= _slots_available) {
            b->set_text("🔒");
            b->tooltip_text = "Complete the Mastery Quest to unlock";
            b->modulate = LOCKED;
            b->set_disabled(true);
            continue;
        }
        if (s.id.empty()) {
            b->set_text(str_format("E%d", i + 1));
            b->tooltip_text = "Empty Echo slot";
            b->modulate = FAINT;
            continue;
        }
        const EchoDefinition& row = EchoDB::find(s.id);
        if (row.empty()) {
            b->set_text("?");
            b->tooltip_text = s.id;
            b->modulate = WHITE;
            continue;
        }
        const String name(row.name);
        // A second copy is cut for the button, so the tooltip keeps the full name.
        String short_name = name;
        Utf8::truncate(short_name, NAME_CHARS);
        if (s.required > 0) {
            b->set_text(short_name + str_format("\n%d/%d", s.charges, s.required));
            b->tooltip_text = str_format("%s — %d/%d stacks", name.c_str(), s.charges, s.required);
            b->modulate = s.charges >= s.required ? READY_GOLD : WHITE;
        } else if (row.wp_cost > _wp) {
            // The comparison above is strict: a cost of 20 with 20 WP counts as ready, while 19 WP
            // shows the cost in red.
            b->set_text(short_name + str_format("\n%dWP", row.wp_cost));
            b->tooltip_text = str_format("%s — Need %d WP", name.c_str(), row.wp_cost);
            b->modulate = SHORT_RED;
        } else {
            b->set_text(short_name + "\n✓");
            b->tooltip_text = name + " — Ready";
            b->modulate = READY_GREEN;
        }
    }
}
