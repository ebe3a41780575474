// Children side by side, left to right.
#pragma once

#include "platform/ui/box_container.h"

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(String name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};
