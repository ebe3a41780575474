// The note window: a title and a scrolling body, for the text of a readable item or a sign.
// The cancel key closes it while it is open and goes no further.
#pragma once

#include "platform/ui/control.h"

class Button;
class Label;
class Panel;
class ScrollContainer;

class NoteReader : public Control {
public:
    static constexpr const char* SCENE = "client/ui/NoteReader";

    NoteReader();
    static void register_scene();

    // Shown as plain text, from the top.
    void show_note(const String& title, const String& text);
    void close();
    bool is_open() const { return is_visible(); }

    Panel* get_panel() const { return _panel; }
    Label* get_title_label() const { return _title; }
    ScrollContainer* get_scroll() const { return _scroll; }
    Label* get_body_label() const { return _body; }
    Button* get_close_button() const { return _close; }

protected:
    void _enter_tree() override;
    void _input(const InputEvent& event) override;

private:
    Panel* _panel = nullptr;
    Label* _title = nullptr;
    ScrollContainer* _scroll = nullptr;
    Label* _body = nullptr;
    Button* _close = nullptr;
};
