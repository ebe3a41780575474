// Slots start empty; once filled they stay filled for the screen's life.
#include "client/ui/char_slot.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/vbox_container.h"

// Builds the filled and the empty view up front and shows one at a time, beginning with the empty
// one. setup_with_character stores the id, writes the labels and swaps the views; a second call
// replaces the character shown. The two buttons only emit signals, so starting play or creating a
// character is up to whoever listens.
CharSlot::CharSlot(String name) : PanelContainer(std::move(name)) {
    set_custom_minimum_size(Vector2(200.0, 150.0));
    auto* margin = add_child(std::make_unique<MarginContainer>("Margin"));
    margin->set_margins(8.0);
    auto* box = margin->add_child(std::make_unique<VBoxContainer>("VBox"));

    auto* filled = box->add_child(std::make_unique<VBoxContainer>("FilledView"));
    filled->separation = 6;
    _name = filled->add_child(std::make_unique<Label>("CharName"));
    _name->set_font_size(20);
    _name->horizontal_alignment = Label::HAlign::CENTER;
    _level = filled->add_child(std::make_unique<Label>("CharLevel"));
    _level->horizontal_alignment = Label::HAlign::CENTER;
    _play = filled->add_child(std::make_unique<Button>("PlayButton", "Play"));
    filled->hide();
    _filled_view = filled;

    auto* empty = box->add_child(std::make_unique<VBoxContainer>("EmptyView"));
    empty->separation = 6;
    auto* hint = empty->add_child(std::make_unique<Label>("EmptyLabel", "Empty slot"));
    hint->horizontal_alignment = Label::HAlign::CENTER;
    _create = empty->add_child(std::make_unique<Button>("CreateButton", "Create"));
    _empty_view = empty;

    // The id is read when the button is pressed, not when it is connected, so this one connection
    // serves whichever character is set later. Until then the id is 0, and Play sits in the hidden
    // view.
    _play->pressed.connect(this, [this] { play_selected.emit(_char_id); });
    _create->pressed.connect(this, [this] { create_requested.emit(); });
}

void CharSlot::setup_with_character(int char_id, const String& char_name, int combat_level) {
    _char_id = char_id;
    _filled = true;
    _name->set_text(char_name);
    _level->set_text(str_format("Combat level %d", combat_level));
    _empty_view->hide();
    _filled_view->show();
}

void CharSlot::show_error(const String& message) {
    _status_text = message;
}
