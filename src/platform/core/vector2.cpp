// Text form of a real vector for log lines.
#include "platform/core/vector2.h"

#include <cstdio>

std::string Vector2::to_string() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", x, y);
    return buf;
}
