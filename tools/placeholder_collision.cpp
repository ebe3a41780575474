// A tree's crown stands over open ground, so only its trunk (the row's own tile) is solid; a
// station is solid on its footprint, or on its tile without one; the arrival tile is where new
// characters stand, never solid.
#include "placeholder_collision.h"

#include <algorithm>

namespace {

void mark(std::vector<char>& solid, int width, const Variant& x, const Variant& y) {
    const int64_t tx = x.as_int(-1), ty = y.as_int(-1);
    const int64_t height = static_cast<int64_t>(solid.size()) / width;
    if (tx >= 0 && ty >= 0 && tx < width && ty < height) solid[static_cast<size_t>(ty * width + tx)] = 1;
}

void mark_row(std::vector<char>& solid, int width, const Dictionary& row) {
    const Array& footprint = row.get_array("footprint");
    if (footprint.empty()) {
        mark(solid, width, row.get("x"), row.get("y"));
        return;
    }
    for (const Variant& cell : footprint)
        if (cell.is_array() && cell.as_array().size() == 2)
            mark(solid, width, cell.as_array()[0], cell.as_array()[1]);
}

}  // namespace

std::string PlaceholderCollision::json(const std::vector<int>& ground, int width,
                                       const std::vector<int>& blocking, const Array& resources,
                                       const Array& stations) {
    if (width <= 0) return "[]";
    std::vector<char> solid(ground.size(), 0);
    for (size_t i = 0; i < ground.size(); ++i)
        solid[i] = std::find(blocking.begin(), blocking.end(), ground[i]) != blocking.end();
    for (const Variant& row : resources)
        if (row.is_dict()) mark(solid, width, row.as_dict().get("x"), row.as_dict().get("y"));
    for (const Variant& row : stations)
        if (row.is_dict() && row.as_dict().get_string("type", "") != "arrival")
            mark_row(solid, width, row.as_dict());
    std::string out = "[";
    for (size_t y = 0; y * width < solid.size(); ++y) {
        out += y ? ",\n[" : "\n[";
        for (int x = 0; x < width; ++x) {
            if (x) out += ',';
            out += solid[y * width + static_cast<size_t>(x)] ? '1' : '0';
        }
        out += ']';
    }
    out += "\n]\n";
    return out;
}
