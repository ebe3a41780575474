// Station file loading, the per-process cache and the tile queries over it.
#include "shared/station_db.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/world_map.h"

namespace {

// Turns a zone's JSON station file into a list of records when the zone is first asked for, then
// answers tile and distance queries by scanning that list in file order. The queries reach the
// list through get_zone_stations, which tries the cache, then checks the zone id, and only then
// loads. A bad entry costs that entry and a bad file costs the whole list, yet callers still
// receive a list, or a shared empty row when nothing matches. One mutex covers every search and
// change of the cache; the scans run after it is released, on the returned reference.
constexpr const char* TAG = "StationDB";

using StationList = std::vector<StationRecord>;

// Zone preparation runs on worker threads, so the cache is guarded. Lists live behind their
// own allocation so handed-out references survive later zones being added.
struct Cache {
    std::mutex mutex;
    std::vector<std::pair<String, std::unique_ptr<const StationList>>> zones;
};

// The static is built on the first call, and C++ runs that initialisation once even when several
// threads arrive together, so the mutex exists before anyone locks it.
Cache& cache() {
    static Cache c;
    return c;
}

const StationList& empty_list() {
    static const StationList EMPTY;
    return EMPTY;
}

// Handed out by reference, so it must outlive the call. Every failed query shares this one row,
// which callers recognise by empty().
const StationRecord& empty_row() {
    static const StationRecord EMPTY;
    return EMPTY;
}

// In 64 bits: a data file may hold any 32-bit coordinate, and the difference must not overflow.
int64_t chebyshev(Vector2i a, Vector2i b) {
    // One operand is widened before the subtraction, which makes the whole difference 64-bit. From
    // (2, 3) to (5, -1) the gaps are 3 and 4, so the distance is 4.
    const int64_t dx = std::llabs(static_cast<int64_t>(a.x) - b.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(a.y) - b.y);
    return std::max(dx, dy);
}

// Writes out only on success. A value such as 3000000000 is refused here instead of being cut down
// to some other tile.
bool read_tile_int(const Variant& v, int& out) {
    if (!v.is_int()) return false;
    const int64_t n = v.as_int();
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

// Nothing when the element is not a usable station: not a map, no known type, or no anchor.
std::optional<StationRecord> read_record(const Variant& element) {
    if (!element.is_dict()) return std::nullopt;
    const Dictionary& d = element.as_dict();
    const Variant& type = d.get("type");
    if (!type.is_string() || !StationDB::is_type(type.as_string())) return std::nullopt;
    StationRecord r;
    if (!read_tile_int(d.get("x"), r.x) || !read_tile_int(d.get("y"), r.y)) return std::nullopt;
    r.type = type.as_string();
    // A malformed pair is dropped while the station stays, and numbers after the first two are
    // ignored. If no pair survives, the footprint is empty and the station falls back to its
    // anchor.
    for (const Variant& pair : d.get("footprint").as_array()) {
        const Array& xy = pair.as_array();
        Vector2i tile;
        if (xy.size() >= 2 && read_tile_int(xy[0], tile.x) && read_tile_int(xy[1], tile.y))
            r.footprint.push_back(tile);
    }
    r.id = d.get_string("id", "");
    r.shop_id = d.get_string("shop_id", "");
    r.verb = d.get_string("verb", "Enter");
    r.examine = d.get_string("examine", "");
    r.requires_quest = d.get_string("requires_quest", "");
    r.requires_state = d.get_string("requires_state", "");
    r.sealed_text = d.get_string("sealed_text", "The way is sealed.");
    return r;
}

StationList load(std::string_view zone_id) {
    StationList out;
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const String path =
        str_format("data/stations_%.*s.json", static_cast<int>(zone_id.size()), zone_id.data());
    // A zone without a file simply has no stations, so this is not logged. The empty result is
    // cached like any other, and the file is not looked for again until the cache is cleared.
    if (!ContentFiles::exists(path)) return out;
    const auto text = ContentFiles::read_text(path, StationDB::MAX_FILE_BYTES);
    if (!text) {
        log_error(TAG, str_format("Could not open %s", path.c_str()));
        return out;
    }
    const auto parsed = Json::parse(*text);
    if (!parsed || !parsed->is_array()) {
        log_error(TAG, str_format("%s must be a JSON array", path.c_str()));
        return out;
    }
    for (const Variant& element : parsed->as_array()) {
        if (auto record = read_record(element)) {
            out.push_back(std::move(*record));
        } else {
            log_error(TAG, str_format("%s: invalid station entry %s — skipped", path.c_str(),
                                      element.to_string().c_str()));
        }
    }
    return out;
}

// The caller must already hold the mutex. The pointer refers to a list the cache still owns.
const StationList* cached(Cache& c, std::string_view zone_id) {
    for (const auto& [id, list] : c.zones)
        if (id == zone_id) return list.get();
    return nullptr;
}

}  // namespace

bool StationDB::is_type(std::string_view type) {
    return std::find(TYPES.begin(), TYPES.end(), type) != TYPES.end();
}

const std::vector<StationRecord>& StationDB::get_zone_stations(std::string_view zone_id) {
    Cache& c = cache();
    // Held through the load as well, so a second thread asking for the same zone waits and finds
    // the finished list instead of adding a duplicate entry.
    std::lock_guard<std::mutex> lock(c.mutex);
    // Searched before the zone check so that lists injected under ids the world map does not know
    // are still found.
    if (const StationList* list = cached(c, zone_id)) return *list;
    // Only a known zone id may name a file; anything else is not cached either, so stray
    // ids cannot grow the cache.
    if (!WorldMap::is_zone(zone_id)) return empty_list();
    c.zones.emplace_back(String(zone_id), std::make_unique<const StationList>(load(zone_id)));
    return *c.zones.back().second;
}

const StationRecord& StationDB::at_tile(std::string_view zone_id, Vector2i local) {
    for (const StationRecord& r : get_zone_stations(zone_id)) {
        if (r.type == "arrival") continue;
        // A listed footprint replaces the anchor instead of adding to it: a station anchored at
        // (4, 4) with footprint (5, 4) answers for (5, 4) only.
        if (r.footprint.empty()
                ? r.anchor() == local
                : std::find(r.footprint.begin(), r.footprint.end(), local) != r.footprint.end())
            return r;
    }
    return empty_row();
}

const StationRecord& StationDB::find_near(std::string_view zone_id, Vector2i local, std::string_view type,
                                          int max_range, std::string_view shop_id) {
    const StationRecord* best = nullptr;
    int64_t best_distance = INT64_MAX;
    for (const StationRecord& r : get_zone_stations(zone_id)) {
        if (r.type != type || (!shop_id.empty() && r.shop_id != shop_id)) continue;
        for (const Vector2i tile : footprint(r)) {
            const int64_t d = chebyshev(tile, local);
            if (d < best_distance) {
                best_distance = d;
                best = &r;
            }
        }
    }
    // The range is tested once, on the nearest match, and is inclusive: at distance 3 a max_range
    // of 3 finds the station and 2 gives the empty row.
    return best && best_distance <= max_range ? *best : empty_row();
}

Vector2i StationDB::arrival_tile(std::string_view zone_id) {
    for (const StationRecord& r : get_zone_stations(zone_id))
        if (r.type == "arrival") return r.anchor();
    return {-1, -1};
}

std::vector<Vector2i> StationDB::footprint(const StationRecord& record) {
    if (record.footprint.empty()) return {record.anchor()};
    return record.footprint;
}

void StationDB::inject_zone(std::string_view zone_id, std::vector<StationRecord> records) {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto list = std::make_unique<const StationList>(std::move(records));
    // An existing entry is replaced in place, keeping one entry per id. The assignment destroys
    // the old list, and with it what earlier references pointed to.
    for (auto& [id, existing] : c.zones) {
        if (id == zone_id) {
            existing = std::move(list);
            return;
        }
    }
    c.zones.emplace_back(String(zone_id), std::move(list));
}

// Drops injected lists too; the next query for a known zone goes back to its file.
void StationDB::clear_cache() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.zones.clear();
}
