// The one way the placeholder art picks its colours: by hue, saturation and value, so tables of
// stand-in pictures can step the hue (a golden-ratio step never repeats) and stay told apart.
#pragma once

#include "platform/core/color.h"

class PlaceholderColour {
public:
    // Hue from 0 to 1 (wrapping), saturation and value from 0 to 1; opaque.
    static Color hsv(double h, double s, double v);
};
