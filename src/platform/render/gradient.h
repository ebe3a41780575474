// A colour ramp: colours at offsets from 0 to 1, sampled linearly between them (lines fade
// along their length with one).
#pragma once

#include <vector>

#include "platform/core/color.h"

class Gradient {
public:
    struct Stop {
        double offset = 0.0;
        Color color;
    };

    Gradient() = default;
    // Stops are kept sorted by offset.
    Gradient(std::initializer_list<Stop> stops);

    void set_stops(std::vector<Stop> stops);
    const std::vector<Stop>& get_stops() const { return _stops; }
    // Before the first stop the first colour, after the last the last; white without stops.
    Color sample(double offset) const;

private:
    std::vector<Stop> _stops;
};
