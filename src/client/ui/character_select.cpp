// Slots fill in list order and never empty again; a refusal lands where the player looks.
#include "client/ui/character_select.h"

#include <cstdint>

#include "platform/core/log.h"

namespace {
const CharacterSelect::SlotView EMPTY_SLOT{};
}

CharacterSelect::CharacterSelect() : Node("CharacterSelect") {}

void CharacterSelect::setup(const Array& characters) {
    for (size_t i = 0; i < characters.size() && i < _slots.size(); ++i) {
        const Variant& row_value = characters[i];
        const Dictionary& row = row_value.as_dict();
        const Variant& id = row.get("id");
        const Variant& name = row.get("name");
        if (!row_value.is_dict() || !id.is_int() || !name.is_string()) {
            log_warning("CharacterSelect", str_format("Character row %zu without id or name skipped.", i));
            continue;
        }
        SlotView& slot = _slots[i];
        const int64_t level = row.get_int("combat_level", DEFAULT_COMBAT_LEVEL);
        slot.filled = true;
        slot.character_id =
            (id.as_int() < INT32_MIN || id.as_int() > INT32_MAX) ? 0 : static_cast<int>(id.as_int());
        slot.name = name.as_string();
        slot.combat_level =
            (level < INT32_MIN || level > INT32_MAX) ? DEFAULT_COMBAT_LEVEL : static_cast<int>(level);
    }
}

void CharacterSelect::show_status(const String& message) {
    _status = message;
}

void CharacterSelect::show_slot_error(int slot_index, const String& message) {
    if (_creating) {
        _create_error = message;
        return;
    }
    if (slot_index < 0 || slot_index >= SLOT_COUNT) return;
    _slots[static_cast<size_t>(slot_index)].error = message;
}

void CharacterSelect::press_play(int slot_index) {
    const SlotView& slot = get_slot(slot_index);
    if (slot.filled) character_selected.emit(slot.character_id);
}

void CharacterSelect::press_create(int slot_index) {
    if (slot_index < 0 || slot_index >= SLOT_COUNT) return;
    _pending_slot = slot_index;
    _creating = true;
    _create_error.clear();
}

void CharacterSelect::confirm_create(const String& name, const String& appearance) {
    if (!_creating) return;
    character_create_submitted.emit(name, _pending_slot, appearance);
}

void CharacterSelect::cancel_create() {
    _creating = false;
}

void CharacterSelect::press_back() {
    back_navigated.emit();
}

const CharacterSelect::SlotView& CharacterSelect::get_slot(int slot_index) const {
    if (slot_index < 0 || slot_index >= SLOT_COUNT) return EMPTY_SLOT;
    return _slots[static_cast<size_t>(slot_index)];
}
