// Stand-in art for the figures of the placeholder world: the villager strips of every look,
// a sheet and scene file for every enemy scene, Sable, the energy axe and the effect sprites,
// each frame told apart by its stem, facing and frame number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/image.h"

class PlaceholderSceneArt {
public:
    static constexpr int ENEMY_FRAME = 40;
    static constexpr int VILLAGER_FRAME = 48;

    struct Contents {
        // Images by their path below the content root.
        std::vector<std::pair<std::string, Image>> images;
        // Scene files ("<scene path>.json") by path, as JSON text.
        std::vector<std::pair<std::string, std::string>> files;
    };
    static Contents contents();
};
