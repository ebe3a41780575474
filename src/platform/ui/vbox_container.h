// Children stacked top to bottom.
#pragma once

#include "platform/ui/box_container.h"

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(String name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};
