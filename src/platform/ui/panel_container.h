// A panel background around its children, who fill it less the style's margins. Presses on
// the background stop here.
#pragma once

#include <optional>

#include "platform/ui/container.h"
#include "platform/ui/style_box.h"

class PanelContainer : public Container {
public:
    explicit PanelContainer(String name = "PanelContainer");

    // Replaces the theme's panel style for this control.
    std::optional<StyleBox> style_override;
    const StyleBox& get_style() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;
};
