// The world's zone layout: one zone per chunk of a coarse grid, and every conversion between
// world tiles, zone-local tiles, zone ids and pixels, plus each zone's camera limits.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/rect2.h"
#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class WorldMap {
public:
    struct ZoneRow {
        std::string_view zone_id;
        Vector2i chunk;
    };

    // Declaration order is the order of every listing.
    static constexpr std::array<ZoneRow, 10> ZONE_LAYOUT = {{
        {"town", {1, 3}},
        {"northfields", {1, 2}},
        {"cinderforge", {1, 4}},
        {"kingsfordnw", {2, 3}},
        {"kingsfordne", {3, 3}},
        {"kingsfordsw", {2, 4}},
        {"kingsfordse", {3, 4}},
        {"testgrounds", {5, 0}},
        {"cinderforgemine", {5, 2}},
        {"sealedworkings", {5, 4}},
    }};
    static constexpr std::array<std::string_view, 2> UNDERGROUND = {"cinderforgemine", "sealedworkings"};
    // Apart from the overworld block; their camera sees only themselves.
    static constexpr std::array<std::string_view, 3> DETACHED = {"testgrounds", "cinderforgemine",
                                                                 "sealedworkings"};

    static bool is_zone(std::string_view zone_id);
    // Unknown zones log and give (0, 0).
    static Vector2i get_zone_origin(std::string_view zone_id);
    static Vector2i local_to_world(std::string_view zone_id, Vector2i local);
    // "" outside every zone.
    static String world_to_zone_id(Vector2i world);
    // Outside every zone: logs and gives the tile back unchanged.
    static Vector2i world_to_local(Vector2i world);
    static Vector2i get_zone_pixel_origin(std::string_view zone_id);
    // The pixel at the middle of a world tile, where things standing on it are placed.
    static Vector2 tile_center(Vector2i world);
    static bool is_underground(std::string_view zone_id);
    static bool is_valid_world_tile(Vector2i world);
    // The zone and its chunk neighbours (Chebyshev 1), in layout order; unknown: empty.
    static std::vector<String> zones_near(std::string_view zone_id);
    // Chebyshev chunk distance; -1 when either id is unknown.
    static int zone_distance(std::string_view a, std::string_view b);
    static std::vector<String> get_all_zone_ids();
    // Pixel rectangle the camera may show; unknown: the empty rectangle.
    static Rect2i camera_bounds(std::string_view zone_id);
    // In tiles: the largest zone end per axis.
    static Vector2i get_world_size();
};
