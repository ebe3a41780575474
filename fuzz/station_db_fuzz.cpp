// The station file loader on arbitrary file text, followed by every query over what it kept.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "shared/station_db.h"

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
        auto dir = std::filesystem::temp_directory_path() / ("station_db_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "data");
        ContentFiles::set_root(dir.string());
        fixture_dir() = dir;
        std::atexit(remove_fixture);
        return dir;
    }();
    {
        std::ofstream out(root / "data" / "stations_town.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
