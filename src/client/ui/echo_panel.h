// The echo window: the two equipped echo slots, the echoes unlocked so far and those still to
// come, and the requests to put an echo into a slot. The server owns the echo state; the
// window shows what it was last told.
#pragma once

#include <array>
#include <vector>

#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/ui/control.h"
#include "shared/echo_state.h"

class Panel;
class VBoxContainer;

class EchoPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/EchoPanel";

    static void register_scene();

    EchoPanel();
    ~EchoPanel() override;

    // The player asked for this echo in this equipped slot (0 or 1).
    Signal<int, const String&> echo_equip_confirmed;

    void toggle();
    bool is_open() const;
    void close();
    // The unlocked list changes only for a list, the slots only for a list of exactly two; the
    // available count always takes the payload's (1 when it has none).
    void apply_echo_state(const Dictionary& payload);
    void on_echo_unlocked(const String& echo_id);
    // Slots other than 0 and 1 are ignored.
    void on_echo_equipped(int slot_index, const String& echo_id);

    // Slot i asks for the unlocked echo after the one it holds, wrapping; nothing without one.
    void swap(int slot_index);
    // Into the first empty open slot, else in place of slot 1's echo.
    void equip(const String& echo_id);

    const std::vector<String>& get_unlocked() const { return _unlocked; }
    const std::array<String, EchoState::EQUIPPED_SLOTS>& get_equipped() const { return _equipped; }
    int get_slots_available() const { return _slots_available; }
    Panel* get_panel() const { return _panel; }
    VBoxContainer* get_content() const { return _content; }
    // The lines of the list now shown (old ones leave at the end of the frame).
    std::vector<Control*> get_lines() const;

private:
    void rebuild();
    void rebuild_if_open();
    void add_header(const String& text);
    void add_grey_line(const String& text);
    void add_separator();
    void add_row(const String& text, const String& button, std::function<void()> action);

    Panel* _panel = nullptr;
    VBoxContainer* _content = nullptr;
    std::vector<String> _unlocked;
    std::array<String, EchoState::EQUIPPED_SLOTS> _equipped{"", ""};
    int _slots_available = 1;
};
