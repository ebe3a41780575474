// Service start-up order and platform detection.
#include "services/service_startup.h"

#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_server.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/scene_tree.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/scene_transition.h"
#include "services/settings_manager.h"
#include "shared/constants.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

// Settles what a client process starts with: the platform name, the audio output and the service
// nodes. The two queries answer from environment variables and build macros, while start() takes
// its choices from Options and doesn't ask about the display itself, so its caller decides on
// headless. start() works in dependency order, with the audio server installed before the nodes go
// below the tree's root.
bool ServiceStartup::display_is_headless() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
        if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return true;
#if defined(__linux__) && !defined(__ANDROID__)
    // A variable set to an empty string counts as unset; either one with content means there is a
    // display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
#else
    return false;
#endif
}

std::string_view ServiceStartup::system_name() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

void ServiceStartup::start(SceneTree& tree, Options options) {
    Constants::init_platform(options.os_name.empty() ? system_name() : std::string_view(options.os_name));

    std::unique_ptr<AudioBackend> backend = std::move(options.audio_backend);
    // A backend passed in wins even when headless is set.
    if (!backend) {
        if (options.headless)
            backend = std::make_unique<NullAudioBackend>();
        else
            backend = std::make_unique<SdlAudioBackend>();
    }
    AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));

    Node* root = tree.get_root();
    // Goes in ahead of the settings, whose apply() skips the bus volumes when there is no audio
    // manager.
    root->add_child(std::make_unique<AudioManager>());
    auto settings = std::make_unique<SettingsManager>(options.settings_path);
    // Set before the node joins the tree, because entering it applies the window mode.
    settings->set_window_control(options.window);
    root->add_child(std::move(settings));
    root->add_child(
        std::make_unique<Haptics>(std::move(options.vibration), options.headless, options.web_touch));
    root->add_child(std::make_unique<SceneTransition>());
}
