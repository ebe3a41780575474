// Lays out the talk window at the bottom of the screen and turns presses on it into one
// request for the next page.
#include "client/ui/dialogue_box.h"

#include "client/ui/interface_layout.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"

namespace {
constexpr double WIDTH = 520.0;
constexpr double HEIGHT = 170.0;
}  // namespace

DialogueBox::DialogueBox() : Control("DialogueBox") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;

    _frame = TalkFrame::build(this, WIDTH, HEIGHT);
    auto* box = _frame.box;
    auto* footer = box->add_child(std::make_unique<HBoxContainer>("Footer"));
    footer->mouse_filter = MouseFilter::IGNORE;
    _page = footer->add_child(std::make_unique<Label>("PageLabel"));
    _page->size_flags_horizontal = SIZE_EXPAND_FILL;
    _page->vertical_alignment = Label::VAlign::CENTER;
    _continue = footer->add_child(std::make_unique<Button>("ContinueButton", "Continue"));
    _continue->set_custom_minimum_size(Vector2(110.0, 30.0));
    _page->mouse_filter = MouseFilter::IGNORE;

    _continue->pressed.connect(this, [this] { dialogue_advanced.emit(); });
    // A press on the box itself (not its button) also turns the page, and ends there, so the
    // world beneath never sees it.
    _frame.panel->gui_input.connect(this, [this](const InputEvent& event) {
        if (event.type != InputEvent::Type::MOUSE_BUTTON || event.button != MouseButton::LEFT) return;
        _frame.panel->accept_event();
        if (event.pressed) dialogue_advanced.emit();
    });
}

void DialogueBox::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<DialogueBox>(); });
}

void DialogueBox::_enter_tree() {
    Control::_enter_tree();
    hide();
}

void DialogueBox::show_page(const String& speaker, const String& text, int page, int total) {
    _frame.speaker->set_text(speaker);
    _frame.text->set_text(text);
    // Wide arithmetic: the numbers come from the server and may be anything.
    const long long shown = static_cast<long long>(page) + 1;
    _page->set_text(std::to_string(shown) + " / " + std::to_string(total));
    _continue->set_text(shown >= total ? "Close" : "Continue");
    show();
}

void DialogueBox::hide_dialogue() {
    hide();
}
