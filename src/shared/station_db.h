// Where the stations of each zone stand, read on first use from "data/stations_<zone>.json"
// and kept for the life of the process.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/vector2i.h"
#include "shared/station_record.h"

class StationDB {
public:
    static constexpr std::array<std::string_view, 13> TYPES = {
        "bank",  "altar", "shop",           "cook_fire", "furnace", "anvil",   "mill",
        "range", "well",  "spinning_wheel", "arrival",   "puzzle",  "entrance"};
    // A station file is a few kilobytes; anything far larger is not one.
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;

    // The zone's records in file order. Files exist only for the known zone ids; any other id
    // (unless injected) has no stations. References stay valid until inject_zone/clear_cache.
    static const std::vector<StationRecord>& get_zone_stations(std::string_view zone_id);
    // First non-arrival record whose footprint holds the local tile; else the empty row.
    static const StationRecord& at_tile(std::string_view zone_id, Vector2i local);
    // Nearest record of the type (and shop, when given) within max_range Chebyshev tiles of
    // any footprint tile; ties keep the earlier record. Else the empty row.
    static const StationRecord& find_near(std::string_view zone_id, Vector2i local, std::string_view type,
                                          int max_range, std::string_view shop_id = "");
    // Anchor of the zone's first arrival record, else (-1, -1).
    static Vector2i arrival_tile(std::string_view zone_id);
    static std::vector<Vector2i> footprint(const StationRecord& record);

    // For the server and tools; the client never calls these.
    static void inject_zone(std::string_view zone_id, std::vector<StationRecord> records);
    static void clear_cache();

    static bool is_type(std::string_view type);
};
