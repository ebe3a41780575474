// Zone lookups over the constant layout table.
#include "shared/world_map.h"

#include <algorithm>

#include "platform/core/log.h"
#include "shared/constants.h"

namespace {

// Converts between zone ids, world tiles, zone-local tiles and pixels by scanning the constant
// layout table, and keeps no changing state. Rows are found by id through find_zone or by tile
// through zone_at, and a zone's origin is its chunk multiplied by the zone size. A null row means
// no such zone, and the public methods turn it into their own fallback value.
constexpr const char* TAG = "WorldMap";
constexpr Vector2i ZONE_SIZE{Constants::ZONE_WIDTH, Constants::ZONE_HEIGHT};

const WorldMap::ZoneRow* find_zone(std::string_view zone_id) {
    for (const auto& row : WorldMap::ZONE_LAYOUT)
        if (row.zone_id == zone_id) return &row;
    return nullptr;
}

bool is_detached(std::string_view zone_id) {
    return std::find(WorldMap::DETACHED.begin(), WorldMap::DETACHED.end(), zone_id) !=
           WorldMap::DETACHED.end();
}

Vector2i origin_of(const WorldMap::ZoneRow& row) {
    return {row.chunk.x * ZONE_SIZE.x, row.chunk.y * ZONE_SIZE.y};
}

// Chunks without a row belong to no zone, so a tile in chunk (0, 0) gives null even though it lies
// within the world's overall size.
const WorldMap::ZoneRow* zone_at(Vector2i world) {
    for (const auto& row : WorldMap::ZONE_LAYOUT)
        if (Rect2i(origin_of(row), ZONE_SIZE).has_point(world)) return &row;
    return nullptr;
}

}  // namespace

bool WorldMap::is_zone(std::string_view zone_id) {
    return find_zone(zone_id) != nullptr;
}

Vector2i WorldMap::get_zone_origin(std::string_view zone_id) {
    const ZoneRow* row = find_zone(zone_id);
    if (!row) {
        log_error(TAG, str_format("Unknown zone: %s", log_clip(zone_id).c_str()));
        return {};
    }
    return origin_of(*row);
}

// For an unknown zone the origin is (0, 0), so the local tile comes back unchanged as if it were a
// world tile.
Vector2i WorldMap::local_to_world(std::string_view zone_id, Vector2i local) {
    return get_zone_origin(zone_id) + local;
}

String WorldMap::world_to_zone_id(Vector2i world) {
    const ZoneRow* row = zone_at(world);
    return row ? String(row->zone_id) : String();
}

Vector2i WorldMap::world_to_local(Vector2i world) {
    const ZoneRow* row = zone_at(world);
    if (!row) {
        log_warning(TAG, "world_to_local called on tile outside all zones: " + world.to_string());
        return world;
    }
    return world - origin_of(*row);
}

Vector2i WorldMap::get_zone_pixel_origin(std::string_view zone_id) {
    return get_zone_origin(zone_id) * Constants::TILE_SIZE;
}

Vector2 WorldMap::tile_center(Vector2i world) {
    // Dividing by 2.0 keeps the half pixel if the tile size is odd.
    const double half = Constants::TILE_SIZE / 2.0;
    return Vector2(world.x * Constants::TILE_SIZE + half, world.y * Constants::TILE_SIZE + half);
}

bool WorldMap::is_underground(std::string_view zone_id) {
    return std::find(UNDERGROUND.begin(), UNDERGROUND.end(), zone_id) != UNDERGROUND.end();
}

bool WorldMap::is_valid_world_tile(Vector2i world) {
    return zone_at(world) != nullptr;
}

std::vector<String> WorldMap::zones_near(std::string_view zone_id) {
    std::vector<String> out;
    const ZoneRow* self = find_zone(zone_id);
    if (!self) return out;
    // The zone is at distance 0 from itself and so is included. Town at (1, 3) takes in
    // kingsfordnw at (2, 3), but not kingsfordne at (3, 3), which is 2 away.
    for (const auto& row : ZONE_LAYOUT)
        if (row.chunk.chebyshev(self->chunk) <= 1) out.emplace_back(row.zone_id);
    return out;
}

int WorldMap::zone_distance(std::string_view a, std::string_view b) {
    const ZoneRow* za = find_zone(a);
    const ZoneRow* zb = find_zone(b);
    return za && zb ? za->chunk.chebyshev(zb->chunk) : -1;
}

std::vector<String> WorldMap::get_all_zone_ids() {
    std::vector<String> out;
    out.reserve(ZONE_LAYOUT.size());
    for (const auto& row : ZONE_LAYOUT) out.emplace_back(row.zone_id);
    return out;
}

Rect2i WorldMap::camera_bounds(std::string_view zone_id) {
    const ZoneRow* self = find_zone(zone_id);
    if (!self) return {};
    // The upper corner is exclusive, one past the last chunk, so hi - lo is the size in chunks.
    Vector2i lo = self->chunk, hi = self->chunk + Vector2i(1, 1);
    // A detached zone keeps its single chunk. The others all share one rectangle around every
    // attached zone: chunks (1, 2) up to (4, 5), three by three, including the chunks there that
    // hold no zone.
    if (!is_detached(zone_id)) {
        for (const auto& row : ZONE_LAYOUT) {
            if (is_detached(row.zone_id)) continue;
            lo = {std::min(lo.x, row.chunk.x), std::min(lo.y, row.chunk.y)};
            hi = {std::max(hi.x, row.chunk.x + 1), std::max(hi.y, row.chunk.y + 1)};
        }
    }
    const Vector2i chunk_px{ZONE_SIZE.x * Constants::TILE_SIZE, ZONE_SIZE.y * Constants::TILE_SIZE};
    return Rect2i({lo.x * chunk_px.x, lo.y * chunk_px.y},
                  {(hi.x - lo.x) * chunk_px.x, (hi.y - lo.y) * chunk_px.y});
}

Vector2i WorldMap::get_world_size() {
    Vector2i size;
    // Detached zones count here, and the size is measured from tile (0, 0), not from the first
    // zone. Chunk columns reach 5 and rows reach 4, so the world is six zones wide and five high.
    for (const auto& row : ZONE_LAYOUT) {
        const Vector2i end = origin_of(row) + ZONE_SIZE;
        size = {std::max(size.x, end.x), std::max(size.y, end.y)};
    }
    return size;
}
