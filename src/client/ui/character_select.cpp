// Builds the screen and wires slots and overlay; a refusal lands where the player looks.
#include "client/ui/character_select.h"

#include <cstdint>

#include "client/ui/char_slot.h"
#include "client/ui/character_create.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/center_container.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"

namespace {

// Both limits are included: 2147483647 fits and 2147483648 does not.
bool fits_int(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Returns the fallback for a value out of range, not the nearest limit: 3000000000 with a fallback
// of 1 gives 1.
int clamped_int(int64_t value, int fallback) {
    return fits_int(value) ? static_cast<int>(value) : fallback;
}

}  // namespace

CharacterSelect::CharacterSelect() : Control("CharacterSelect") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    auto background = std::make_unique<ColorRect>("Background", Color(0.07f, 0.08f, 0.12f, 1.0f));
    background->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    background->mouse_filter = MouseFilter::IGNORE;
    add_child(std::move(background));

    auto center = std::make_unique<CenterContainer>("Center");
    center->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    center->mouse_filter = MouseFilter::IGNORE;
    auto* column = add_child(std::move(center))->add_child(std::make_unique<VBoxContainer>("Column"));
    column->separation = 12;

    auto* title = column->add_child(std::make_unique<Label>("Title", "Choose your character"));
    title->horizontal_alignment = Label::HAlign::CENTER;
    title->set_font_size(24);

    auto* slots = column->add_child(std::make_unique<HBoxContainer>("Slots"));
    slots->separation = 12;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        // Node names count from 1 while the array and the callbacks count from 0, so "CharSlot1"
        // is slot index 0.
        _slots[static_cast<size_t>(i)] =
            slots->add_child(std::make_unique<CharSlot>(str_format("CharSlot%d", i + 1)));
    }

    _status = column->add_child(std::make_unique<Label>("StatusLabel"));
    _status->horizontal_alignment = Label::HAlign::CENTER;
    _back = column->add_child(std::make_unique<Button>("BackButton", "Back"));
    _back->size_flags_horizontal = SIZE_SHRINK_CENTER;

    for (int i = 0; i < SLOT_COUNT; ++i) {
        CharSlot* slot = _slots[static_cast<size_t>(i)];
        // Play passes on the character's id, while create passes the slot index, since an empty
        // slot has no character to name.
        slot->play_selected.connect(this, [this](int id) { character_selected.emit(id); });
        slot->create_requested.connect(this, [this, i] { open_create(i); });
    }
    _back->pressed.connect(this, [this] { back_navigated.emit(); });

    // The overlay is the last child so it draws, and takes presses, above everything else.
    _create = add_child(std::make_unique<CharacterCreate>());
    // The slot is read when the player confirms, so it is the one given to the latest open_create.
    // The overlay is not hidden here, which lets a refusal appear next to the name the player
    // typed.
    _create->create_confirmed.connect(this, [this](const String& name, const String& appearance) {
        character_create_submitted.emit(name, _pending_slot, appearance);
    });
    _create->create_cancelled.connect(this, [this] { _create->hide(); });
}

// Rows are matched to slots by position. A skipped row leaves its own slot untouched and does not
// shift the others: if row 1 is bad, row 2 still goes to slot 2. Rows beyond the last slot are
// ignored.
void CharacterSelect::setup(const Array& characters) {
    for (size_t i = 0; i < characters.size() && i < _slots.size(); ++i) {
        const Variant& row_value = characters[i];
        const Dictionary& row = row_value.as_dict();
        const Variant& id = row.get("id");
        const Variant& name = row.get("name");
        // An id that does not fit the selection signal would send Play for another character.
        if (!row_value.is_dict() || !id.is_int() || !fits_int(id.as_int()) || !name.is_string()) {
            log_warning("CharacterSelect", str_format("Character row %zu without id or name skipped.", i));
            continue;
        }
        // A level out of range does not cost the player the row as a bad id does; the default
        // level is shown instead.
        const int level =
            clamped_int(row.get_int("combat_level", DEFAULT_COMBAT_LEVEL), DEFAULT_COMBAT_LEVEL);
        _slots[i]->setup_with_character(static_cast<int>(id.as_int()), name.as_string(), level);
    }
}

void CharacterSelect::show_status(const String& message) {
    _status->set_text(message);
}

const String& CharacterSelect::get_status() const {
    return _status->get_text();
}

// While the overlay is open the message goes there and slot_index is not used. Otherwise it goes
// to that slot, and an index out of range drops the message.
void CharacterSelect::show_slot_error(int slot_index, const String& message) {
    if (_create->is_visible()) {
        _create->show_error(message);
        return;
    }
    if (CharSlot* slot = get_slot(slot_index)) slot->show_error(message);
}

CharSlot* CharacterSelect::get_slot(int slot_index) const {
    if (slot_index < 0 || slot_index >= SLOT_COUNT) return nullptr;
    return _slots[static_cast<size_t>(slot_index)];
}

// Records the slot for the later submit, because the overlay's own signal carries only the name
// and the appearance.
void CharacterSelect::open_create(int slot_index) {
    _pending_slot = slot_index;
    _create->open();
}
