// The farm patch loader on arbitrary file text, followed by every query over what it kept.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "shared/farming_db.h"

namespace {

std::filesystem::path& fixture_dir() {
    static std::filesystem::path dir;
    return dir;
}

void remove_fixture() {
    std::error_code ec;
    std::filesystem::remove_all(fixture_dir(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        set_log_sink([](const LogRecord&) {});
        auto dir = std::filesystem::temp_directory_path() / ("farm_patch_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "data");
        ContentFiles::set_root(dir.string());
        fixture_dir() = dir;
        std::atexit(remove_fixture);
        return dir;
    }();
    {
        std::ofstream out(root / "data" / "farm_patches_town.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
