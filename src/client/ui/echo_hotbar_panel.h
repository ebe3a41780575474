// The two equipped echoes as two buttons with their readiness; slot 2 stays locked until the
// server opens it.
#pragma once

#include <array>
#include <vector>

#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/render/canvas_layer.h"

class HotbarSlot;

class EchoHotbarPanel : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/ui/EchoHotbarPanel";
    static constexpr int SLOT_COUNT = 2;

    static void register_scene();

    EchoHotbarPanel();
    ~EchoHotbarPanel() override;

    // Raised for a slot that can be activated now.
    Signal<int> echo_slot_activated;

    void apply_echo_state(const std::vector<String>& echo_ids, int slots_available);
    // Slot indices other than 0 and 1 are ignored.
    void on_echo_equipped(int slot_index, const String& echo_id);
    void on_echo_activated(const String& echo_id, int wp);
    void on_echo_charge_changed(const String& echo_id, bool charged);
    void update_wp(int wp);

    HotbarSlot* get_button(int slot) const;

private:
    struct Slot {
        String id;
        int charges = 0;
        int required = 0;
    };
    void set_id(int slot, const String& id);
    void draw();
    void press(int slot);

    std::array<HotbarSlot*, SLOT_COUNT> _buttons{};
    std::array<Slot, SLOT_COUNT> _slots;
    int _slots_available = 1;
    int _wp = 0;
};
