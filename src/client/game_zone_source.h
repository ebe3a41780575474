// The game's zone scenes: zone files below the content root, read with the game's classes.
#pragma once

#include "client/world/zone_renderer.h"

class GameZoneSource : public ZoneSource {
public:
    // Any thread: parses "<scene>.tmj" and gives its tile sources their textures.
    std::unique_ptr<Node2D> load(std::string_view scene_path) override;
};
