// The look and layout pieces the item windows share: the theme's panel made opaque (it reads
// better over the world and fills far faster in the software renderer) and their scrolled lists.
#pragma once

#include "platform/core/vector2.h"
#include "platform/ui/style_box.h"

class Control;
class Panel;
class VBoxContainer;

class WindowStyle {
public:
    struct CentredWindow {
        Panel* panel;
        VBoxContainer* box;
    };
    static StyleBox opaque_panel();
    // A scroll area of at least `min_size` under `parent` holding a list of rows 2 px apart;
    // returns the list.
    static VBoxContainer* scrolled_list(Control* parent, const char* scroll_name, const char* list_name,
                                        Vector2 min_size);
    // Makes `root` a click-through layer over its parent holding one opaque Panel of `size` in
    // the middle, with a VBox inside it `margin` (x, y) from each edge.
    static CentredWindow centred_window(Control* root, Vector2 size, Vector2 margin, int separation);
};
