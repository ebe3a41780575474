// Mixed into a canvas item that draws: the renderer calls `_draw` every frame, with the canvas
// already set to the item's global transform and inherited modulate. Controls use it too.
#pragma once

class Canvas;

class CanvasDrawable {
public:
    virtual ~CanvasDrawable() = default;
    virtual void _draw(Canvas& canvas) = 0;
    // Drawn after the light pass, untouched by lights and the world tint (glows, markers).
    bool unshaded = false;
};
