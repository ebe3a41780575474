// The station file loader on arbitrary file text, followed by every query over what it kept.
#include "fuzz_content_root.h"
#include "shared/station_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::write_content_file("data/stations_town.json", data, size);
    StationDB::clear_cache();
    const auto& list = StationDB::get_zone_stations("town");
    for (const StationRecord& r : list) {
        if (!StationDB::is_type(r.type)) std::abort();
        for (const Vector2i tile : StationDB::footprint(r)) {
            const StationRecord& hit = StationDB::at_tile("town", tile);
            if (r.type != "arrival" && hit.empty()) std::abort();
            if (StationDB::find_near("town", tile, r.type, 0).empty()) std::abort();
        }
    }
    (void)StationDB::arrival_tile("town");
    return 0;
}
