// A check box drawn as an on/off switch.
#pragma once

#include "platform/ui/check_box.h"

class CheckButton : public CheckBox {
public:
    explicit CheckButton(String name = "CheckButton", String text = "")
        : CheckBox(std::move(name), std::move(text)) {
        switch_style = true;
    }
};
