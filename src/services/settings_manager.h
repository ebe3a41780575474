// The player's preferences: read from "settings.cfg" in the user data directory at start-up,
// applied to the audio buses and the window, written back when a panel asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/signal.h"

class WindowModeControl;

class SettingsManager : public Node {
public:
    static constexpr std::string_view FILE_NAME = "settings.cfg";
    static constexpr double DEFAULT_MUSIC_VOLUME = 1.0;
    static constexpr double DEFAULT_SFX_VOLUME = 1.0;
    static constexpr double DEFAULT_AMBIENT_VOLUME = 0.7;

    // `path` is the settings file; empty means default_path().
    explicit SettingsManager(std::string path = "");
    ~SettingsManager() override;

    // The instance in the tree, or nullptr before start-up (tests put their own in).
    static SettingsManager* get();
    // "settings.cfg" below $XDG_DATA_HOME (when absolute), else ~/.local/share, in the
    // client's own folder.
    static std::string default_path();
    const std::string& get_path() const { return _path; }

    // ---- fields (linear volumes 0 to 1) ----
    double music_volume = DEFAULT_MUSIC_VOLUME;
    double sfx_volume = DEFAULT_SFX_VOLUME;
    double ambient_volume = DEFAULT_AMBIENT_VOLUME;
    bool fullscreen = false;
    bool hp_bar_combat_only = true;
    bool haptics = true;
    bool quest_tracker_chosen = false;
    std::vector<String> seen_tips;

    // These two announce a change of value (and only a change).
    bool hide_roofs() const { return _hide_roofs; }
    void set_hide_roofs(bool hidden);
    bool show_quest_tracker() const { return _show_quest_tracker; }
    void set_show_quest_tracker(bool shown);
    Signal<bool> hide_roofs_changed;
    Signal<bool> quest_tracker_toggled;

    // A missing or unreadable file leaves the defaults; every line that parses is taken and the
    // rest keep their defaults. A file not taken whole stays on disk as it is until a setting
    // changes.
    void load_settings();
    // Every key, atomically; false (and an error log) when the file can't be written. While the
    // file on disk was not read whole and no setting changed since, it is left alone (true).
    bool save_settings();
    bool has_seen_tip(std::string_view id) const;
    // Appends and saves at once; an id already seen changes nothing.
    void mark_tip_seen(std::string_view id);

    // The window whose mode start-up sets; none in tests or headless runs.
    void set_window_control(WindowModeControl* window) { _window = window; }
    // Bus volumes through the audio service and the window mode: done once at start-up.
    void apply();
    // Puts the window in the mode `fullscreen` says (the settings panel's switch).
    void apply_window_mode();

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    // The settings a save would write, tips aside (a tip marked seen is not the player's change).
    struct Values {
        double music, sfx, ambient;
        bool fullscreen, hp_bar_combat_only, hide_roofs, haptics, show_quest_tracker, quest_tracker_chosen;
        bool operator==(const Values&) const = default;
    };
    Values values() const;
    void reset_to_defaults();

    std::string _path;
    bool _hide_roofs = false;
    bool _show_quest_tracker = true;
    WindowModeControl* _window = nullptr;
    bool _started = false;
    bool _keep_file = false;  // the file on disk was not read whole
    Values _loaded{};
    static SettingsManager* _instance;
};
