// Reads a zone file (a Tiled JSON map with embedded or external tile sets) into a detached node
// tree. Pure data work, so any worker may load a zone; textures are made afterwards on the
// render thread (`make_textures`).
#pragma once

#include <string_view>

#include "client/world/loaded_zone.h"

class ZoneObjectClasses;

class ZoneFileLoader {
public:
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

    struct Options {
        // Cell size every map must have; 0 takes the map's own.
        int tile_size = 32;
        // Largest map, in cells.
        Vector2i max_size{160, 128};
    };

    // `path` is below the content root ("client/world/zones/TownZone.tmj").
    static LoadedZone load(std::string_view path, const ZoneObjectClasses& classes, const Options& options);
    static LoadedZone load(std::string_view path, const ZoneObjectClasses& classes) {
        return load(path, classes, Options());
    }
    // The same from text already read; `path` places relative tile set and image paths.
    static LoadedZone parse(std::string_view text, std::string_view path, const ZoneObjectClasses& classes,
                            const Options& options);

    // Render thread only: gives every tile source the texture of its image.
    static void make_textures(LoadedZone& zone);

    // "a/b/../c.png" from the folder of `from` (a path below the content root) and a relative
    // path; "" when the result would leave the content root or `rel` is absolute.
    static String join_relative(std::string_view from, std::string_view rel);
};
