// Atlas tiles and their alternatives.
#include "platform/render/tile_set_atlas_source.h"

#include <algorithm>

#include "platform/render/tile_set.h"

// Tiles sit in a vector in creation order, and a map from atlas coordinates to vector position
// makes them quick to find, so the two must change together. Each tile owns a list of alternatives
// searched by id, and id 0 is made along with the tile. The set pointer is copied into every
// tile's data, both on creation and again by attach, so it agrees whichever happens first.
const TileSetAtlasSource::Tile* TileSetAtlasSource::find(Vector2i atlas_coords) const {
    const auto it = _index.find(atlas_coords);
    return it == _index.end() ? nullptr : &_tiles[it->second];
}

bool TileSetAtlasSource::create_tile(Vector2i atlas_coords) {
    if (atlas_coords.x < 0 || atlas_coords.y < 0 || find(atlas_coords)) return false;
    Tile t{atlas_coords, {}};
    TileData base;
    base.set_tile_set(_tile_set);
    t.alternatives.emplace_back(0, std::move(base));
    // Recorded before the push, while the size still equals the position the new tile will take.
    _index[atlas_coords] = _tiles.size();
    _tiles.push_back(std::move(t));
    return true;
}

bool TileSetAtlasSource::has_tile(Vector2i atlas_coords) const {
    return find(atlas_coords) != nullptr;
}

void TileSetAtlasSource::remove_tile(Vector2i atlas_coords) {
    const auto it = _index.find(atlas_coords);
    if (it == _index.end()) return;
    _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves every later tile down one place, so their stored positions are stale and the
    // whole map is rebuilt.
    _index.clear();
    for (size_t i = 0; i < _tiles.size(); ++i) _index[_tiles[i].coords] = i;
}

Vector2i TileSetAtlasSource::get_tile_id(int index) const {
    if (index < 0 || index >= static_cast<int>(_tiles.size())) return {-1, -1};
    return _tiles[index].coords;
}

int TileSetAtlasSource::create_alternative_tile(Vector2i atlas_coords, int alternative_id) {
    const auto it = _index.find(atlas_coords);
    if (it == _index.end()) return -1;
    Tile& t = _tiles[it->second];
    if (alternative_id < 0) {
        // Automatic ids start at 1, as 0 is the tile itself, and go one past the highest in use:
        // with 0, 1 and 5 present the next is 6, and the gap stays open.
        alternative_id = 1;
        for (const auto& [id, data] : t.alternatives) alternative_id = std::max(alternative_id, id + 1);
    } else if (has_alternative_tile(atlas_coords, alternative_id)) {
        return -1;
    }
    TileData d;
    d.set_tile_set(_tile_set);
    // Growing this vector can move the data of the tile's other alternatives, so a pointer from
    // get_tile_data must not be kept across this call.
    t.alternatives.emplace_back(alternative_id, std::move(d));
    return alternative_id;
}

bool TileSetAtlasSource::has_alternative_tile(Vector2i atlas_coords, int alternative) const {
    return get_tile_data(atlas_coords, alternative) != nullptr;
}

int TileSetAtlasSource::get_alternative_tiles_count(Vector2i atlas_coords) const {
    const Tile* t = find(atlas_coords);
    return t ? static_cast<int>(t->alternatives.size()) : 0;
}

const TileData* TileSetAtlasSource::get_tile_data(Vector2i atlas_coords, int alternative) const {
    const Tile* t = find(atlas_coords);
    if (!t) return nullptr;
    for (const auto& [id, data] : t->alternatives)
        if (id == alternative) return &data;
    return nullptr;
}

TileData* TileSetAtlasSource::get_tile_data(Vector2i atlas_coords, int alternative) {
    // Shares the const lookup. Casting the const away is allowed because this overload runs on a
    // non-const source.
    return const_cast<TileData*>(
        static_cast<const TileSetAtlasSource*>(this)->get_tile_data(atlas_coords, alternative));
}

Vector2i TileSetAtlasSource::region_size() const {
    // Both sides must be positive: (16, 0) counts as unset and falls back to the set's tile size,
    // or to 32 x 32 while unattached.
    if (texture_region_size.x > 0 && texture_region_size.y > 0) return texture_region_size;
    return _tile_set ? _tile_set->tile_size : Vector2i(32, 32);
}

Rect2i TileSetAtlasSource::get_tile_texture_region(Vector2i atlas_coords) const {
    const Vector2i s = region_size();
    // With 16 x 16 regions, margins of 1 and separation of 2, atlas cell (3, 0) starts at x = 1 +
    // 3 * 18 = 55, y = 1. Nothing here checks that the tile exists or that the rectangle lies
    // inside the texture.
    return Rect2i(margins.x + atlas_coords.x * (s.x + separation.x),
                  margins.y + atlas_coords.y * (s.y + separation.y), s.x, s.y);
}

void TileSetAtlasSource::attach(const TileSet* set) {
    _tile_set = set;
    for (auto& t : _tiles)
        for (auto& [id, data] : t.alternatives) data.set_tile_set(set);
}
