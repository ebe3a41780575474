// Process entry: starts the process-wide services, registers the client's scenes, hands the
// command line to the start-up switch and runs the frame loop until something quits.
#include "services/main.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>
#include <vector>

#include "client/client.h"
#include "platform/core/scene_tree.h"
#include "services/service_startup.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// A stalled frame (debugger, suspended laptop) must not become one giant step.
constexpr double MAX_STEP_SECONDS = 0.25;

volatile std::sig_atomic_t g_interrupted = 0;
void on_signal(int) {
    g_interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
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

    SceneTree tree;
    ServiceStartup::Options options;
    options.headless = headless;
    ServiceStartup::start(tree, std::move(options));
    Client::register_scenes();
    tree.set_current_scene(std::make_unique<Main>(std::move(user_args)));

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!tree.is_quit_requested()) {
        if (g_interrupted) tree.quit(0);
        const auto now = clock::now();
        const double delta = std::min(std::chrono::duration<double>(now - last).count(), MAX_STEP_SECONDS);
        last = now;
        tree.step(delta);
        const auto frame_end =
            now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
        std::this_thread::sleep_until(frame_end);
    }
    return tree.get_exit_code();
}
