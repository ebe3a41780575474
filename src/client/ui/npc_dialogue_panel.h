// The window of the built-in NPC dialogues with choices: a speaker, a text and one button per
// answer. Today it holds the fishing shopkeeper's offer of his shop.
#pragma once

#include <span>
#include <string_view>

#include "client/ui/npc_dialogue.h"
#include "client/ui/talk_frame.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class HBoxContainer;
class Label;
class Panel;

class NpcDialoguePanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/NpcDialoguePanel";
    static constexpr double CHOICE_MIN_WIDTH = 120.0;
    static constexpr double CHOICE_MIN_HEIGHT = 30.0;

    static const std::span<const NpcDialogue> NPC_DIALOGUES;

    NpcDialoguePanel();
    static void register_scene();

    bool has_dialogue(std::string_view npc_id) const;
    // An id without a dialogue logs a warning and leaves the panel as it was.
    void show_dialogue(std::string_view npc_id);
    void hide_dialogue();

    // A choice was pressed (the panel hides first): "open_shop" with the shop id, or "close".
    Signal<const String&, const String&> choice_made;
    // The Close button was pressed (the panel hides first).
    Signal<> closed;

    Label* get_speaker_label() const { return _frame.speaker; }
    Label* get_text_label() const { return _frame.text; }
    HBoxContainer* get_choices_row() const { return _choices; }
    Button* get_close_button() const { return _close; }
    // The choice buttons now shown, in order.
    std::vector<Button*> get_choice_buttons() const;

protected:
    void _enter_tree() override;

private:
    static const NpcDialogue* find(std::string_view npc_id);

    TalkFrame _frame;
    HBoxContainer* _choices = nullptr;
    Button* _close = nullptr;
};
