// The black rectangle of the screen fades: it fills the whole viewport, its opacity being
// its modulate's alpha.
#pragma once

#include "platform/core/canvas_item.h"
#include "platform/core/color.h"
#include "platform/render/canvas_drawable.h"

class FadeOverlay : public CanvasItem, public CanvasDrawable {
public:
    explicit FadeOverlay(String name = "Overlay") : CanvasItem(std::move(name)) {}

    Color color{0.0f, 0.0f, 0.0f, 1.0f};

    void _draw(Canvas& canvas) override;
};
