// The start-up switch: which scene each set of user arguments starts, at the frame's end.
#include "services/main.h"

#include <gtest/gtest.h>

#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "support/log_capture.h"

namespace {

// Checks the choice of scene twice: Main::choose directly on argument lists, and a real Main node
// that replaces itself in a tree. Scenes are plain named nodes whose factories go into the global
// SceneRegistry, and TearDown takes them out again so that one test's scenes can't satisfy
// another's. start() makes Main the current scene, steps one frame and returns the name of
// whatever is current then. Scenes have to be registered before that call.
struct MainFixture : ::testing::Test {
    SceneTree tree;
    std::vector<String> registered;

    void add_scene(const String& path) {
        SceneRegistry::register_scene(path, [path] {
            // Named after the part behind the last slash, so server/Server becomes "Server".
            // Without a slash, npos + 1 wraps to 0 and the whole path is used.
            auto n = std::make_unique<Node>(path.substr(path.rfind('/') + 1));
            return n;
        });
        registered.push_back(path);
    }
    void TearDown() override {
        for (const String& p : registered) SceneRegistry::unregister_scene(p);
    }
    String start(std::vector<String> args) {
        tree.set_current_scene(std::make_unique<Main>(std::move(args)));
        EXPECT_EQ(tree.get_current_scene()->get_name(), "Main");  // nothing changes mid-frame
        tree.step(0.016);
        return tree.get_current_scene() ? tree.get_current_scene()->get_name() : "";
    }
};

}  // namespace

// Precedence follows a fixed ranking, not the order of the arguments: --server wins although
// --autopilot stands before it, and --questbot wins over an earlier --botclient. The flag in the
// result is true only for --autopilot= with no stronger switch present.
TEST(MainChoose, FirstMatchWins) {
    using S = Main::Start;
    struct Case {
        std::vector<String> args;
        S want;
    } cases[] = {
        {{}, {Main::CLIENT_SCENE, false}},
        {{"--unknown", "x"}, {Main::CLIENT_SCENE, false}},
        {{"--server"}, {Main::SERVER_SCENE, false}},
        {{"--autopilot=run.json", "--server"}, {Main::SERVER_SCENE, false}},
        {{"--botclient", "--questbot"}, {Main::QUEST_BOT_SCENE, false}},
        {{"--botclient"}, {Main::BOT_CLIENT_SCENE, false}},
        {{"--autopilot=run.json"}, {Main::CLIENT_SCENE, true}},
        {{"--autopilot"}, {Main::CLIENT_SCENE, false}},  // the prefix needs its "="
        {{"--server=1"}, {Main::CLIENT_SCENE, false}},
    };
    // The check on empty() guards the failure message, as args[0] doesn't exist for the first
    // case.
    for (const Case& c : cases) EXPECT_EQ(Main::choose(c.args), c.want) << (c.args.empty() ? "" : c.args[0]);
}

TEST_F(MainFixture, StartsTheClientSceneAtFrameEnd) {
    add_scene(String(Main::CLIENT_SCENE));
    EXPECT_EQ(start({}), "Client");
    EXPECT_FALSE(tree.is_quit_requested());
}

// The client scene is registered and could have started, yet a missing server scene ends the
// program instead of falling back to it.
TEST_F(MainFixture, MissingOutsideSceneQuitsWithCodeOne) {
    add_scene(String(Main::CLIENT_SCENE));
    LogCapture logs;
    start({"--server"});
    EXPECT_TRUE(tree.is_quit_requested());
    EXPECT_EQ(tree.get_exit_code(), 1);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Main] Can't start server/Server: scene not available."));
}

TEST_F(MainFixture, RegisteredOutsideSceneStarts) {
    add_scene(String(Main::QUEST_BOT_SCENE));
    EXPECT_EQ(start({"--questbot"}), "QuestBot");
}

TEST_F(MainFixture, AutopilotOverlayJoinsTheRoot) {
    add_scene(String(Main::CLIENT_SCENE));
    add_scene(String(Main::AUTOPILOT_SCENE));
    EXPECT_EQ(start({"--autopilot=plan"}), "Client");
    // The overlay sits under the root beside the client, which remains the current scene.
    EXPECT_NE(tree.get_root()->get_node_or_null("Autopilot"), nullptr);
}

// Unlike a missing server scene, a missing overlay is logged and start-up goes on.
TEST_F(MainFixture, MissingAutopilotStartsTheClientWithoutIt) {
    add_scene(String(Main::CLIENT_SCENE));
    LogCapture logs;
    EXPECT_EQ(start({"--autopilot=plan"}), "Client");
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Main] --autopilot: can't load tools/recorder/Autopilot"));
    EXPECT_FALSE(tree.is_quit_requested());
}
