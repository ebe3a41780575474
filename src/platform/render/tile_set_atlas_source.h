// One atlas image of a tile set: tiles by atlas cell, each with alternatives (0 is the tile
// itself; others mirror or transpose it) holding their own `TileData`.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/rect2.h"
#include "platform/render/texture.h"
#include "platform/render/tile_data.h"

class TileSet;

class TileSetAtlasSource {
public:
    std::shared_ptr<Texture> texture;
    // Cell size in the atlas image; (0, 0) uses the tile set's tile size.
    Vector2i texture_region_size;
    Vector2i margins;
    Vector2i separation;

    bool create_tile(Vector2i atlas_coords);
    bool has_tile(Vector2i atlas_coords) const;
    void remove_tile(Vector2i atlas_coords);
    int get_tiles_count() const { return static_cast<int>(_tiles.size()); }
    Vector2i get_tile_id(int index) const;

    // Returns the new alternative's id (-1 when the tile is missing or the id is taken).
    int create_alternative_tile(Vector2i atlas_coords, int alternative_id = -1);
    bool has_alternative_tile(Vector2i atlas_coords, int alternative) const;
    int get_alternative_tiles_count(Vector2i atlas_coords) const;

    // Null for a missing tile or alternative.
    TileData* get_tile_data(Vector2i atlas_coords, int alternative);
    const TileData* get_tile_data(Vector2i atlas_coords, int alternative) const;
    // The cell's rectangle in the atlas image.
    Rect2i get_tile_texture_region(Vector2i atlas_coords) const;

    void attach(const TileSet* set);
    const TileSet* get_tile_set() const { return _tile_set; }

private:
    struct Tile {
        Vector2i coords;
        std::vector<std::pair<int, TileData>> alternatives;  // in creation order
    };
    const Tile* find(Vector2i atlas_coords) const;
    Vector2i region_size() const;

    const TileSet* _tile_set = nullptr;
    std::vector<Tile> _tiles;
    std::unordered_map<Vector2i, size_t> _index;
};
