// Mixed into a canvas item that draws: the renderer calls `_draw` every frame, with the canvas
// already set to the item's global transform and inherited modulate. Controls use it too.
#pragma once

#include "platform/core/rect2.h"

class Canvas;

class CanvasDrawable {
public:
    virtual ~CanvasDrawable() = default;
    virtual void _draw(Canvas& canvas) = 0;
    // Items that show only part of their children (scroll areas) return true and the local
    // rectangle the children's drawing is clipped to.
    virtual bool _get_children_clip(Rect2& /*local_rect*/) const { return false; }
    // Drawn after the light pass, untouched by lights and the world tint (glows, markers).
    bool unshaded = false;
};
