// The list is rebuilt from the stored state whenever it is shown or changes while shown; a
// hidden window only keeps the state.
#include "client/ui/echo_panel.h"

#include <algorithm>

#include "client/ui/item_row.h"
#include "client/ui/item_text.h"
#include "client/ui/panel_lines.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/h_separator.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/echo_db.h"

namespace {

// Lists the equipped, banked and upcoming echoes in a window and turns its Swap and Equip buttons
// into requests. The apply and on_echo methods store what they are told and rebuild the list if
// the window is open; toggle rebuilds it on opening, so changes made while hidden appear then.
// swap and equip only emit echo_equip_confirmed and leave the stored slots alone, so the list
// changes when on_echo_equipped or a new state arrives.
constexpr double WIDTH = 460.0;
constexpr double HEIGHT = 480.0;
const Color GREY(0.6f, 0.6f, 0.6f);

// The lookups that draw the equipped and banked echoes log an id without a row.
String echo_name(const EchoDefinition& row, const String& id) {
    // Falls back to the id when there is no row or the row has no name, so a line is not left
    // without a label.
    return row.empty() || row.name.empty() ? id : String(row.name);
}

}  // namespace

void EchoPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<EchoPanel>(); });
}

EchoPanel::EchoPanel() : Control("EchoPanel") {
    const WindowStyle::CentredWindow window =
        WindowStyle::centred_window(this, Vector2(WIDTH, HEIGHT), Vector2(12.0, 10.0), 8);
    _panel = window.panel;
    VBoxContainer* box = window.box;
    _content = WindowStyle::scrolled_list(box, "Scroll", "Content", Vector2(0.0, 0.0));
    // The list's parent takes the spare height, not the list itself, which pushes the Close button
    // to the bottom of the window.
    _content->get_parent_control()->size_flags_vertical = SIZE_EXPAND_FILL;
    auto* close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));
    // The local variable close hides the method of that name, so the call needs this->.
    close->pressed.connect(this, [this] { this->close(); });
    // Only the inner panel is hidden; its visibility is the window's open state, which is_open and
    // toggle read.
    _panel->hide();
}

EchoPanel::~EchoPanel() = default;

void EchoPanel::toggle() {
    _panel->set_visible(!_panel->is_visible());
    if (_panel->is_visible()) rebuild();
}

bool EchoPanel::is_open() const {
    return _panel->is_visible();
}

void EchoPanel::close() {
    _panel->hide();
}

// Unlike the client's own copy, the window keeps what a payload leaves out: a missing or
// malformed unlocked list keeps the bank, and an equipped list that is not a pair keeps the slots.
void EchoPanel::apply_echo_state(const Dictionary& payload) {
    const Variant& unlocked = payload.get("echoes_unlocked");
    if (unlocked.is_array()) _unlocked = EchoState::string_ids(unlocked.as_array());
    // Read even when both lists are missing or malformed, so a partial payload still sets the
    // count.
    _slots_available = EchoState::read_slots_available(payload);
    const Variant& equipped = payload.get("echo_slots_equipped");
    if (equipped.is_array() && equipped.as_array().size() == _equipped.size()) {
        const Array& list = equipped.as_array();
        // An entry that is not a string empties its slot: a list of "a" and 5 gives "a" and an
        // empty slot.
        for (size_t i = 0; i < _equipped.size(); ++i)
            _equipped[i] = list[i].is_string() ? list[i].as_string() : String();
    }
    rebuild_if_open();
}

// A repeated unlock is not added again. New ids go to the end, which is also the order in which
// swap steps through them.
void EchoPanel::on_echo_unlocked(const String& echo_id) {
    if (std::find(_unlocked.begin(), _unlocked.end(), echo_id) == _unlocked.end())
        _unlocked.push_back(echo_id);
    rebuild_if_open();
}

void EchoPanel::on_echo_equipped(int slot_index, const String& echo_id) {
    if (slot_index < 0 || slot_index >= static_cast<int>(_equipped.size())) return;
    _equipped[static_cast<size_t>(slot_index)] = echo_id;
    rebuild_if_open();
}

void EchoPanel::swap(int slot_index) {
    // The empty check also protects the remainder below from a division by zero.
    if (_unlocked.empty() || slot_index < 0 || slot_index >= static_cast<int>(_equipped.size())) return;
    const String& current = _equipped[static_cast<size_t>(slot_index)];
    const auto it =
        current.empty() ? _unlocked.end() : std::find(_unlocked.begin(), _unlocked.end(), current);
    // With A, B and C unlocked, a slot holding C is at index 2, and (2 + 1) % 3 gives 0, so it
    // asks for A. An empty slot, or an echo missing from the list, starts at index 0.
    const size_t next =
        it == _unlocked.end() ? 0 : (static_cast<size_t>(it - _unlocked.begin()) + 1) % _unlocked.size();
    echo_equip_confirmed.emit(slot_index, _unlocked[next]);
}

void EchoPanel::equip(const String& echo_id) {
    int slot = 0;
    // With A in the first slot and the second empty, two open slots give index 1, but one open
    // slot gives 0 and the request replaces A. If both are filled it is 0 as well.
    if (!_equipped[0].empty() && _slots_available >= 2 && _equipped[1].empty()) slot = 1;
    echo_equip_confirmed.emit(slot, echo_id);
}

// Dropped lines stay in the tree until the frame ends, so the children of _content alone would mix
// old and new ones.
std::vector<Control*> EchoPanel::get_lines() const {
    return PanelLines::live<Control>(_content);
}

void EchoPanel::rebuild_if_open() {
    if (is_open()) rebuild();
}

void EchoPanel::add_header(const String& text) {
    auto* header = _content->add_child(std::make_unique<Label>("SectionHeader", text));
    header->set_font_size(15);
}

void EchoPanel::add_grey_line(const String& text) {
    auto* line = _content->add_child(std::make_unique<Label>("ListLabel", text));
    line->set_font_color(GREY);
    line->set_autowrap(true);
}

void EchoPanel::add_separator() {
    _content->add_child(std::make_unique<HSeparator>("HSeparatorLine"));
}

void EchoPanel::add_row(const String& text, const String& button, std::function<void()> action) {
    auto* row = _content->add_child(std::make_unique<ItemRow>("ItemRow"));
    row->setup(text, button, std::move(action));
}

void EchoPanel::rebuild() {
    PanelLines::drop(_content);

    add_header("Equipped Echoes");
    for (int i = 0; i < static_cast<int>(_equipped.size()); ++i) {
        // A locked slot gets a plain line without a Swap button, and any echo stored for it is not
        // shown.
        if (i >= _slots_available) {
            add_grey_line(str_format("Slot %d: [LOCKED — reach level %d in any mastery]", i + 1,
                                     Constants::ECHO_SLOT_2_MASTERY_LEVEL));
            continue;
        }
        const String& id = _equipped[static_cast<size_t>(i)];
        const String text =
            id.empty() ? str_format("Slot %d: Empty", i + 1)
                       : str_format("Slot %d: %s", i + 1, echo_name(EchoDB::get_echo(id), id).c_str());
        add_row(text, "Swap", [this, i] { swap(i); });
    }

    if (!_unlocked.empty()) {
        add_separator();
        add_header("Banked Echoes");
        for (const String& id : _unlocked) {
            const EchoDefinition& row = EchoDB::get_echo(id);
            // A banked id without a row is left out, while an equipped one still gets its line,
            // under the raw id.
            if (row.empty()) continue;
            // The lambda holds its own copy of the id, because _unlocked may be replaced while the
            // button still exists.
            add_row(str_format("%s (%dWP, %s)", echo_name(row, id).c_str(), row.wp_cost,
                               String(row.source_skill).c_str()),
                    "Equip", [this, id] { equip(id); });
        }
    }

    add_separator();
    add_header("Upcoming Echoes");
    for (const EchoDefinition& row : EchoDB::ECHOES) {
        // Upcoming means each echo in the table that is not in _unlocked, in table order.
        if (std::find(_unlocked.begin(), _unlocked.end(), row.id) != _unlocked.end()) continue;
        const EchoMasteryBinding& binding = EchoDB::get_binding(row.id);
        // An echo without a binding is still listed, as "[? Lv0]".
        const String mastery = binding.empty() ? String("?") : ItemText::words(binding.mastery);
        add_grey_line(str_format("[%s Lv%d] %s — %s", mastery.c_str(), binding.empty() ? 0 : binding.level,
                                 String(row.name).c_str(), String(row.description).c_str()));
    }
}
