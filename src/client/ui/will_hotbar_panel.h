// The Will bar: the player's Will points and five client-side slots for spells, buffs and
// echoes. Nothing of the slots is saved or sent.
#pragma once

#include <array>
#include <map>
#include <set>

#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/render/canvas_layer.h"

// Declares the Will bar, which keeps its own record of slots, active spell, buffs, echo charges
// and points, and draws from it. Callers push state in through the set, update and notify methods
// and listen to the four signals for what the player asks for; the panel itself carries out none
// of these requests.
class Label;
class ProgressBar;
class SpellSlotButton;

class WillHotbarPanel : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/ui/WillHotbarPanel";
    static constexpr int SLOT_COUNT = 5;

    struct WillSlot {
        String type;  // "", "spell", "buff" or "echo"
        String id;
        bool operator==(const WillSlot&) const = default;
    };

    static void register_scene();

    WillHotbarPanel();
    ~WillHotbarPanel() override;

    // Carries the slot's index from 0, while the three use signals carry the id of the content.
    Signal<int> assign_slot_requested;
    Signal<const String&> use_spell_requested;
    Signal<const String&> use_buff_requested;
    Signal<const String&> use_echo_requested;

    void update_wp(int current, int max);
    // A slot outside 0..SLOT_COUNT-1 is ignored.
    void set_slot(int slot, const String& type, const String& id);
    // Returns a copy, which later changes to the slots do not reach.
    std::array<WillSlot, SLOT_COUNT> get_slots() const { return _slots; }
    void notify_active_spell(const String& spell_id);
    void notify_buff_state(const String& buff_id, bool active);
    void notify_echo_charge(const String& echo_id, bool charged);
    void notify_echo_activated(const String& echo_id, int wp);
    void press_slot(int slot);

    ProgressBar* get_wp_bar() const { return _wp_bar; }
    Label* get_wp_label() const { return _wp_label; }
    SpellSlotButton* get_slot_button(int slot) const;

private:
    void draw_slot(int slot);
    void draw_slots_holding(const String& type, const String& id);

    ProgressBar* _wp_bar = nullptr;
    Label* _wp_label = nullptr;
    // Plain pointers to buttons owned by the tree, with the same index as _slots.
    std::array<SpellSlotButton*, SLOT_COUNT> _buttons{};
    std::array<WillSlot, SLOT_COUNT> _slots;
    String _active_spell;
    std::set<String> _active_buffs;
    int _wp_current = 0;
    // Charges by echo id; a missing id means none.
    std::map<String, int> _echo_charges;
};
