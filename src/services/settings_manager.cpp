// Settings file reading (every key defaulted, clamped and type-checked), writing and applying.
#include "services/settings_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/config_file.h"
#include "platform/core/log.h"
#include "platform/render/window_mode_control.h"
#include "services/audio_manager.h"

SettingsManager* SettingsManager::_instance = nullptr;

namespace {

constexpr std::string_view APP_FOLDER = "tile_client";
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::streamsize MAX_FILE_BYTES = 1 << 20;

void warn_wrong_type(std::string_view section, std::string_view key) {
    log_warning("SettingsManager",
                str_format("Ignoring %s/%s: wrong type.", String(section).c_str(), String(key).c_str()));
}

double read_volume(const ConfigFile& cfg, std::string_view section, std::string_view key, double def) {
    if (!cfg.has_section_key(section, key)) return def;
    const Variant v = cfg.get_value(section, key);
    if (!v.is_number()) {
        warn_wrong_type(section, key);
        return def;
    }
    return std::clamp(v.as_float(def), 0.0, 1.0);
}

bool read_bool(const ConfigFile& cfg, std::string_view section, std::string_view key, bool def) {
    if (!cfg.has_section_key(section, key)) return def;
    const Variant v = cfg.get_value(section, key);
    if (!v.is_bool()) {
        warn_wrong_type(section, key);
        return def;
    }
    return v.as_bool(def);
}

std::vector<String> read_string_list(const ConfigFile& cfg, std::string_view section, std::string_view key) {
    std::vector<String> out;
    if (!cfg.has_section_key(section, key)) return out;
    const Variant v = cfg.get_value(section, key);
    if (!v.is_array()) {
        warn_wrong_type(section, key);
        return out;
    }
    bool skipped = false;
    for (const Variant& item : v.as_array()) {
        if (item.is_string())
            out.push_back(item.as_string());
        else
            skipped = true;
    }
    if (skipped) warn_wrong_type(section, key);
    return out;
}

// Whole file text; nothing when it can't be opened or is too large to be ours.
std::optional<std::string> read_file(const std::string& path, bool& too_large) {
    too_large = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (static_cast<std::streamsize>(text.size()) > MAX_FILE_BYTES) {
            too_large = true;
            return std::nullopt;
        }
    }
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

SettingsManager::SettingsManager(std::string path)
    : Node("SettingsManager"), _path(path.empty() ? default_path() : std::move(path)) {}

SettingsManager::~SettingsManager() {
    if (_instance == this) _instance = nullptr;
}

SettingsManager* SettingsManager::get() {
    return _instance;
}

std::string SettingsManager::default_path() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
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
    _hide_roofs = hidden;
    hide_roofs_changed.emit(hidden);
}

void SettingsManager::set_show_quest_tracker(bool shown) {
    if (shown == _show_quest_tracker) return;
    _show_quest_tracker = shown;
    quest_tracker_toggled.emit(shown);
}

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
    bool too_large = false;
    const std::optional<std::string> text = read_file(_path, too_large);
    ConfigFile cfg;
    if (!text && !too_large) {
        reset_to_defaults();  // first start, or a file we may not read: quietly the defaults
        return;
    }
    if (too_large || !cfg.parse(*text)) {
        // The file is left alone: the player's next deliberate save replaces it.
        log_warning("SettingsManager", "Settings file is malformed; using the defaults.");
        reset_to_defaults();
        return;
    }
    music_volume = read_volume(cfg, "audio", "music_volume", DEFAULT_MUSIC_VOLUME);
    sfx_volume = read_volume(cfg, "audio", "sfx_volume", DEFAULT_SFX_VOLUME);
    ambient_volume = read_volume(cfg, "audio", "ambient_volume", DEFAULT_AMBIENT_VOLUME);
    fullscreen = read_bool(cfg, "display", "fullscreen", false);
    hp_bar_combat_only = read_bool(cfg, "gameplay", "hp_bar_combat_only", true);
    set_hide_roofs(read_bool(cfg, "gameplay", "hide_roofs", false));
    haptics = read_bool(cfg, "gameplay", "haptics", true);
    // The tracker stays shown until the player (or the client) has decided on it.
    const bool chosen = read_bool(cfg, "gameplay", "quest_tracker_chosen", false);
    set_show_quest_tracker(chosen ? read_bool(cfg, "gameplay", "show_quest_tracker", true) : true);
    quest_tracker_chosen = chosen;
    seen_tips = read_string_list(cfg, "tips", "seen");
}

bool SettingsManager::save_settings() {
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
    return true;
}

bool SettingsManager::has_seen_tip(std::string_view id) const {
    return std::find(seen_tips.begin(), seen_tips.end(), id) != seen_tips.end();
}

void SettingsManager::mark_tip_seen(std::string_view id) {
    if (has_seen_tip(id)) return;
    seen_tips.emplace_back(id);
    save_settings();
}

void SettingsManager::apply() {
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
