// One of the three character slots: a filled view (name, combat level, Play) or an empty view
// (Create). The slot's status text is kept for the shell but shown by neither view.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/panel_container.h"

class Button;
class Control;
class Label;

class CharSlot : public PanelContainer {
public:
    explicit CharSlot(String name = "CharSlot");

    Signal<int> play_selected;
    Signal<> create_requested;

    void setup_with_character(int char_id, const String& char_name, int combat_level);
    void show_error(const String& message);

    bool is_filled() const { return _filled; }
    int get_character_id() const { return _char_id; }
    const String& get_status_text() const { return _status_text; }
    Control* get_filled_view() const { return _filled_view; }
    Control* get_empty_view() const { return _empty_view; }
    Label* get_name_label() const { return _name; }
    Label* get_level_label() const { return _level; }
    Button* get_play_button() const { return _play; }
    Button* get_create_button() const { return _create; }

private:
    Control* _filled_view = nullptr;
    Control* _empty_view = nullptr;
    Label* _name = nullptr;
    Label* _level = nullptr;
    Button* _play = nullptr;
    Button* _create = nullptr;
    bool _filled = false;
    int _char_id = 0;
    String _status_text;
};
