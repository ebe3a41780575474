// The hit-point bar with its lagging ghost, and five consumable slots that the player fills
// from the inventory. The slots are a client-side shortcut: nothing of them is saved or sent.
#pragma once

#include <array>
#include <memory>

#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/render/canvas_layer.h"

class HBoxContainer;
class HotbarSlot;
class Label;
class Panel;
class ProgressBar;
class Tween;

class HotbarPanel : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/ui/HotbarPanel";
    static constexpr int SLOT_COUNT = 5;
    static constexpr double GHOST_HOLD_SECONDS = 0.12;
    static constexpr double GHOST_MOVE_SECONDS = 0.35;
    static constexpr size_t NAME_CHARS = 5;

    // Makes SCENE instantiable by path.
    static void register_scene();

    HotbarPanel();
    ~HotbarPanel() override;

    // An empty slot, or one whose item is no longer held, was pressed.
    Signal<int> assign_slot_requested;
    // hotbar slot, item id, the lowest inventory slot holding the item.
    Signal<int, const String&, int> use_slot_requested;

    void update_hp(int current, int max);
    // A slot outside 0..SLOT_COUNT-1 is ignored.
    void set_slot(int hotbar_slot, const String& item_id);
    void refresh_inventory(const Array& inventory);

    const String& get_slot_item(int hotbar_slot) const;
    // The sum of "quantity" over the entries holding the item (an entry without it counts 0).
    int64_t held_quantity(const String& item_id) const;
    // The lowest inventory slot holding the item with a quantity above 0, or -1.
    int first_inventory_slot(const String& item_id) const;
    // What a press on the slot does: assign or use.
    void press_slot(int hotbar_slot);

    ProgressBar* get_hp_bar() const { return _hp_bar; }
    ProgressBar* get_ghost() const { return _ghost; }
    Label* get_hp_label() const { return _hp_label; }
    HotbarSlot* get_slot_button(int hotbar_slot) const;

private:
    void draw_slot(int hotbar_slot);

    ProgressBar* _hp_bar = nullptr;
    ProgressBar* _ghost = nullptr;
    Label* _hp_label = nullptr;
    std::array<HotbarSlot*, SLOT_COUNT> _buttons{};
    std::array<String, SLOT_COUNT> _slots;
    Array _inventory;
    std::shared_ptr<Tween> _ghost_tween;
};
