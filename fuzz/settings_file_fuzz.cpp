// The settings loader on arbitrary file text: whatever it keeps must be in range, and what
// it saves must load back to the same fields.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "services/settings_manager.h"

namespace {

// Writes the input to a settings file, loads it, and aborts if a volume is out of range. The
// loaded fields are then copied into a second manager that saves to another path, and a third
// reads that file back for comparison. Both files live in a per-process folder that is made on the
// first call, reused by later ones and removed at exit.
std::filesystem::path& fixture_dir() {
    static std::filesystem::path dir;
    return dir;
}

void remove_fixture() {
    // The error_code overload reports failure without throwing, which matters in an exit handler.
    std::error_code ec;
    std::filesystem::remove_all(fixture_dir(), ec);
}

bool in_range(double v) {
    // NaN fails both comparisons, so it counts as out of range.
    return v >= 0.0 && v <= 1.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        set_log_sink([](const LogRecord&) {});
        auto dir = std::filesystem::temp_directory_path() / ("settings_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // This call constructs the static path before the handler is registered, so at exit the
        // handler runs before the path is destroyed.
        fixture_dir() = dir;
        std::atexit(remove_fixture);
        return dir;
    }();
    const std::string in_path = (root / "in.cfg").string();
    const std::string out_path = (root / "out.cfg").string();
    {
        // The inner scope closes the stream, flushing the bytes before the load.
        std::ofstream out(in_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SettingsManager s(in_path);
    s.load_settings();
    if (!in_range(s.music_volume) || !in_range(s.sfx_volume) || !in_range(s.ambient_volume)) std::abort();

    SettingsManager copy(out_path);
    copy.music_volume = s.music_volume;
    copy.sfx_volume = s.sfx_volume;
    copy.ambient_volume = s.ambient_volume;
    copy.fullscreen = s.fullscreen;
    copy.hp_bar_combat_only = s.hp_bar_combat_only;
    copy.set_hide_roofs(s.hide_roofs());
    copy.haptics = s.haptics;
    copy.set_show_quest_tracker(s.show_quest_tracker());
    copy.quest_tracker_chosen = s.quest_tracker_chosen;
    copy.seen_tips = s.seen_tips;
    if (!copy.save_settings()) std::abort();
    SettingsManager back(out_path);
    back.load_settings();
    // Volumes are compared exactly, so saving must not round them.
    if (back.music_volume != s.music_volume || back.sfx_volume != s.sfx_volume ||
        back.ambient_volume != s.ambient_volume || back.fullscreen != s.fullscreen ||
        back.hp_bar_combat_only != s.hp_bar_combat_only || back.hide_roofs() != s.hide_roofs() ||
        back.haptics != s.haptics || back.show_quest_tracker() != s.show_quest_tracker() ||
        back.quest_tracker_chosen != s.quest_tracker_chosen || back.seen_tips != s.seen_tips)
        std::abort();
    return 0;
}
