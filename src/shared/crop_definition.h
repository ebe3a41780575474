// One crop a seed grows into: level, growing time, XP, yield and the stem of its images.
#pragma once

#include <array>
#include <string_view>

struct CropDefinition {
    std::string_view seed_id;  // empty for the row of an unknown seed
    std::string_view crop;
    std::string_view produce;
    int req_level = 1;
    int grow_minutes = 0;
    int plant_xp = 0;
    int harvest_xp = 0;
    std::array<int, 2> yield = {0, 0};  // [minimum, maximum] per harvest
    // Image stem in the crop art folder: stage s is "<art>_<s>.png".
    std::string_view art;

    bool empty() const { return seed_id.empty(); }
};
