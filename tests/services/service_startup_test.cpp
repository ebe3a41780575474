// Start-up order: the audio buses exist before the settings set their volumes, the window
// gets its mode, the handheld flag reaches the haptics service.
#include "services/service_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_server.h"
#include "platform/core/scene_tree.h"
#include "platform/render/window_mode_control.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/scene_transition.h"
#include "services/settings_manager.h"
#include "shared/constants.h"
#include "support/fake_audio_backend.h"
#include "support/log_capture.h"

namespace {

// Keeps each mode it is given, in order, so a comparison with a one-element list proves both the
// value and that start-up set the mode exactly once.
class FakeWindow : public WindowModeControl {
public:
    std::vector<bool> modes;
    void set_fullscreen(bool fullscreen) override { modes.push_back(fullscreen); }
};

// Start-up changes process-wide state, namely the audio server and Constants::IS_MOBILE, besides
// the objects in a test. The fixture saves the flag, gives each test its own directory, and undoes
// all of it in TearDown so that test order does not matter.
struct StartupFixture : ::testing::Test {
    std::filesystem::path dir;
    bool old_mobile = Constants::IS_MOBILE;
    FakeWindow window;

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array rather than
        // a pointer to a literal. The returned pointer refers to this local buffer, hence the copy
        // into dir.
        char tmpl[] = "/tmp/startupXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
    }
    void TearDown() override {
        AudioServer::install(nullptr);
        Constants::IS_MOBILE = old_mobile;
        std::filesystem::remove_all(dir);
    }
    // Builds a fresh set per call because audio_backend is a unique_ptr and can be handed over
    // once. The window is passed as a plain pointer; the fixture owns it and outlives the trees
    // made in the test bodies.
    ServiceStartup::Options options(const char* os) {
        ServiceStartup::Options o;
        o.os_name = os;
        o.audio_backend = std::make_unique<FakeAudioBackend>();
        o.settings_path = (dir / "settings.cfg").string();
        o.window = &window;
        return o;
    }
    static double bus_db(const char* bus) {
        AudioServer& s = AudioServer::get();
        return s.get_bus_volume_db(s.get_bus_index(bus));
    }
};

}  // namespace

TEST_F(StartupFixture, ServicesStartInOrderAndSettingsReachTheBusesAndWindow) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // start reads it.
    std::ofstream(dir / "settings.cfg") << "[audio]\nmusic_volume=0.5\nsfx_volume=0.1\nambient_volume=0.0\n"
                                           "[display]\nfullscreen=true\n";
    {
        SceneTree tree;
        LogCapture logs;
        ServiceStartup::start(tree, options("Linux"));
        std::vector<String> names;
        for (const auto& child : tree.get_root()->get_children()) names.push_back(child->get_name());
        EXPECT_EQ(names,
                  (std::vector<String>{"AudioManager", "SettingsManager", "Haptics", "SceneTransition"}));
        // A linear volume v becomes 20 * log10(v) decibels: 0.5 gives -6.0206, 0.1 gives -20, and
        // 0.0 gives minus infinity, which is why Ambient is tested with isinf.
        EXPECT_NEAR(bus_db("Music"), -6.0206, 1e-4);
        EXPECT_NEAR(bus_db("SFX"), -20.0, 1e-9);
        EXPECT_TRUE(std::isinf(bus_db("Ambient")));
        EXPECT_EQ(window.modes, std::vector<bool>{true});
        EXPECT_EQ(logs.count(LogLevel::ERROR), 0u);  // no "Bus not found": the buses came first
        ASSERT_NE(AudioManager::get(), nullptr);
        ASSERT_NE(SettingsManager::get(), nullptr);
        ASSERT_NE(SceneTransition::get(), nullptr);
        ASSERT_NE(Haptics::get(), nullptr);
        EXPECT_FALSE(Constants::IS_MOBILE);
        EXPECT_FALSE(Haptics::get()->available());
    }
    EXPECT_EQ(AudioManager::get(), nullptr);  // gone with their tree
    EXPECT_EQ(SettingsManager::get(), nullptr);
}

TEST_F(StartupFixture, HandheldAndHeadlessDecideVibrationAndAudio) {
    {
        SceneTree tree;
        ServiceStartup::start(tree, options("Android"));
        EXPECT_TRUE(Constants::IS_MOBILE);
        EXPECT_TRUE(Haptics::get()->available());
        EXPECT_TRUE(AudioManager::get()->is_active());
        EXPECT_EQ(window.modes, std::vector<bool>{false});  // no file: windowed
    }
    {
        SceneTree tree;
        ServiceStartup::Options o = options("Android");
        // With no backend and headless set, even a handheld system name leaves haptics unavailable
        // and audio inactive.
        o.audio_backend.reset();
        o.headless = true;
        LogCapture logs;
        ServiceStartup::start(tree, std::move(o));
        EXPECT_FALSE(Haptics::get()->available());
        EXPECT_FALSE(AudioManager::get()->is_active());
        EXPECT_EQ(AudioServer::get().get_bus_count(), 1);
        EXPECT_EQ(logs.size(), 0u);
    }
}

TEST(ServiceStartupEnv, HeadlessFromTheVideoDriverOrMissingDisplay) {
    const char* keep_driver = std::getenv("SDL_VIDEODRIVER");
    const char* keep_display = std::getenv("DISPLAY");
    const char* keep_wayland = std::getenv("WAYLAND_DISPLAY");
    // Copies are taken because a later setenv or unsetenv may invalidate the pointers getenv
    // returned.
    const std::string driver = keep_driver ? keep_driver : "", display = keep_display ? keep_display : "",
                      wayland = keep_wayland ? keep_wayland : "";
    // DISPLAY is set as well, so a true result can come only from the video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(ServiceStartup::display_is_headless());
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(ServiceStartup::display_is_headless());
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(ServiceStartup::display_is_headless());
    // All three variables are unset by now, so only those that existed before need to be put back.
    if (keep_driver) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    if (keep_display) setenv("DISPLAY", display.c_str(), 1);
    if (keep_wayland) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(ServiceStartup::system_name(), "Linux");
}
