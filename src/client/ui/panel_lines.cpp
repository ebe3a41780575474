// Hidden at once, so a list rebuilt in the same frame never shows the old lines beside the new.
#include "client/ui/panel_lines.h"

#include "platform/ui/control.h"

void PanelLines::drop(const Node* list) {
    for (Control* old : live<Control>(list)) {
        old->hide();
        old->queue_free();
    }
}
