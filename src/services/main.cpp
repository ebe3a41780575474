// The scenes of the server and the bot and recorder tools live outside the client; a start
// that names one that is not registered ends the process with an error.
#include "services/main.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"

namespace {
// Maps the arguments to a scene and a flag on entering the tree, then performs the change in a
// deferred call. A scene that is not registered quits with exit code 1; a missing autopilot
// overlay is only logged, and the client starts without it.
constexpr const char* TAG = "Main";
}

Main::Main(std::vector<String> user_args) : Node("Main"), _user_args(std::move(user_args)) {}

Main::Start Main::choose(const std::vector<String>& args) {
    // Matches whole arguments, so "--server=1" does not select the server.
    auto has = [&args](std::string_view flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    if (has("--server")) return {SERVER_SCENE, false};
    if (has("--questbot")) return {QUEST_BOT_SCENE, false};
    if (has("--botclient")) return {BOT_CLIENT_SCENE, false};
    for (const String& arg : args) {
        // Only the prefix is tested: "--autopilot=" with nothing after it also counts.
        if (arg.starts_with(AUTOPILOT_PREFIX)) return {CLIENT_SCENE, true};
    }
    return {CLIENT_SCENE, false};
}

void Main::_enter_tree() {
    const Start picked = choose(_user_args);
    // Captured by value because the local is gone when the call runs; its scene view points at a
    // static constant and stays valid.
    call_deferred([this, picked] { start(picked); });
}

void Main::start(Start picked) {
    SceneTree* tree = get_tree();
    // The node may have left the tree before the deferred call came.
    if (!tree) return;
    const String scene(picked.scene);
    if (!SceneRegistry::has(scene)) {
        log_error(TAG, str_format("Can't start %s: scene not available.", scene.c_str()));
        quit_process(1);
        return;
    }
    if (picked.autopilot) {
        std::unique_ptr<Node> overlay =
            SceneRegistry::has(AUTOPILOT_SCENE) ? SceneRegistry::instantiate(AUTOPILOT_SCENE) : nullptr;
        if (overlay) {
            // Added to the root rather than to the client scene, and before the scene change is
            // requested.
            tree->get_root()->add_child_node(std::move(overlay));
        } else {
            log_error(TAG, str_format("--autopilot: can't load %s", String(AUTOPILOT_SCENE).c_str()));
        }
    }
    tree->change_scene_to_file(scene);
}

void Main::quit_process(int exit_code) {
    if (SceneTree* tree = get_tree()) tree->quit(exit_code);
}
