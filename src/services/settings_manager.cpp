// Settings file reading (every key defaulted, clamped and type-checked), writing and applying.
#include "services/settings_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/core/config_file.h"
#include "platform/core/log.h"
#include "platform/render/window_mode_control.h"
#include "services/audio_manager.h"

// Keeps the preferences in memory and moves them between the settings file, the audio buses and
// the window. The first entry into the tree loads the file and then applies it; later changes
// reach the disk through save_settings(). Loading reads the text under a size limit, parses it and
// takes each key through a checking reader that falls back to a default. It also leaves a snapshot
// of the values and a flag saying whether the file was taken whole, and saving consults both
// before it replaces anything.
SettingsManager* SettingsManager::_instance = nullptr;

namespace {

constexpr std::string_view APP_FOLDER = "tile_client";
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t MAX_FILE_BYTES = 1 << 20;

// Reads keys with their defaults and remembers whether every key present was taken.
struct KeyReader {
    const ConfigFile& cfg;
    bool all_taken = true;

    // Clearing the flag here is what later makes load_settings() protect the file, so a reader
    // that rejects a value has to come through this method.
    void wrong_type(std::string_view section, std::string_view key) {
        all_taken = false;
        log_warning("SettingsManager",
                    str_format("Ignoring %s/%s: wrong type.", String(section).c_str(), String(key).c_str()));
    }

    double volume(std::string_view section, std::string_view key, double def) {
        // A missing key is no fault: it gives the default and leaves all_taken alone.
        if (!cfg.has_section_key(section, key)) return def;
        const Variant v = cfg.get_value(section, key);
        if (!v.is_number()) {
            wrong_type(section, key);
            return def;
        }
        // A number out of range is pulled in and still counts as taken: 1.5 becomes 1.0 without a
        // warning, and -0.2 becomes 0.0.
        return std::clamp(v.as_float(def), 0.0, 1.0);
    }

    bool boolean(std::string_view section, std::string_view key, bool def) {
        if (!cfg.has_section_key(section, key)) return def;
        const Variant v = cfg.get_value(section, key);
        if (!v.is_bool()) {
            wrong_type(section, key);
            return def;
        }
        return v.as_bool(def);
    }

    std::vector<String> string_list(std::string_view section, std::string_view key) {
        std::vector<String> out;
        if (!cfg.has_section_key(section, key)) return out;
        const Variant v = cfg.get_value(section, key);
        if (!v.is_array()) {
            wrong_type(section, key);
            return out;
        }
        bool skipped = false;
        // Keeps the strings and drops the rest, with one warning for the whole list: "a", 3, "b"
        // gives "a" and "b" and marks the key as not fully taken.
        for (const Variant& item : v.as_array()) {
            if (item.is_string())
                out.push_back(item.as_string());
            else
                skipped = true;
        }
        if (skipped) wrong_type(section, key);
        return out;
    }
};

enum class FileRead { TEXT, ABSENT, UNREADABLE, NOT_A_FILE, TOO_LARGE };

// Whole file text. The path is opened without blocking and must be a regular file: a FIFO or a
// device there would otherwise hold start-up until something writes to it.
FileRead read_file(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Absence is told apart from other failures because a missing file may be created by the next
    // save, while one that can't be opened is kept.
    if (fd < 0) return errno == ENOENT ? FileRead::ABSENT : FileRead::UNREADABLE;
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file tested is the file read. A folder
    // can be opened read-only and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::NOT_A_FILE;
    }
    char buf[4096];
    FileRead result = FileRead::TEXT;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal has failed to deliver anything, so it is simply tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = FileRead::UNREADABLE;
            break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // Tested after each block, so memory use stays within one 4096-byte buffer of the limit,
        // whatever size the file has. Exactly 1 << 20 bytes still passes.
        if (text.size() > MAX_FILE_BYTES) {
            result = FileRead::TOO_LARGE;
            break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

SettingsManager::SettingsManager(std::string path)
    : Node("SettingsManager"), _path(path.empty() ? default_path() : std::move(path)) {}

SettingsManager::~SettingsManager() {
    // The comparison keeps an old instance from clearing the pointer after another one has taken
    // over.
    if (_instance == this) _instance = nullptr;
}

SettingsManager* SettingsManager::get() {
    return _instance;
}

std::string SettingsManager::default_path() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative path in either variable is passed over. With XDG_DATA_HOME=/data the result is
    // /data/tile_client/settings.cfg; with neither variable usable, the folder goes below the
    // working directory.
    if (xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (home && std::filesystem::path(home).is_absolute())
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / APP_FOLDER / FILE_NAME).string();
}

void SettingsManager::_enter_tree() {
    _instance = this;
    // Entering the tree again makes this the current instance but doesn't reload, which would
    // throw away changes not yet saved.
    if (_started) return;
    _started = true;
    load_settings();
    apply();
}

void SettingsManager::_exit_tree() {
    if (_instance == this) _instance = nullptr;
}

void SettingsManager::set_hide_roofs(bool hidden) {
    if (hidden == _hide_roofs) return;
    // Stored before the signal goes out, so a listener that reads hide_roofs() sees the new value.
    _hide_roofs = hidden;
    hide_roofs_changed.emit(hidden);
}

void SettingsManager::set_show_quest_tracker(bool shown) {
    if (shown == _show_quest_tracker) return;
    _show_quest_tracker = shown;
    quest_tracker_toggled.emit(shown);
}

// Changes memory and writes nothing. The two announced settings go through their setters, so
// listeners hear about a reset that alters them.
void SettingsManager::reset_to_defaults() {
    music_volume = DEFAULT_MUSIC_VOLUME;
    sfx_volume = DEFAULT_SFX_VOLUME;
    ambient_volume = DEFAULT_AMBIENT_VOLUME;
    fullscreen = false;
    hp_bar_combat_only = true;
    set_hide_roofs(false);
    haptics = true;
    set_show_quest_tracker(true);
    quest_tracker_chosen = false;
    seen_tips.clear();
}

void SettingsManager::load_settings() {
    std::string text;
    const FileRead read = read_file(_path, text);
    ConfigFile cfg;
    // A file we could not take whole is the player's own until they change a setting: an
    // automatic save (a tip marked seen) must not replace it with defaults.
    _keep_file = read != FileRead::ABSENT;
    // First start, a file we may not read, or something there that is no file to read (a FIFO,
    // a folder): quietly the defaults.
    if (read == FileRead::ABSENT || read == FileRead::UNREADABLE || read == FileRead::NOT_A_FILE) {
        reset_to_defaults();
        // The snapshot is needed on the early returns too: save_settings() compares against it to
        // tell whether a setting has changed.
        _loaded = values();
        return;
    }
    if (read == FileRead::TOO_LARGE) {
        log_warning("SettingsManager", "Settings file is malformed; using the defaults.");
        reset_to_defaults();
        _loaded = values();
        return;
    }
    // A false result doesn't stop the load; the keys below are still read from what did parse.
    const bool whole = cfg.parse(text);
    KeyReader keys{cfg};
    music_volume = keys.volume("audio", "music_volume", DEFAULT_MUSIC_VOLUME);
    sfx_volume = keys.volume("audio", "sfx_volume", DEFAULT_SFX_VOLUME);
    ambient_volume = keys.volume("audio", "ambient_volume", DEFAULT_AMBIENT_VOLUME);
    fullscreen = keys.boolean("display", "fullscreen", false);
    hp_bar_combat_only = keys.boolean("gameplay", "hp_bar_combat_only", true);
    set_hide_roofs(keys.boolean("gameplay", "hide_roofs", false));
    haptics = keys.boolean("gameplay", "haptics", true);
    // The tracker stays shown until the player (or the client) has decided on it.
    const bool chosen = keys.boolean("gameplay", "quest_tracker_chosen", false);
    // The stored choice counts only together with quest_tracker_chosen: a file with
    // show_quest_tracker false and chosen false still shows the tracker.
    set_show_quest_tracker(chosen ? keys.boolean("gameplay", "show_quest_tracker", true) : true);
    quest_tracker_chosen = chosen;
    seen_tips = keys.string_list("tips", "seen");
    // Replaces the cautious value set at the top now that the outcome is known. One skipped line,
    // mistyped value or non-string tip is enough to keep the file.
    _keep_file = !whole || !keys.all_taken;
    if (!whole)
        log_warning("SettingsManager",
                    "Settings file is partly malformed; the lines skipped keep their defaults.");
    // Taken after clamping and defaulting, so those corrections don't count as a change of
    // setting.
    _loaded = values();
}

SettingsManager::Values SettingsManager::values() const {
    // The order must match the fields of Values. Two flags swapped here would still compile, and a
    // setting added to one place must be added to the other, or a change to it alone won't release
    // a kept file.
    return Values{music_volume, sfx_volume, ambient_volume,      fullscreen,          hp_bar_combat_only,
                  _hide_roofs,  haptics,    _show_quest_tracker, quest_tracker_chosen};
}

bool SettingsManager::save_settings() {
    // Compares values, not edits: a volume moved from 1.0 to 0.5 and back to 1.0 counts as
    // unchanged. Tips are outside the comparison, so a new one stays in memory alone while the
    // file is kept.
    if (_keep_file && values() == _loaded) {
        log_info("SettingsManager",
                 "Settings file not replaced: it was not read whole and no setting changed.");
        return true;
    }
    ConfigFile cfg;
    cfg.set_value("audio", "music_volume", music_volume);
    cfg.set_value("audio", "sfx_volume", sfx_volume);
    cfg.set_value("audio", "ambient_volume", ambient_volume);
    cfg.set_value("display", "fullscreen", fullscreen);
    cfg.set_value("gameplay", "hp_bar_combat_only", hp_bar_combat_only);
    cfg.set_value("gameplay", "hide_roofs", _hide_roofs);
    cfg.set_value("gameplay", "haptics", haptics);
    cfg.set_value("gameplay", "show_quest_tracker", _show_quest_tracker);
    cfg.set_value("gameplay", "quest_tracker_chosen", quest_tracker_chosen);
    Array tips;
    for (const String& id : seen_tips) tips.push_back(id);
    cfg.set_value("tips", "seen", Variant(std::move(tips)));

    const std::filesystem::path dir = std::filesystem::path(_path).parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);  // a failure shows in the save below
    }
    if (!cfg.save(_path)) {
        log_error("SettingsManager", str_format("Failed to save settings: %d", errno));
        return false;
    }
    // Reached after a successful write, when the file holds exactly these values. A failed save
    // leaves flag and snapshot as they were, so the next call decides afresh.
    _keep_file = false;
    _loaded = values();
    return true;
}

bool SettingsManager::has_seen_tip(std::string_view id) const {
    return std::find(seen_tips.begin(), seen_tips.end(), id) != seen_tips.end();
}

void SettingsManager::mark_tip_seen(std::string_view id) {
    if (has_seen_tip(id)) return;
    // Added before saving, so the tip counts as seen for this run even if the write fails.
    seen_tips.emplace_back(id);
    save_settings();
}

void SettingsManager::apply() {
    // Without an audio manager the volumes are skipped, but the window mode is still set.
    if (AudioManager* audio = AudioManager::get()) {
        audio->set_bus_volume("Music", music_volume);
        audio->set_bus_volume("SFX", sfx_volume);
        audio->set_bus_volume("Ambient", ambient_volume);
    }
    apply_window_mode();
}

void SettingsManager::apply_window_mode() {
    if (_window) _window->set_fullscreen(fullscreen);
}
