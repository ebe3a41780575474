// The six sectors of the hue circle, each a blend of two of the primaries.
#include "placeholder_colour.h"

#include <cmath>

Color PlaceholderColour::hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const auto p = static_cast<float>(v * (1 - s)), q = static_cast<float>(v * (1 - s * f)),
               t = static_cast<float>(v * (1 - s * (1 - f))), w = static_cast<float>(v);
    switch (i % 6) {
        case 0:
            return Color(w, t, p);
        case 1:
            return Color(q, w, p);
        case 2:
            return Color(p, w, t);
        case 3:
            return Color(p, q, w);
        case 4:
            return Color(t, p, w);
        default:
            return Color(w, p, q);
    }
}
