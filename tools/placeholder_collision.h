// The server's collision map of a placeholder zone, which debug builds of the client draw as
// the path debugger's heat map: water, walls and rock from the ground layer, and every trunk,
// rock and station tile.
#pragma once

#include <string>
#include <vector>

#include "platform/core/variant.h"

class PlaceholderCollision {
public:
    // `ground` holds the zone's ground-layer gids row by row, `width` to a row; `blocking` the
    // gids that stop a walker. `resources` and `stations` are the zone's data-file rows. The map
    // is a JSON array of rows of 0 (open) and 1 (solid).
    static std::string json(const std::vector<int>& ground, int width, const std::vector<int>& blocking,
                            const Array& resources, const Array& stations);
};
