// One recorded draw call, in screen pixels, as the canvas issued it: what headless tests read.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/rect2.h"

class Texture;

struct DrawCommand {
    enum class Kind { RECT, TEXTURE, LINE, POLYLINE, CIRCLE, TEXT, LIGHT, LIGHT_BASE, CLIP };
    Kind kind = Kind::RECT;
    const void* item = nullptr;        // the canvas item being drawn, if any
    const Texture* texture = nullptr;  // TEXTURE, LIGHT
    Rect2 rect;                        // screen-space bounds
    Rect2 source;                      // TEXTURE: the texture region
    Color color;                       // the final colour or modulate, tint and light included
    std::string text;                  // TEXT
    int canvas_layer = 0;              // 0 for the world
    bool flip_h = false;
    bool flip_v = false;
};
