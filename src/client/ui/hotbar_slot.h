// One button of the consumable hotbar: a short item name over its count, or "+" when empty.
#pragma once

#include "platform/ui/button.h"

class HotbarSlot : public Button {
public:
    static constexpr double SIZE_PX = 52.0;

    explicit HotbarSlot(String name = "HotbarSlot");
};
