// The slot's look; what it shows is the hotbar's to decide.
#include "client/ui/hotbar_slot.h"

HotbarSlot::HotbarSlot(String name) : Button(std::move(name), "+") {
    set_custom_minimum_size(Vector2(SIZE_PX, SIZE_PX));
    set_font_size(12);
    focus_mode = FocusMode::NONE;
}
