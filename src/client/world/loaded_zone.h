// What loading one zone file gives: the detached node tree, its tile set, the tile sources'
// images still to be made into textures, tile animations, every object as the file wrote it,
// and the problems a zone author should hear about.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class TileSet;
class TileSetAtlasSource;

// One problem found while loading: where (a layer cell, an object) and what.
struct ZoneIssue {
    String where;
    String what;
};

// One atlas source of the zone's tile set, made from a Tiled tile set (or, for a tile set of
// separate images, from one of its tiles).
struct ZoneTileSource {
    int source_id = -1;
    String tileset_name;
    String tileset_file;  // the external tile set below the content root, "" when embedded
    String image;         // below the content root; "" when the file named none
    std::shared_ptr<TileSetAtlasSource> source;
};

struct ZoneTileAnimationFrame {
    Vector2i atlas_coords;
    int duration_ms = 100;
};

struct ZoneTileAnimation {
    int source_id = -1;
    Vector2i atlas_coords;
    std::vector<ZoneTileAnimationFrame> frames;
};

// An object of an object layer, whether or not its class is known.
struct ZoneObjectRecord {
    int id = 0;
    String name;
    String class_name;
    String layer;      // path of the layer that holds it ("Props" or "Town/Props")
    Vector2 position;  // zone-local: the node's position plus its containers' offsets
    Vector2 size;
    uint32_t gid = 0;       // tile objects only
    Dictionary properties;  // name -> {"type", "value"} as the file wrote them
    bool created = false;   // a node was made for it
};

struct LoadedZone {
    // Null when the file could not be used; `error` then says why.
    std::unique_ptr<Node2D> root;
    String error;
    String root_name;
    Vector2i size;       // in cells
    Vector2i tile_size;  // in pixels
    std::shared_ptr<TileSet> tile_set;
    std::vector<ZoneTileSource> sources;
    std::vector<ZoneTileAnimation> animations;
    std::vector<ZoneObjectRecord> objects;
    std::vector<ZoneIssue> issues;

    bool ok() const { return root != nullptr; }
};
