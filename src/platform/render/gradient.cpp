// Sampling a colour ramp.
#include "platform/render/gradient.h"

#include <algorithm>

// Keeps colour stops in offset order, which sample relies on to find the first stop at or past an
// offset and blend from its neighbour.
Gradient::Gradient(std::initializer_list<Stop> stops) {
    set_stops(std::vector<Stop>(stops));
}

void Gradient::set_stops(std::vector<Stop> stops) {
    // Stable, so two stops sharing an offset keep their given order and form a hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
    _stops = std::move(stops);
}

Color Gradient::sample(double offset) const {
    if (_stops.empty()) return Color(1, 1, 1, 1);
    if (offset <= _stops.front().offset) return _stops.front().color;
    for (size_t i = 1; i < _stops.size(); ++i) {
        const Stop& b = _stops[i];
        if (offset > b.offset) continue;
        const Stop& a = _stops[i - 1];
        const double span = b.offset - a.offset;
        // Between stops at 0.2 and 0.6, offset 0.3 blends a quarter of the way.
        return span <= 0.0 ? b.color : a.color.lerp(b.color, static_cast<float>((offset - a.offset) / span));
    }
    return _stops.back().color;
}
