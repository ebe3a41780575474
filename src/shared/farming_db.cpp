// The crop table, the growth rules, and the per-zone patch loader with its process-wide cache.
#include "shared/farming_db.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/world_map.h"

namespace {

// Looks up crops by seed, works out how far a planting has grown, and finds farm patches by id or
// tile. Growth is computed on request from the planting time and the seed's growing time, so no
// progress is stored or ticked here. Patches come from a zone's JSON file, checked entry by entry
// on first use and then kept in a cache behind a mutex; the patch lookups go through
// get_zone_patches() and work on a copy.
const CropDefinition EMPTY_CROP{};

// Guards g_cache. It is not recursive, so code that runs under the lock, load_zone() included,
// must not call get_zone_patches() or clear_cache().
std::mutex g_cache_mutex;
std::map<std::string, std::vector<FarmPatchRecord>, std::less<>> g_cache;

// The range test comes before the narrowing cast, where 4294967297 would turn into 1. On failure
// out keeps its old value.
bool read_int(const Dictionary& d, std::string_view key, int& out) {
    const Variant& v = d.get(key);
    if (!v.is_int()) return false;
    const int64_t n = v.as_int();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

// An entry the renderer and the lookups can use: an id, a corner, and a size of at least one tile.
bool parse_patch(const Variant& element, FarmPatchRecord& out) {
    if (!element.is_dict()) return false;
    const Dictionary& d = element.as_dict();
    const Variant& id = d.get("id");
    if (!id.is_string() || id.as_string().empty()) return false;
    out.id = id.as_string();
    if (!read_int(d, "x", out.x) || !read_int(d, "y", out.y)) return false;
    out.w = FarmingDB::PATCH_SIZE.x;
    out.h = FarmingDB::PATCH_SIZE.y;
    // An absent size keeps the default of 3 by 2, but one that is present and unusable rejects the
    // entry instead of falling back.
    if (d.has("w") && !read_int(d, "w", out.w)) return false;
    if (d.has("h") && !read_int(d, "h", out.h)) return false;
    return out.w >= 1 && out.h >= 1;
}

std::vector<FarmPatchRecord> load_zone(std::string_view zone_id) {
    std::vector<FarmPatchRecord> patches;
    const std::string path =
        str_format("data/farm_patches_%.*s.json", static_cast<int>(zone_id.size()), zone_id.data());
    // A zone without a file logs nothing; the errors below are for files that exist but cannot be
    // used.
    if (!ContentFiles::exists(path)) return patches;
    const auto text = ContentFiles::read_text(path);
    if (!text) {
        log_error("FarmingDB", str_format("Could not open %s", path.c_str()));
        return patches;
    }
    const auto parsed = Json::parse(*text);
    if (!parsed || !parsed->is_array()) {
        log_error("FarmingDB", str_format("%s must be a JSON array", path.c_str()));
        return patches;
    }
    for (const Variant& element : parsed->as_array()) {
        FarmPatchRecord patch;
        if (parse_patch(element, patch)) {
            patches.push_back(std::move(patch));
        } else {
            log_error("FarmingDB", str_format("%s: invalid patch entry %s — skipped", path.c_str(),
                                              element.to_string().c_str()));
        }
    }
    return patches;
}

}  // namespace

// clang-format off
constinit const std::array<CropDefinition, 11> FarmingDB::CROPS = {{
    // The art stems are the image files' names as they stand, spellings included.
    {"potato_seed",      "Potatoes",     "potato",      1,  5,  8,  9,  {3, 6}, "crops-potato"},
    {"carrot_seed",      "Carrots",      "carrot",      3,  6,  10, 11, {3, 6}, "crops-carrot"},
    {"radish_seed",      "Radishes",     "radish",      5,  8,  12, 13, {3, 6}, "crops-radish"},
    {"cabbage_seed",     "Cabbages",     "cabbage",     7,  10, 14, 16, {3, 6}, "crops-red cabagge"},
    {"wheat_seed",       "Wheat",        "wheat",       9,  10, 15, 14, {4, 8}, "crops-wheat"},
    {"garlic_seed",      "Garlic",       "garlic",      11, 14, 18, 20, {3, 6}, "crops-garlic"},
    {"parsnip_seed",     "Parsnips",     "parsnip",     14, 16, 22, 24, {3, 6}, "crops-parsnip"},
    {"bok_choy_seed",    "Bok choy",     "bok_choy",    17, 20, 26, 28, {3, 6}, "crops-bok chok"},
    {"corn_seed",        "Corn",         "corn",        20, 25, 32, 34, {3, 7}, "crops-corn"},
    {"cauliflower_seed", "Cauliflowers", "cauliflower", 24, 30, 40, 42, {3, 6}, "crops-cauliflower"},
    {"pumpkin_seed",     "Pumpkins",     "pumpkin",     28, 40, 50, 60, {2, 4}, "crops-pumpkin"},
}};
// clang-format on

bool FarmingDB::is_seed(std::string_view item_id) {
    return !get_crop(item_id).empty();
}

const CropDefinition& FarmingDB::get_crop(std::string_view seed_id) {
    for (const CropDefinition& row : CROPS) {
        if (row.seed_id == seed_id) return row;
    }
    return EMPTY_CROP;
}

int FarmingDB::grow_seconds(std::string_view seed_id) {
    return get_crop(seed_id).grow_minutes * 60;
}

int FarmingDB::stage_at(std::string_view seed_id, double planted_at, double now) {
    const int last = GROWTH_STAGES - 1;
    const int total = grow_seconds(seed_id);
    if (total <= 0) return last;
    // A clock that runs behind the planting (or a NaN time) reads as just planted.
    const double elapsed = std::max(0.0, now - planted_at);
    if (elapsed >= total) return last;
    const double stage = std::floor(elapsed * last / total);
    // Just short of the total, rounding can lift the quotient to 5; the cap holds it at 4.
    return std::min(static_cast<int>(stage), last - 1);
}

// Leaves the stored patch untouched. A missing planting time counts as now, so a known crop
// without one stays growing.
String FarmingDB::state_at(const Dictionary& patch, double now) {
    String state = patch.get_string("state", String(STATE_UNTILLED));
    if (state != STATE_GROWING) return state;
    const double planted_at = patch.get_float("planted_at", now);
    const double elapsed = now - planted_at;
    if (elapsed >= grow_seconds(patch.get_string("seed"))) return String(STATE_GROWN);
    return state;
}

std::vector<FarmPatchRecord> FarmingDB::get_zone_patches(std::string_view zone_id) {
    // Patch files exist only for the known zones, so no outside text ever shapes a path.
    if (!WorldMap::is_zone(zone_id)) return {};
    std::lock_guard lock(g_cache_mutex);
    auto it = g_cache.find(zone_id);
    // Loading under the lock means two threads asking for a new zone read its file once. The empty
    // list of a missing or broken file is cached too, and is not retried until clear_cache().
    if (it == g_cache.end()) it = g_cache.emplace(std::string(zone_id), load_zone(zone_id)).first;
    return it->second;
}

FarmPatchRecord FarmingDB::get_patch(std::string_view zone_id, std::string_view patch_id) {
    // The loop owns its copy of the list, so moving a record out leaves the cache intact. Of
    // duplicate ids the first in the file wins.
    for (FarmPatchRecord& patch : get_zone_patches(zone_id)) {
        if (patch.id == patch_id) return std::move(patch);
    }
    return {};
}

FarmPatchRecord FarmingDB::patch_at(std::string_view zone_id, Vector2i local_tile) {
    for (FarmPatchRecord& patch : get_zone_patches(zone_id)) {
        if (distance_to(patch, local_tile) == 0) return std::move(patch);
    }
    return {};
}

Rect2i FarmingDB::rect(const FarmPatchRecord& patch) {
    return {patch.x, patch.y, patch.w, patch.h};
}

int FarmingDB::distance_to(const FarmPatchRecord& patch, Vector2i local_tile) {
    // Corners are inclusive, and 64-bit because file coordinates may lie near the int limits. A 3
    // by 2 patch at (10, 5) ends at (12, 6); tile (15, 4) is 3 away in x and 1 in y, so the
    // distance is 3.
    const int64_t x0 = patch.x, y0 = patch.y;
    const int64_t x1 = x0 + patch.w - 1, y1 = y0 + patch.h - 1;
    const int64_t dx = std::max({x0 - local_tile.x, int64_t{0}, local_tile.x - x1});
    const int64_t dy = std::max({y0 - local_tile.y, int64_t{0}, local_tile.y - y1});
    return static_cast<int>(std::min<int64_t>(std::max(dx, dy), INT32_MAX));
}

void FarmingDB::clear_cache() {
    std::lock_guard lock(g_cache_mutex);
    g_cache.clear();
}
