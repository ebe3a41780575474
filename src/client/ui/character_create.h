// The character creation overlay: gender, skin and outfit pickers with a live preview of the
// villager look, the name field and Create / Cancel. Shown over the character select screen.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class LineEdit;
class VillagerSprite;

class CharacterCreate : public Control {
public:
    CharacterCreate();

    // name (trimmed), appearance id
    Signal<const String&, const String&> create_confirmed;
    Signal<> create_cancelled;

    // Back to the first look and an empty name, Create enabled, shown with the focus in the name field.
    void open();
    // Shows a refusal and lets the player try again.
    void show_error(const String& message);

    // The arrows: -1 or +1, wrapping round.
    void step_gender(int delta);
    void step_skin(int delta);
    void step_outfit(int delta);
    // The Create button.
    void confirm();

    // "<gender>/<skin>/<outfit>" of the current choice.
    String get_appearance_id() const;
    int get_gender_index() const { return _gender; }
    int get_skin_index() const { return _skin; }
    int get_outfit_index() const { return _outfit; }
    const String& get_status() const;

    VillagerSprite* get_preview() const { return _preview; }
    Label* get_gender_value() const { return _gender_value; }
    Label* get_skin_value() const { return _skin_value; }
    Label* get_outfit_value() const { return _outfit_value; }
    LineEdit* get_name_field() const { return _name; }
    Button* get_create_button() const { return _create; }
    Button* get_cancel_button() const { return _cancel; }
    Label* get_status_label() const { return _status; }

private:
    void refresh();

    int _gender = 0;
    int _skin = 0;
    int _outfit = 0;
    VillagerSprite* _preview = nullptr;
    Label* _gender_value = nullptr;
    Label* _skin_value = nullptr;
    Label* _outfit_value = nullptr;
    LineEdit* _name = nullptr;
    Button* _create = nullptr;
    Button* _cancel = nullptr;
    Label* _status = nullptr;
};
