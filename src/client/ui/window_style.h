// The look the item windows share: the theme's panel made opaque, which reads better over
// the world and fills far faster in the software renderer than a translucent one.
#pragma once

#include "platform/ui/style_box.h"

class WindowStyle {
public:
    static StyleBox opaque_panel();
};
