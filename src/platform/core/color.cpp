// Colour text forms used by markup and data files.
#include "platform/core/color.h"

#include <charconv>

// Converts colours to and from hex text, two digits a channel in the order red, green, blue,
// alpha.
Color Color::from_html(std::string_view text, Color fallback) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return fallback;
    // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" becomes 255, 128, 0,
    // 255.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        unsigned value = 0;
        const char* begin = text.data() + i * 2;
        auto [ptr, ec] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops at the first non-digit, so "1g" reads as 1 with ptr one short of the
        // end.
        if (ec != std::errc() || ptr != begin + 2) return fallback;
        parts[i] = static_cast<uint8_t>(value);
    }
    return from_rgba8(parts[0], parts[1], parts[2], parts[3]);
}

std::string Color::to_html(bool alpha) const {
    static const char* hex = "0123456789abcdef";
    std::string out = "#";
    const uint8_t parts[4] = {r8(), g8(), b8(), a8()};
    for (int i = 0; i < (alpha ? 4 : 3); ++i) {
        out += hex[parts[i] >> 4];
        out += hex[parts[i] & 15];
    }
    return out;
}
