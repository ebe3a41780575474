// Separators take no input.
#include "platform/ui/separator.h"

Separator::Separator(bool vertical, String name) : Control(std::move(name)), _vertical(vertical) {
    mouse_filter = MouseFilter::IGNORE;
}

Vector2 Separator::_get_minimum_size() const {
    const double t = thickness + 4.0;
    return _vertical ? Vector2(t, 0.0) : Vector2(0.0, t);
}
