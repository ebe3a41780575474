// The window in which NPC talk from the server shows one page at a time: speaker, text, the
// page count and one button that asks for the next page ("Continue", or "Close" on the last).
#pragma once

#include "client/ui/talk_frame.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class Panel;

class DialogueBox : public Control {
public:
    static constexpr const char* SCENE = "client/ui/DialogueBox";

    DialogueBox();
    static void register_scene();

    // `page` counts from 0. The texts are shown as they are, never as markup.
    void show_page(const String& speaker, const String& text, int page, int total);
    void hide_dialogue();

    // The button, or a left press anywhere on the box: the server answers with the next page or
    // ends the talk.
    Signal<> dialogue_advanced;

    Panel* get_panel() const { return _frame.panel; }
    Label* get_speaker_label() const { return _frame.speaker; }
    Label* get_text_label() const { return _frame.text; }
    Label* get_page_label() const { return _page; }
    Button* get_continue_button() const { return _continue; }

protected:
    void _enter_tree() override;

private:
    TalkFrame _frame;
    Label* _page = nullptr;
    Button* _continue = nullptr;
};
