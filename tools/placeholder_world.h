// A small world drawn from nothing: generated tile set, prop and Will icon images, all ten
// zones at their grid cells, the resource, station, farm-patch and server collision files that go
// with them, and every sound and music track, so the client can be tried without the game's art.
#pragma once

#include <string>

class PlaceholderWorld {
public:
    // Writes the world below `dir` (made if missing); false with a message on stderr on failure.
    static bool write(const std::string& dir);
};
