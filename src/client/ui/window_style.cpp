// Derived from the theme so a change of theme colours reaches the item windows too.
#include "client/ui/window_style.h"

#include "platform/ui/theme.h"

StyleBox WindowStyle::opaque_panel() {
    StyleBox style = Theme::get().panel;
    style.bg.a = 1.0f;
    return style;
}
