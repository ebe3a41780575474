// The built-in dialogues and their window: choices become buttons, and a press hides the
// window before it says what was chosen.
#include "client/ui/npc_dialogue_panel.h"

#include <array>

#include "client/ui/interface_layout.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"

namespace {

// The labels are views of string literals, and the table below holds only a span over this array,
// so it must be declared before the table and live as long as the program does.
constexpr std::array<NpcChoice, 2> MICHAEL_CHOICES = {{
    {.label = "Yes, please.", .action = "open_shop", .param = "fishing_shop"},
    {.label = "No thanks.", .action = "close"},
}};

constexpr std::array<NpcDialogue, 1> TABLE = {{
    {.npc_id = "michael",
     .speaker = "Michael",
     .text = "Fancy a look at my fishing supplies? Rods, nets and bait, all fresh off the dock.",
     .choices = MICHAEL_CHOICES},
}};

constexpr double WIDTH = 480.0;
constexpr double HEIGHT = 180.0;

}  // namespace

// A span over the static table, so the pointers that find() hands out stay good for the whole run.
const std::span<const NpcDialogue> NpcDialoguePanel::NPC_DIALOGUES = TABLE;

NpcDialoguePanel::NpcDialoguePanel() : Control("NpcDialoguePanel") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;

    _frame = TalkFrame::build(this, WIDTH, HEIGHT);
    auto* box = _frame.box;
    box->separation = 8;
    _choices = box->add_child(std::make_unique<HBoxContainer>("ChoicesRow"));
    _choices->separation = 10;
    _choices->mouse_filter = MouseFilter::IGNORE;
    _close = _frame.panel->add_child(std::make_unique<Button>("CloseButton", "X"));
    _close->set_anchors_preset(Preset::TOP_RIGHT);
    // Measured from the panel's top right corner: from 30 to 4 pixels in from the right and from 4
    // to 30 down, a square of 26 by 26.
    _close->set_offsets(-30.0, 4.0, -4.0, 30.0);
    // This way out emits only closed. The answer whose action is "close" goes through choice_made
    // instead, so a listener that must know of every ending needs both signals.
    _close->pressed.connect(this, [this] {
        hide_dialogue();
        closed.emit();
    });
}

void NpcDialoguePanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<NpcDialoguePanel>(); });
}

void NpcDialoguePanel::_enter_tree() {
    Control::_enter_tree();
    hide();
}

// A plain walk through the table in which the first match wins, so a second dialogue with the same
// npc_id would never be reached. An unknown id gives nullptr, which has_dialogue and show_dialogue
// both test for.
const NpcDialogue* NpcDialoguePanel::find(std::string_view npc_id) {
    for (const NpcDialogue& dialogue : NPC_DIALOGUES) {
        if (dialogue.npc_id == npc_id) return &dialogue;
    }
    return nullptr;
}

bool NpcDialoguePanel::has_dialogue(std::string_view npc_id) const {
    return find(npc_id) != nullptr;
}

std::vector<Button*> NpcDialoguePanel::get_choice_buttons() const {
    std::vector<Button*> buttons;
    for (const auto& child : _choices->get_children()) {
        auto* button = dynamic_cast<Button*>(child.get());
        // Right after show_dialogue the row still holds the old buttons beside the new ones; this
        // test leaves the old ones out.
        if (button && !button->is_queued_for_deletion()) buttons.push_back(button);
    }
    return buttons;
}

void NpcDialoguePanel::show_dialogue(std::string_view npc_id) {
    const NpcDialogue* dialogue = find(npc_id);
    // Tested before anything is changed, so the speaker, the text and the buttons always belong to
    // the same dialogue.
    if (!dialogue) {
        log_warning("NpcDialoguePanel", "No dialogue data for npc_id '" + String(npc_id) + "'");
        return;
    }
    _frame.speaker->set_text(String(dialogue->speaker));
    _frame.text->set_text(String(dialogue->text));
    // The old buttons go at the end of the frame: one of them may be the one being pressed.
    for (Button* old : get_choice_buttons()) {
        // Freeing waits, so hiding is what keeps the old answers from showing next to the new
        // ones.
        old->hide();
        old->queue_free();
    }
    for (const NpcChoice& choice : dialogue->choices) {
        auto* button = _choices->add_child(std::make_unique<Button>("Choice", String(choice.label)));
        button->set_custom_minimum_size(Vector2(CHOICE_MIN_WIDTH, CHOICE_MIN_HEIGHT));
        // The handler keeps its own strings, in the type that choice_made passes on.
        const String action(choice.action);
        const String param(choice.param);
        // Hiding comes before the signal so that a listener may answer with show_dialogue: in the
        // other order the dialogue it had just opened would be hidden again.
        button->pressed.connect(this, [this, action, param] {
            hide_dialogue();
            choice_made.emit(action, param);
        });
    }
    show();
}

void NpcDialoguePanel::hide_dialogue() {
    hide();
}
