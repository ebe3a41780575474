// Checks the zones of a content folder and lists what their author must fix.
//   zone_check CONTENT_ROOT     (exit status 0 only when every zone is clean)
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "client/game_zone_classes.h"
#include "client/world/zone_check.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zone_check CONTENT_ROOT\n");
        return 2;
    }
    if (!std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "zone_check: %s is not a folder\n", argv[1]);
        return 2;
    }
    ContentFiles::set_root(argv[1]);
    // The loader's own lines repeat the problems listed below; the data tables' lines stay.
    set_log_sink([](const LogRecord& r) {
        if (std::string_view(r.line).starts_with("[ZoneFileLoader]")) return;
        std::fprintf(stderr, "%s\n", r.line.c_str());
    });
    const auto problems = ZoneCheck::check_all(GameZoneClasses::get());
    for (const ZoneProblem& p : problems) std::printf("%s\n", ZoneCheck::format(p).c_str());
    if (problems.empty()) {
        std::printf("Every zone is clean.\n");
        return 0;
    }
    std::printf("%zu problem%s to fix.\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
