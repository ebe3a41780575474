// Process entry: opens the window (or runs headless), starts the process-wide services,
// registers the client's scenes, hands the command line to the start-up switch and runs the
// frame loop until something quits.
#include "services/main.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "client/button_haptics.h"
#include "client/client.h"
#include "client/debug/input_script.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/game_loop.h"
#include "platform/render/render_window.h"
#include "platform/ui/gui.h"
#include "services/service_startup.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void on_signal(int) {
    g_interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Images and surfaces are large and come and go with screens (the login panorama and its
    // scaled copy leave with the login screen). A fixed threshold keeps them in their own
    // mappings, given back when freed; glibc's sliding one would keep them in the heap after the
    // first such free, so the client would stay as large as its largest screen.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // "--headless" is the entry's own; "--" may separate the user arguments.
    bool headless = false;
    std::vector<String> user_args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg != "--") {
            user_args.emplace_back(arg);
        }
    }
    headless = headless || ServiceStartup::display_is_headless();

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    RenderWindow window;
    RenderWindow::Settings settings;
    settings.renderer = RenderWindow::parse_renderer_choice(std::getenv(RenderWindow::RENDERER_ENV));
    if (!headless && !window.open(RenderWindow::Mode::WINDOWED, settings)) {
        log_warning("Main", "No window could be opened; running headless.");
        headless = true;
    }
    if (headless) window.open(RenderWindow::Mode::HEADLESS, RenderWindow::Settings{});

    SceneTree tree;
    ServiceStartup::Options options;
    options.headless = headless;
    options.window = headless ? nullptr : &window;
    ServiceStartup::start(tree, std::move(options));
    // Before any scene exists, so every button of every screen taps when it is pressed.
    ButtonHaptics::install();
    Client::register_scenes();
    tree.set_current_scene(std::make_unique<Main>(std::move(user_args)));

    // Input routing and focus for every screen's controls, laid out at 1280 x 720 and scaled to
    // the window.
    Gui gui(tree);
    gui.set_window_size(Vector2(window.get_size().x, window.get_size().y));
    // World hit areas (ground items, the wisp) are hit where the camera shows them.
    gui.set_screen_to_world([&tree](Vector2 screen) {
        const Camera2D* camera = Camera2D::find_current(tree.get_root());
        return camera ? camera->screen_to_world(screen) : screen;
    });
    // End-to-end runs drive the client through the window's event queue.
    std::unique_ptr<InputScript> script = headless ? nullptr : InputScript::from_environment();

    GameLoop loop(tree, window);
    // The feedback form's screenshot and context read the screen through it.
    ScreenSource::install(&loop);
    double delta = 1.0 / 60.0;
    while (!g_interrupted && loop.run_frame(delta)) {
        // The interface is designed at 1280 x 720 and scales with the window (cheap when unchanged).
        gui.set_window_size(Vector2(window.get_size().x, window.get_size().y));
        if (script) script->update(tree, window, loop);
        delta = loop.pacer().end_frame(window.is_focused());
    }
    return tree.get_exit_code();
}
