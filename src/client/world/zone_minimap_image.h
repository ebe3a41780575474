// Turns a loaded zone into its minimap picture: the ground layer, then the overlay layer, each
// tile shrunk to a small block, the picture's top-left being the zone's first tile.
#pragma once

#include "client/world/loaded_zone.h"
#include "platform/render/image.h"

class ZoneMinimapImage {
public:
    static constexpr int PX_PER_TILE = 4;

    // An empty image for a zone that did not load. Tile images are read below the content root;
    // a missing one leaves its tiles clear.
    static Image render(const LoadedZone& zone, int px_per_tile = PX_PER_TILE);
};
