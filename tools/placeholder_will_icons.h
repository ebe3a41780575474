// Stand-in icons for every spell, buff and echo, so the Will bar and picker of the placeholder
// world tell their entries apart without the game's art.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/image.h"

class PlaceholderWillIcons {
public:
    static constexpr int SIZE = 48;

    // One image per table id, at the path the client looks it up by.
    static std::vector<std::pair<std::string, Image>> images();
};
