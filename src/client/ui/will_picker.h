// The window that lists the spells and buffs the Will level allows and the echoes unlocked,
// and hands the chosen one back for a Will slot.
#pragma once

#include <array>
#include <vector>

#include "client/ui/will_hotbar_panel.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class Panel;
class ScrollContainer;
class VBoxContainer;

class WillPicker : public Control {
public:
    static constexpr const char* SCENE = "client/ui/WillPicker";
    static constexpr double ENTRY_PX = 60.0;
    static constexpr size_t ENTRY_CHARS = 7;

    static void register_scene();

    WillPicker();
    ~WillPicker() override;

    // hotbar slot, type ("spell", "buff" or "echo"), id.
    Signal<int, const String&, const String&> item_selected;

    void open(int hotbar_slot, int will_level, const std::vector<String>& echoes_unlocked = {});
    // Where to put one spell: a button per Will slot.
    void open_for_spell(const String& spell_id, int will_level,
                        const std::array<WillHotbarPanel::WillSlot, WillHotbarPanel::SLOT_COUNT>& slots);

    Label* get_title() const { return _title; }
    VBoxContainer* get_list() const { return _list; }
    Button* get_close_button() const { return _close; }
    // The list's entries still standing (old ones leave at the end of the frame).
    std::vector<Control*> get_entries() const;

protected:
    void _enter_tree() override;

private:
    void add_header(const String& text);
    Control* add_grid();
    void add_grey_line(const String& text);
    void add_entry(Control* grid, const String& type, const String& id, const String& name,
                   const String& tooltip);
    void choose(int hotbar_slot, const String& type, const String& id);

    Panel* _panel = nullptr;
    Label* _title = nullptr;
    ScrollContainer* _scroll = nullptr;
    VBoxContainer* _list = nullptr;
    Button* _close = nullptr;
    int _hotbar_slot = 0;
    int _will_level = 0;
    std::vector<String> _echoes_unlocked;
    String _pending_spell;
    std::array<WillHotbarPanel::WillSlot, WillHotbarPanel::SLOT_COUNT> _slots{};
};
