// Every kind of button (plain, check box, texture, link, option list) shares BaseButton's press.
#include "client/button_haptics.h"

#include "platform/ui/base_button.h"

Haptics::ButtonProbe ButtonHaptics::probe() {
    return [](Node* node) -> Signal<>* {
        auto* button = dynamic_cast<BaseButton*>(node);
        return button ? &button->pressed : nullptr;
    };
}

void ButtonHaptics::install() {
    if (Haptics* haptics = Haptics::get()) haptics->set_button_probe(probe());
}
