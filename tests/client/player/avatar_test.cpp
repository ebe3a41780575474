// Player avatars: the glide and snap rules of a tick, facing, the hit-point bar by setting and
// combat, dash trails and the local camera's zoom.
#include "client/player/avatar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../ui/panel_fixture.h"
#include "client/player/local_player.h"
#include "client/player/remote_player.h"
#include "client/player/villager_sprite.h"
#include "client/vfx/combat_bar.h"
#include "platform/core/input_event.h"
#include "platform/render/camera_2d.h"
#include "services/settings_manager.h"
#include "shared/world_map.h"

namespace {

// Drives avatars on a stepped scene tree and checks what a tick leaves behind: position, facing,
// bar visibility and zoom. The fixture adds a settings manager first, since the bar test changes a
// setting on it while an avatar is live. Tests move an avatar by handing it a tile, then let time
// pass with run_for or a single frame. A check made with no frame in between therefore shows what
// the call did by itself, while one made after run_for shows the effect of elapsed time.
class AvatarTest : public PanelTest {
protected:
    AvatarTest() { settings = add_settings(); }
    RemotePlayer* remote(Vector2i tile) {
        auto* a = add(std::make_unique<RemotePlayer>());
        a->setup("ann", tile, 10, 10, "female/skin2/cloth3");
        return a;
    }
    // Splits the time into steps of at most 0.05 s, so 0.12 runs as 0.05, 0.05 and 0.02. The 1e-9
    // bound keeps rounding residue from adding a stray, almost empty frame.
    void run_for(double seconds) {
        for (; seconds > 1e-9; seconds -= 0.05) frame(std::min(0.05, seconds));
    }
    SettingsManager* settings = nullptr;
};

TEST_F(AvatarTest, SetupSnapsToTheTileCentreWithTheNameAndLook) {
    RemotePlayer* a = remote({10, 20});
    // Tiles are 32 px wide and the position is the tile's centre: 10 * 32 + 16 = 336 and 20 * 32 +
    // 16 = 656.
    EXPECT_EQ(a->position, Vector2(336.0, 656.0));
    EXPECT_FALSE(a->is_moving());
    EXPECT_EQ(a->get_username(), "ann");
    EXPECT_EQ(a->get_body()->get_appearance(), "female/skin2/cloth3");
    // No sheets here: the placeholder figure stands in.
    EXPECT_TRUE(a->get_body()->is_placeholder());
}

struct MoveCase {
    const char* name;
    Vector2i next;
    bool glides;
    double speed;  // px/s when gliding
};

// A glide takes 0.6 s whatever its length, so speed grows with distance: five tiles are 160 px at
// about 267 px/s. The last case marks the limit, as six tiles arrive within the call with no frame
// run.
TEST_F(AvatarTest, TicksGlideOneOrTwoTilesInATickAndJumpFarther) {
    const std::vector<MoveCase> cases = {
        {"walk", {11, 20}, true, 32.0 / 0.6},
        {"run", {12, 20}, true, 64.0 / 0.6},
        {"five tiles glide", {15, 20}, true, 160.0 / 0.6},
        {"six tiles jump", {16, 20}, false, 0.0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        RemotePlayer* a = remote({10, 20});
        a->snap_to_tile(c.next);
        EXPECT_EQ(a->is_moving(), c.glides);
        if (c.glides) {
            EXPECT_NEAR(a->get_step_speed(), c.speed, 1e-6);
            run_for(0.3);
            EXPECT_NE(a->position, WorldMap::tile_center(c.next));
            // Brings the total to 0.65 s, just past the 0.6 s glide; the check at 0.3 s fell
            // halfway.
            run_for(0.35);
            EXPECT_FALSE(a->is_moving());
        }
        EXPECT_EQ(a->position, WorldMap::tile_center(c.next));
        // Each case starts from a new avatar at the same tile, so the old one is queued for
        // removal and a frame is run before the next.
        a->queue_free();
        frame();
    }
}

TEST_F(AvatarTest, ARepeatedTileEndsTheGlideAtOnce) {
    RemotePlayer* a = remote({10, 20});
    a->snap_to_tile({11, 20});
    frame(0.1);
    // Only 0.1 s of the 0.6 s glide has passed, so the avatar is still between tiles when the same
    // tile arrives again.
    a->snap_to_tile({11, 20});
    EXPECT_FALSE(a->is_moving());
    EXPECT_EQ(a->get_visual_position(), WorldMap::tile_center({11, 20}));
}

TEST_F(AvatarTest, FacingFollowsHorizontalStepsAndKeepsThroughVerticalOnes) {
    RemotePlayer* a = remote({10, 20});
    a->snap_to_tile({9, 20});
    EXPECT_TRUE(a->is_facing_left());
    a->snap_to_tile({9, 21});
    EXPECT_TRUE(a->is_facing_left());
    a->snap_to_tile({10, 21});
    EXPECT_FALSE(a->is_facing_left());
    a->snap_to_tile({10, 20});
    EXPECT_FALSE(a->is_facing_left());
}

TEST_F(AvatarTest, TheBarShowsForFourSecondsAfterCombatOrAlwaysWhenAskedFor) {
    settings->hp_bar_combat_only = true;
    RemotePlayer* a = remote({10, 20});
    frame();
    EXPECT_FALSE(a->is_bar_shown());
    a->flag_combat();
    frame();
    EXPECT_TRUE(a->is_bar_shown());
    // With 3.8 s the bar is still inside its four seconds; the next 0.3 s takes it to at least 4.1
    // s and past them.
    run_for(3.8);
    EXPECT_TRUE(a->is_bar_shown());
    run_for(0.3);
    EXPECT_FALSE(a->is_bar_shown());
    settings->hp_bar_combat_only = false;
    frame();
    EXPECT_TRUE(a->is_bar_shown());
}

TEST_F(AvatarTest, TheGreenShareIsClampedToTheBar) {
    struct Case {
        int current, maximum;
        double width;
    };
    // The full bar is 32 wide, so 5 of 10 gives 16. Values above the maximum or below zero stop at
    // the ends, and a maximum of zero gives an empty bar.
    for (const Case& c : std::vector<Case>{
             {10, 10, 32.0}, {5, 10, 16.0}, {0, 10, 0.0}, {25, 10, 32.0}, {-3, 10, 0.0}, {4, 0, 0.0}}) {
        EXPECT_DOUBLE_EQ(CombatBar::green_width(c.current, c.maximum), c.width)
            << c.current << "/" << c.maximum;
    }
}

TEST_F(AvatarTest, ADashJumpsToTheDestinationAndEndsDashMode) {
    auto* me = add(std::make_unique<LocalPlayer>());
    me->setup("me", {10, 20});
    me->enter_dash_mode();
    me->play_dash_trail({10, 20}, {13, 20});
    // No frame has run since the dash, so the new position and the end of dash mode come from the
    // call itself.
    EXPECT_FALSE(me->is_moving());
    EXPECT_EQ(me->position, WorldMap::tile_center({13, 20}));
    EXPECT_FALSE(me->is_in_dash_mode());
    run_for(0.3);
    EXPECT_EQ(me->scale, Vector2(1.0, 1.0));
}

TEST_F(AvatarTest, TheWheelZoomsWithinItsLimitsAndTheMiddleButtonResets) {
    auto* me = add(std::make_unique<LocalPlayer>());
    me->setup("me", {10, 20});
    auto wheel = [&](MouseButton b, bool pressed = true) {
        tree.push_input(InputEvent::mouse_button(Vector2(5, 5), b, pressed));
        frame();
    };
    for (int i = 0; i < 10; ++i) wheel(MouseButton::WHEEL_UP);
    // Ten notches at a factor of 1.1 give about 2.59, still under the limit of 3.0; the twelfth
    // would reach about 3.14 and is held there.
    EXPECT_NEAR(me->get_camera()->zoom.x, std::pow(1.1, 10), 1e-9);
    for (int i = 0; i < 5; ++i) wheel(MouseButton::WHEEL_UP);
    EXPECT_DOUBLE_EQ(me->get_camera()->zoom.y, 3.0);
    // Releasing the middle button must leave the zoom alone; only the press resets it.
    wheel(MouseButton::MIDDLE, false);
    EXPECT_DOUBLE_EQ(me->get_camera()->zoom.x, 3.0);
    wheel(MouseButton::MIDDLE);
    EXPECT_EQ(me->get_camera()->zoom, Vector2(1.0, 1.0));
    for (int i = 0; i < 20; ++i) wheel(MouseButton::WHEEL_DOWN);
    EXPECT_DOUBLE_EQ(me->get_camera()->zoom.x, 0.5);
}

}  // namespace
