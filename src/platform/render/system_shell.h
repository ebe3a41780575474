// The window system's services the interface layer asks for (text input, opening addresses),
// so that SDL stays inside the render platform.
#pragma once

#include "platform/core/rect2.h"
#include "platform/core/variant.h"

class SystemShell {
public:
    // Text events (and, on phones, the on-screen keyboard) for a field at `area` in window
    // pixels. Without a video subsystem these do nothing.
    static void start_text_input(Rect2 area);
    static void stop_text_input();
    // Hands an address to the system's URL handler; false with the system's reason when it refuses.
    static bool open_url(const String& address, String& error);
};
