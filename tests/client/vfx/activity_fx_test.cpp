// The activity effect: starting, turning and ending an activity, the swing's timing and end
// state, the stunned look, and icons missing on disk.
#include "client/vfx/activity_fx.h"

#include <gtest/gtest.h>

#include "../ui/account_fixture.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/sprite_2d.h"

namespace {

// Runs an ActivityFx beside a body sprite under one avatar node and checks what each activity does
// to the tool, head icon, stars, emitters and body. The fixture writes the icon files and joins
// the effect to the body; tests then call set_activity and step the clock with run in frames of
// 0.01 s. The icon cache is static and outlives a test, so it is emptied both before and after
// each one. The body's place at (0, -28) is the rest position that swings must return to.
class ActivityFxTest : public AccountScreenTest {
protected:
    ActivityFxTest() {
        ActivityFx::clear_icon_cache();
        // No pickaxe is written, which the test of missing icons relies on.
        for (const char* tool : {"woodcutting_axe", "coins", "fishing_rod"})
            write_png(std::string("assets/items/") + tool + ".png", Image(16, 16, Color(1, 1, 1, 1)));
        auto* avatar = add(std::make_unique<Node2D>("Avatar"));
        body = avatar->add_child(std::make_unique<AnimatedSprite2D>("Body"));
        body->position = Vector2(0.0, -28.0);
        fx = avatar->add_child(std::make_unique<ActivityFx>());
        fx->set_body(body);
    }
    ~ActivityFxTest() override { ActivityFx::clear_icon_cache(); }
    void run(double seconds) {
        // Rounded and not cut off, because a quotient that lands just under a whole number would
        // otherwise lose a frame.
        const int n = static_cast<int>(std::lround(seconds / 0.01));
        for (int i = 0; i < n; ++i) frame(0.01);
    }
    AnimatedSprite2D* body = nullptr;
    ActivityFx* fx = nullptr;
};

// Facings as set_activity takes them. East and west mirror the tool, while south draws it
// unflipped.
constexpr int EAST = 0, SOUTH = 2, WEST = 4;

}  // namespace

TEST_F(ActivityFxTest, ChoppingSwingsOncePerTickLeaningIntoTheStroke) {
    fx->set_activity(Activity::CHOP, EAST);
    EXPECT_TRUE(fx->is_busy());
    Sprite2D* tool = fx->get_tool();
    EXPECT_TRUE(tool->is_visible());
    EXPECT_FALSE(tool->flip_h);
    EXPECT_EQ(tool->position, Vector2(12.0, -18.0));
    EXPECT_EQ(tool->offset, Vector2(-6.0, -26.0));
    EXPECT_TRUE(fx->get_head_icon()->is_visible());
    EXPECT_FALSE(fx->get_stars()->is_visible());
    EXPECT_EQ(fx->get_target_fx()->position, Vector2(26.0, -8.0));

    frame(0.01);  // the first swing starts on the next frame
    EXPECT_EQ(fx->get_swing_count(), 1);
    EXPECT_LT(tool->rotation, 0.0);  // the stroke starts from behind, at -1
    EXPECT_GT(tool->rotation, -1.0);
    // At 0.12 s the lean is at its full 3 px towards the east, with the body stretched 6% in width
    // and squashed 6% in height.
    run(0.11);
    EXPECT_NEAR(body->position.x, 3.0, 1e-6);
    EXPECT_NEAR(body->position.y, -28.0, 1e-6);
    EXPECT_NEAR(body->scale.x, 1.06, 1e-6);
    EXPECT_NEAR(body->scale.y, 0.94, 1e-6);
    run(0.03);  // the stroke lands (0.14 s): the tree shakes
    EXPECT_NEAR(tool->rotation, 0.55, 0.05);
    EXPECT_TRUE(fx->get_emitter("shake")->is_emitting());
    EXPECT_FALSE(fx->get_emitter("chips")->is_emitting());
    run(0.25);
    EXPECT_EQ(body->position, Vector2(0.0, -28.0));
    EXPECT_EQ(body->scale, Vector2(1.0, 1.0));
    // Between strokes the tool waits drawn back at -0.6, not at zero; only stopping the activity
    // sets it to zero.
    EXPECT_NEAR(tool->rotation, -0.6, 1e-6);
    // The clock now reads 0.60 s, but the swing began on the frame that ended at 0.01 s, so the
    // 0.6 s cycle is still one frame short.
    run(0.2);
    EXPECT_EQ(fx->get_swing_count(), 1);
    run(0.01);  // 0.6 s after the first swing
    EXPECT_EQ(fx->get_swing_count(), 2);
}

TEST_F(ActivityFxTest, TheSameActivityRestartsNothingAndANewFacingOnlyTurnsTheTool) {
    fx->set_activity(Activity::CHOP, EAST);
    frame(0.01);
    run(0.3);
    fx->set_activity(Activity::CHOP, EAST);
    fx->set_activity(Activity::CHOP, WEST);
    Sprite2D* tool = fx->get_tool();
    EXPECT_TRUE(tool->flip_h);
    EXPECT_EQ(tool->position, Vector2(-12.0, -18.0));
    // The position is simply negated for west, but the offset is not: its x goes from -6 to -26
    // while y stays the same.
    EXPECT_EQ(tool->offset, Vector2(-26.0, -26.0));
    EXPECT_TRUE(body->flip_h);
    EXPECT_EQ(fx->get_target_fx()->position, Vector2(-26.0, -8.0));
    // The clock is at 0.60 s, one frame before the second swing is due. Had either call above
    // restarted the work, a new swing would have begun on the very next frame and the count would
    // differ here.
    run(0.29);
    EXPECT_EQ(fx->get_swing_count(), 1);  // the cycle ran on
    run(0.02);
    EXPECT_EQ(fx->get_swing_count(), 2);
    // Facing south keeps the body's last side.
    fx->set_activity(Activity::CHOP, SOUTH);
    EXPECT_TRUE(body->flip_h);
    EXPECT_FALSE(tool->flip_h);
}

TEST_F(ActivityFxTest, AStunnedAvatarShowsTurningStarsAndNeitherIconNorSwing) {
    fx->set_activity(Activity::STUNNED, EAST);
    EXPECT_TRUE(fx->get_stars()->is_visible());
    EXPECT_FALSE(fx->get_head_icon()->is_visible());
    EXPECT_FALSE(fx->get_tool()->is_visible());
    run(1.5);
    EXPECT_EQ(fx->get_swing_count(), 0);
    // The stars turn at 4 radians a second, so 1.5 s gives 6. A chop would have swung three times
    // in that span.
    EXPECT_NEAR(fx->get_stars()->rotation, 6.0, 1e-6);
    EXPECT_EQ(body->position, Vector2(0.0, -28.0));
}

TEST_F(ActivityFxTest, StoppingMidSwingPutsTheBodyBackAndWorkStops) {
    fx->set_activity(Activity::CHOP, EAST);
    run(0.08);
    // Without a displaced body the checks after the stop would pass even if nothing were put back.
    ASSERT_NE(body->position, Vector2(0.0, -28.0));
    fx->set_activity(Activity::NONE, EAST);
    EXPECT_FALSE(fx->is_busy());
    // No frame has run since the call, so set_activity itself must restore the body.
    EXPECT_EQ(body->position, Vector2(0.0, -28.0));
    EXPECT_EQ(body->scale, Vector2(1.0, 1.0));
    EXPECT_DOUBLE_EQ(fx->get_tool()->rotation, 0.0);
    EXPECT_FALSE(fx->get_tool()->is_visible());
    const Vector2 icon_at = fx->get_head_icon()->position;
    run(1.0);
    EXPECT_EQ(body->position, Vector2(0.0, -28.0));
    EXPECT_EQ(fx->get_head_icon()->position, icon_at);
    // Stopping keeps the count, and a full second, longer than one cycle, adds no swing to it.
    EXPECT_EQ(fx->get_swing_count(), 1);

    // Starting again from rest takes the body's place anew.
    body->position = Vector2(2.0, -30.0);
    fx->set_activity(Activity::ROD, SOUTH);
    EXPECT_EQ(fx->get_rest_position(), Vector2(2.0, -30.0));
}

TEST_F(ActivityFxTest, IconsMissingOnDiskAreLoggedOnceAndPickpocketingShowsNoTool) {
    fx->set_activity(Activity::MINE, EAST);
    auto* other = add(std::make_unique<ActivityFx>("Other"));
    // This effect was never given a body, so starting an activity has to work without one. It asks
    // for the same missing icon, and the single log line shows that the miss is remembered across
    // instances.
    other->set_activity(Activity::MINE, SOUTH);
    EXPECT_EQ(logs.count_containing("[ActivityFx] No icon for 'pickaxe' (assets/items/pickaxe.png)"), 1u);
    EXPECT_FALSE(fx->get_tool()->is_visible());
    EXPECT_FALSE(fx->get_head_icon()->is_visible());
    frame(0.01);
    EXPECT_EQ(fx->get_swing_count(), 1);  // the body still works without a tool

    fx->set_activity(Activity::PICKPOCKET, EAST);
    EXPECT_TRUE(fx->get_head_icon()->is_visible());
    EXPECT_FALSE(fx->get_tool()->is_visible());
}

TEST_F(ActivityFxTest, IconsComeFromTheTextureCacheSoANewCacheLoadsThemAgain) {
    const auto first = ActivityFx::tool_icon("woodcutting_axe");
    ASSERT_TRUE(first);
    EXPECT_EQ(ActivityFx::tool_icon("woodcutting_axe"), first);
    TextureCache::clear();  // the renderer went: its textures are dead
    const auto again = ActivityFx::tool_icon("woodcutting_axe");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    // The reloaded icon is the very texture the shared cache holds, so clearing that cache is
    // enough to make the effect drop its old one.
    EXPECT_EQ(TextureCache::find("assets/items/woodcutting_axe.png"), again);
}
