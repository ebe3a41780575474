// The character select screen: three slots filled from the server's list, the creation overlay
// opened from an empty slot's Create, statuses and slot errors, and the player's choices as
// signals. It never talks to the network itself.
#pragma once

#include <array>

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class CharSlot;
class CharacterCreate;
class Label;

class CharacterSelect : public Control {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr int DEFAULT_COMBAT_LEVEL = 3;

    CharacterSelect();

    Signal<int> character_selected;
    // name, slot index (0-2), appearance id
    Signal<const String&, int, const String&> character_create_submitted;
    Signal<> back_navigated;

    // CharacterRow list in slot order; rows past the third are not shown.
    void setup(const Array& characters);
    void show_status(const String& message);
    // To the open creation overlay, else to the slot (0-2); other indexes are ignored.
    void show_slot_error(int slot_index, const String& message);

    // Nullptr outside 0-2.
    CharSlot* get_slot(int slot_index) const;
    CharacterCreate* get_create_overlay() const { return _create; }
    Button* get_back_button() const { return _back; }
    const String& get_status() const;
    int get_pending_slot() const { return _pending_slot; }

private:
    void open_create(int slot_index);

    std::array<CharSlot*, SLOT_COUNT> _slots{};
    CharacterCreate* _create = nullptr;
    Label* _status = nullptr;
    Button* _back = nullptr;
    int _pending_slot = -1;
};
