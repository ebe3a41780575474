// The character select screen's logic: three slots filled from the server's list, the
// pending creation slot, statuses and slot errors, and the player's choices as signals.
#pragma once

#include <array>

#include "platform/core/node.h"
#include "platform/core/signal.h"

class CharacterSelect : public Node {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr int DEFAULT_COMBAT_LEVEL = 3;

    struct SlotView {
        bool filled = false;
        int character_id = 0;
        String name;
        int combat_level = DEFAULT_COMBAT_LEVEL;
        String error;  // kept, not displayed by either view
    };

    CharacterSelect();

    Signal<int> character_selected;
    // name, slot index (0-2), appearance id
    Signal<const String&, int, const String&> character_create_submitted;
    Signal<> back_navigated;

    // CharacterRow list in slot order; rows past the third are not shown.
    void setup(const Array& characters);
    void show_status(const String& message);
    void show_slot_error(int slot_index, const String& message);

    // The controls: Play of a slot, Create of a slot (opens creation), the creation's
    // confirmation and cancel, and Back.
    void press_play(int slot_index);
    void press_create(int slot_index);
    void confirm_create(const String& name, const String& appearance);
    void cancel_create();
    void press_back();

    const SlotView& get_slot(int slot_index) const;
    const String& get_status() const { return _status; }
    int get_pending_slot() const { return _pending_slot; }
    bool is_creating() const { return _creating; }
    // The message the open creation step shows.
    const String& get_create_error() const { return _create_error; }

private:
    std::array<SlotView, SLOT_COUNT> _slots;
    String _status;
    int _pending_slot = -1;
    bool _creating = false;
    String _create_error;
};
