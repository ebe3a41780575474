// Draws the minimap picture of every zone file of a content folder, as the HUD's minimap shows
// them: ground then overlay at 4 pixels a tile, the picture's corner on the zone's first tile.
//   make_minimap CONTENT_ROOT     (writes CONTENT_ROOT/assets/minimap/<zone>.png)
#include <cstdio>
#include <filesystem>
#include <string>

#include "client/game_zone_classes.h"
#include "client/world/zone_file_loader.h"
#include "client/world/zone_minimap_image.h"
#include "client/world/zone_scene_paths.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_minimap CONTENT_ROOT\n");
        return 2;
    }
    if (!std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "make_minimap: %s is not a folder\n", argv[1]);
        return 2;
    }
    ContentFiles::set_root(argv[1]);
    set_log_sink([](const LogRecord& r) { std::fprintf(stderr, "%s\n", r.line.c_str()); });
    const std::filesystem::path out_dir = std::filesystem::path(argv[1]) / "assets/minimap";
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    int written = 0, failed = 0;
    for (const ZoneScenePath& zone : ZONE_SCENE_PATHS) {
        const std::string file = std::string(zone.scene) + ".tmj";
        if (!ContentFiles::exists(file)) {
            std::printf("%.*s: no zone file (%s), skipped\n", static_cast<int>(zone.zone_id.size()),
                        zone.zone_id.data(), file.c_str());
            continue;
        }
        const LoadedZone loaded = ZoneFileLoader::load(file, GameZoneClasses::get());
        const Image picture = ZoneMinimapImage::render(loaded);
        // The file name comes from the zone table, never from the folder's contents.
        const std::filesystem::path out = out_dir / (std::string(zone.zone_id) + ".png");
        if (picture.is_empty() || !picture.save_png(out.string())) {
            std::printf("%.*s: FAILED %s\n", static_cast<int>(zone.zone_id.size()), zone.zone_id.data(),
                        loaded.ok() ? "to write the picture" : loaded.error.c_str());
            ++failed;
            continue;
        }
        std::printf("%.*s: %s (%d x %d)\n", static_cast<int>(zone.zone_id.size()), zone.zone_id.data(),
                    out.string().c_str(), picture.get_width(), picture.get_height());
        ++written;
    }
    std::printf("%d picture%s written.\n", written, written == 1 ? "" : "s");
    return failed ? 1 : 0;
}
