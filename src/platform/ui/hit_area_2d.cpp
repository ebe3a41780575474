// Consuming an event from a hit area's slot.
#include "platform/ui/hit_area_2d.h"

#include "platform/ui/gui.h"

void HitArea2D::accept_event() {
    if (Gui* gui = Gui::for_tree(get_tree())) gui->accept_event();
}
