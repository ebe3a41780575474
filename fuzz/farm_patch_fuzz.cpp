// The farm patch loader on arbitrary file text, followed by every query over what it kept.
#include <climits>

#include "fuzz_content_root.h"
#include "shared/farming_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::write_content_file("data/farm_patches_town.json", data, size);
    FarmingDB::clear_cache();
    for (const FarmPatchRecord& p : FarmingDB::get_zone_patches("town")) {
        if (p.id.empty() || p.w < 1 || p.h < 1) std::abort();
        const Vector2i corner{p.x, p.y};
        if (FarmingDB::distance_to(p, corner) != 0) std::abort();
        if (FarmingDB::patch_at("town", corner).empty()) std::abort();
        if (FarmingDB::get_patch("town", p.id).empty()) std::abort();
        (void)FarmingDB::distance_to(p, {INT32_MIN, INT32_MAX});
    }
    return 0;
}
