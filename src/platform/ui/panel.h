// A plain background; children keep their own anchors. Presses on it stop here, so a click on
// a window never falls through to the world.
#pragma once

#include <optional>

#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

class Panel : public Control {
public:
    explicit Panel(String name = "Panel") : Control(std::move(name)) {}

    std::optional<StyleBox> style_override;
    const StyleBox& get_style() const;
    void _draw(Canvas& canvas) override;
};
