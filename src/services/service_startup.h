// Starts the process-wide services in their order: the platform flag of Constants, then
// AudioManager (buses), SettingsManager (which sets their volumes), Haptics, SceneTransition.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "services/vibration_device.h"

class SceneTree;
class WindowModeControl;

class ServiceStartup {
public:
    struct Options {
        bool headless = false;
        std::string os_name;                          // empty: the system this build runs on
        std::unique_ptr<AudioBackend> audio_backend;  // empty: SDL's device, or none when headless
        std::string settings_path;                    // empty: the user data directory
        WindowModeControl* window = nullptr;
        std::unique_ptr<VibrationDevice> vibration;
        bool web_touch = false;
    };

    // No display to draw on: SDL's dummy or offscreen video driver, or no X11/Wayland display.
    static bool display_is_headless();
    // "Linux", "Windows", "macOS", "Android", "iOS" or "Web", as built.
    static std::string_view system_name();

    // Installs the audio server and adds each service below the tree's root.
    static void start(SceneTree& tree, Options options);
};
