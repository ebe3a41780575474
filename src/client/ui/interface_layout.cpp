// The room is the screen less the furniture's margins, anchored so it follows the window.
#include "client/ui/interface_layout.h"

#include "platform/ui/control.h"

void InterfaceLayout::fill_room(Control* root) {
    root->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
    root->set_offsets(CHAT_COLUMN, TOP_MARGIN, -RIGHT_COLUMN, -BAR_LINE);
}
