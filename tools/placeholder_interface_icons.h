// Stand-in pictures for every image the interface loads at a fixed name: the login screen's
// panorama, the HUD's walk, run and auto-retaliate icons, the click markers' sheets and an icon for every
// catalogue item (shown in the pack, the shops, the crafting windows and on the ground), so a placeholder
// world shows no missing-picture checker.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/image.h"

class PlaceholderInterfaceIcons {
public:
    static constexpr int HUD_SIZE = 24;
    static constexpr int ITEM_SIZE = 32;
    static constexpr int MARKER_SIZE = 16;
    static constexpr int MARKER_FRAMES = 4;
    static constexpr int PANORAMA_WIDTH = 1600;
    static constexpr int PANORAMA_HEIGHT = 600;

    // One image per path the client looks it up by.
    static std::vector<std::pair<std::string, Image>> images();
};
