// A rectangle of one colour (backgrounds, fades, flashes).
#pragma once

#include "platform/ui/control.h"

class ColorRect : public Control {
public:
    explicit ColorRect(String name = "ColorRect", Color c = Color(1, 1, 1, 1))
        : Control(std::move(name)), color(c) {}
    Color color;
    void _draw(Canvas& canvas) override;
};
