// Lookups in the activity tables and the facing rule.
#include "shared/activity.h"

#include <algorithm>

namespace {

// Searches small constant tables row by row and turns tile offsets into facing indices, with a
// fallback for whatever has no match.
template <typename Rows>
std::string_view find_name(const Rows& rows, int activity) {
    for (const auto& row : rows)
        if (row.activity == activity) return row.name;
    return {};
}

constexpr int sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

int Activity::station_activity(std::string_view station_type) {
    for (const auto& row : STATION)
        if (row.station_type == station_type) return row.activity;
    return NONE;
}

std::string_view Activity::tool_item(int activity) {
    return find_name(TOOL, activity);
}

std::string_view Activity::target_fx(int activity) {
    return find_name(TARGET_FX, activity);
}

int Activity::facing(Vector2i from, Vector2i to) {
    // Distance drops out: an offset of (-3, 7) becomes (-1, 1), index 3. Equal tiles give (0, 0),
    // which DIRS lacks, hence the fallback below.
    const Vector2i step{sign(to.x - from.x), sign(to.y - from.y)};
    for (size_t i = 0; i < DIRS.size(); ++i)
        if (DIRS[i] == step) return static_cast<int>(i);
    return 2;
}

Vector2 Activity::dir_vector(int facing_index) {
    const int i = std::clamp(facing_index, 0, 7);
    // Normalizing makes diagonals as long as straight steps: (1, 1) becomes about (0.71, 0.71).
    return Vector2(DIRS[static_cast<size_t>(i)]).normalized();
}
