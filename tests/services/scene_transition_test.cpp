// Screen fades on the stepped clock: timing, the scene change at full black, take-overs and
// what the overlay draws.
#include "services/scene_transition.h"

#include <gtest/gtest.h>

#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "services/fade_overlay.h"
#include "support/draw_recording.h"
#include "support/log_capture.h"

namespace {

// Steps SceneTransition through its fades with a fixed clock and compares the opacity at chosen
// moments with the expected curve. The fixture puts the fade node under the root, apart from the
// current scene, so it outlives the scene change it causes. A test scene registered globally
// counts how often it is built, which exposes a change that comes too early or twice. The last
// tests look at the recorded draw commands and at a node outside any tree.
struct TransitionFixture : ::testing::Test {
    SceneTree tree;
    SceneTransition* fade = nullptr;
    int built = 0;

    void SetUp() override {
        fade = tree.get_root()->add_child(std::make_unique<SceneTransition>());
        SceneRegistry::register_scene("test/Next", [this] {
            ++built;
            return std::make_unique<Node>("Next");
        });
        tree.set_current_scene(std::make_unique<Node>("First"));
    }
    void TearDown() override { SceneRegistry::unregister_scene("test/Next"); }

    void run(double seconds, double dt = 0.05) {
        // The small margin keeps rounding from adding a frame when the summed steps land a hair
        // under the target.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }
    String scene_name() const { return tree.get_current_scene() ? tree.get_current_scene()->get_name() : ""; }
};

}  // namespace

TEST_F(TransitionFixture, RestsTransparentAndIsTheInstance) {
    EXPECT_EQ(SceneTransition::get(), fade);
    EXPECT_DOUBLE_EQ(fade->get_opacity(), 0.0);
    ASSERT_NE(fade->get_node_or_null("Overlay"), nullptr);
    EXPECT_FALSE(fade->is_fading());
}

// Black is reached in 0.3 s, so the opacity is 0.5 at 0.15 s. The scene is built by the following
// frame, and clearing takes another 0.3 s.
TEST_F(TransitionFixture, FadeToChangesSceneAtFullBlackThenClears) {
    fade->fade_to("test/Next");
    EXPECT_EQ(scene_name(), "First");  // the caller is not held up
    run(0.15);
    EXPECT_NEAR(fade->get_opacity(), 0.5, 0.01);
    EXPECT_EQ(built, 0);
    run(0.15);
    EXPECT_NEAR(fade->get_opacity(), 1.0, 1e-6);
    run(0.05);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(scene_name(), "Next");
    run(0.3);
    EXPECT_NEAR(fade->get_opacity(), 0.0, 1e-6);
    EXPECT_FALSE(fade->is_fading());
    EXPECT_EQ(built, 1);
}

// 0.3 s to black, 0.5 s held until 0.8 s, then 0.3 s back, clear at 1.1 s. The checks fall at 0.3,
// 0.75, 0.95 and 1.15 s.
TEST_F(TransitionFixture, FlashBlackHoldsThenClears) {
    fade->flash_black(0.5);
    run(0.3);
    EXPECT_NEAR(fade->get_opacity(), 1.0, 1e-6);
    run(0.45);
    EXPECT_NEAR(fade->get_opacity(), 1.0, 1e-6);  // still held at 0.75 s
    run(0.2);                                     // 0.95 s: coming back
    EXPECT_LT(fade->get_opacity(), 1.0);
    EXPECT_GT(fade->get_opacity(), 0.0);
    run(0.2);
    EXPECT_NEAR(fade->get_opacity(), 0.0, 1e-6);
    EXPECT_EQ(scene_name(), "First");
}

TEST_F(TransitionFixture, SecondFadeTakesOverWithoutDoubleSceneChange) {
    fade->fade_to("test/Next");
    run(0.15);
    fade->fade_to("test/Next");  // a full fade again, from half black
    run(0.15);
    // The new fade starts from 0.5 and again takes 0.3 s, so halfway through it is at 0.5 + 0.5 /
    // 2 = 0.75.
    EXPECT_NEAR(fade->get_opacity(), 0.75, 0.01);
    EXPECT_EQ(built, 0);
    run(0.8);
    // The replaced fade must not deliver its own scene change as well, or this would be 2.
    EXPECT_EQ(built, 1);
    EXPECT_NEAR(fade->get_opacity(), 0.0, 1e-6);
}

// The failed change must not leave the screen black: 0.9 s covers both halves of the fade.
TEST_F(TransitionFixture, UnknownSceneStillFadesBack) {
    LogCapture logs;
    fade->fade_to("test/Missing");
    run(0.9);
    EXPECT_EQ(scene_name(), "First");
    EXPECT_NEAR(fade->get_opacity(), 0.0, 1e-6);
    EXPECT_TRUE(logs.has("[SceneRegistry] Scene not registered: test/Missing"));
}

TEST_F(TransitionFixture, OverlayCoversTheWholeScreenAboveOtherLayersOnlyWhileFading) {
    EXPECT_TRUE(record_draws(tree.get_root(), {640, 360}).empty());  // at rest nothing is drawn

    fade->flash_black(0.5);
    run(0.15);
    // Taken halfway to black, so the one rectangle has to carry the fade's opacity of 0.5 as its
    // alpha.
    const std::vector<DrawCommand> commands = record_draws(tree.get_root(), {640, 360});
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = commands[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::RECT);
    EXPECT_EQ(c.item, fade->get_overlay());
    EXPECT_EQ(c.canvas_layer, SceneTransition::LAYER);
    EXPECT_DOUBLE_EQ(c.rect.size.x, 640.0);
    EXPECT_DOUBLE_EQ(c.rect.size.y, 360.0);
    EXPECT_NEAR(c.color.a, 0.5, 0.02);
    EXPECT_FLOAT_EQ(c.color.r, 0.0f);
}

TEST(SceneTransition, OutsideTheTreeLogsAndDoesNothing) {
    LogCapture logs;
    // Never added to a tree, so it has no clock to fade on and doesn't become the shared instance.
    SceneTransition fade;
    fade.fade_to("test/Next");
    EXPECT_TRUE(logs.has("[SceneTransition] Not in the scene tree; can't fade."));
    EXPECT_DOUBLE_EQ(fade.get_opacity(), 0.0);
    EXPECT_EQ(SceneTransition::get(), nullptr);
}
