// The enemy view: facing on four- and eight-facing sheets, walk and idle by still ticks, the
// hurt flinch against attacks, timed steps, fallbacks and death.
#include "client/entities/goblin.h"

#include <gtest/gtest.h>

#include "../ui/account_fixture.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_frames.h"
#include "shared/world_map.h"

namespace {

// Builds enemy views on made-up sheets, drives them by direct calls and stepped frames, and reads
// back which animation plays. The two lists hold the facing suffixes a sheet may offer, and
// goblin() joins them to stems to name its animations before it puts the view in the tree. In the
// tests snap_to_tile() stands for a tick, while run_for() moves the clock that timed steps and
// death depend on.
const std::vector<std::string_view> FOUR = {"right", "down", "left", "up"};
const std::vector<std::string_view> EIGHT = {"right", "down_right", "down", "down_left",
                                             "left",  "up_left",    "up",   "up_right"};

class GoblinTest : public AccountScreenTest {
protected:
    // A view at (10, 10) whose sheet has each stem for each facing, looping, with `frames`
    // frames at `fps`; "attack", "hurt" and "death" are one-shots.
    Goblin* goblin(const std::vector<std::string_view>& facings,
                   const std::vector<std::string_view>& stems = {"idle", "walk", "attack", "hurt", "death"},
                   int frame_count = 4, double fps = 10.0) {
        auto g = std::make_unique<Goblin>();
        auto frames = std::make_shared<SpriteFrames>();
        // Dropped so that the sheet offers nothing but the stem and facing names; the fallback
        // tests depend on knowing exactly what is there.
        frames->remove_animation("default");
        for (std::string_view stem : stems) {
            for (std::string_view f : facings) {
                const String name = String(stem) + "_" + String(f);
                frames->add_animation(name);
                frames->set_animation_speed(name, fps);
                // Stems such as "slam" and "spin" are one-shots too, which the step timing test
                // needs.
                frames->set_animation_loop(name, stem == "idle" || stem == "walk");
                for (int i = 0; i < frame_count; ++i) frames->add_frame(name, nullptr);
            }
        }
        g->get_sprite()->set_sprite_frames(frames);
        Goblin* view = add(std::move(g));
        view->setup(1, {10, 10}, 5, 5);
        return view;
    }
    const String& anim(Goblin* g) const { return g->get_sprite()->get_animation(); }
    // Advances in frames of 0.01 s with a shorter last one if needed; the 1e-9 margin keeps
    // rounding residue from adding an extra, almost empty frame.
    void run_for(double seconds) {
        for (; seconds > 1e-9; seconds -= 0.01) frame(std::min(0.01, seconds));
    }
};

TEST_F(GoblinTest, StepsFaceTheirWayOnEachKindOfSheet) {
    struct Case {
        Vector2i step;
        const char* four;
        const char* eight;
    };
    // With four facings a diagonal step takes its horizontal part, so (-1, 1) gives "left" where
    // an eight-facing sheet gives "down_left".
    const std::vector<Case> cases = {
        {{-1, 1}, "left", "down_left"}, {{1, 1}, "right", "down_right"}, {{0, -1}, "up", "up"},
        {{1, -1}, "right", "up_right"}, {{0, 1}, "down", "down"},        {{-1, 0}, "left", "left"},
    };
    for (const Case& c : cases) {
        Goblin* four = goblin(FOUR);
        Goblin* eight = goblin(EIGHT);
        four->snap_to_tile(Vector2i(10, 10) + c.step);
        eight->snap_to_tile(Vector2i(10, 10) + c.step);
        EXPECT_EQ(four->get_facing(), c.four) << c.step.x << "," << c.step.y;
        EXPECT_EQ(eight->get_facing(), c.eight) << c.step.x << "," << c.step.y;
        EXPECT_EQ(four->position, WorldMap::tile_center(Vector2i(10, 10) + c.step));
    }
}

TEST_F(GoblinTest, AWalkerIdlesFromTheSecondStillTick) {
    Goblin* g = goblin(FOUR);
    g->snap_to_tile({11, 10});
    EXPECT_EQ(anim(g), "walk_right");
    // The first tick on the same tile still counts as walking, so one late or repeated position
    // does not break the walk; the next one turns it to idle.
    g->snap_to_tile({11, 10});
    EXPECT_EQ(anim(g), "walk_right");
    g->snap_to_tile({11, 10});
    EXPECT_EQ(anim(g), "idle_right");
}

TEST_F(GoblinTest, AnAttackAndAHitInOneTickShowNoFlinchWhicheverComesFirst) {
    Goblin* a = goblin(FOUR);
    a->play_attack();
    a->update_hp(3, 5);
    EXPECT_EQ(anim(a), "attack_down");

    Goblin* b = goblin(FOUR);
    b->update_hp(3, 5);
    // The flinch from the line above is already showing here, so the attack has to replace it.
    b->play_attack();
    EXPECT_EQ(anim(b), "attack_down");

    // A tick later a hit flinches; a killing blow does not.
    a->snap_to_tile({10, 10});
    a->update_hp(2, 5);
    EXPECT_EQ(anim(a), "hurt_down");
    Goblin* c = goblin(FOUR);
    c->snap_to_tile({10, 10});
    c->update_hp(0, 5);
    EXPECT_NE(anim(c), "hurt_down");
}

TEST_F(GoblinTest, StepsLastAtLeastAMomentAndOneShotsFitTheirStep) {
    Goblin* g = goblin(FOUR, {"idle", "slam", "spin"}, 8, 10.0);
    // Eight frames at 10 fps take 0.8 s, so fitting "slam" into 0.4 s needs speed 2.0. "missing"
    // has no animation and is skipped without using up its 1.0 s.
    ASSERT_TRUE(g->play_steps({{"slam", 0.4}, {"missing", 1.0}, {"spin", 0.01}}));
    EXPECT_EQ(anim(g), "slam_down");
    EXPECT_DOUBLE_EQ(g->get_sprite()->speed_scale, 2.0);
    EXPECT_TRUE(g->is_busy());
    run_for(0.41);
    EXPECT_EQ(anim(g), "spin_down");
    // "spin" asked for 0.01 s but is still held about 0.03 s after it began, and has ended 0.03 s
    // later.
    run_for(0.03);
    EXPECT_TRUE(g->is_busy());
    run_for(0.03);
    EXPECT_FALSE(g->is_busy());
    EXPECT_EQ(anim(g), "idle_down");
    EXPECT_FALSE(g->play_steps({{"missing", 1.0}}));
}

TEST_F(GoblinTest, AMissingAnimationFallsBackToIdleDownOrKeepsWhatPlays) {
    Goblin* g = goblin({"down"}, {"idle"});
    g->snap_to_tile({11, 10});
    EXPECT_EQ(anim(g), "idle_down");
    Goblin* bare = goblin({"up"}, {"idle"});
    // This sheet has no idle_down to fall back to, so the animation is compared with whatever
    // played before the step.
    const String before = anim(bare);
    bare->snap_to_tile({11, 10});
    EXPECT_EQ(anim(bare), before);
}

TEST_F(GoblinTest, AStepWithoutAnAnimationForATurnedFacingShowsIdleDown) {
    Goblin* g = goblin({"down"}, {"idle", "slam", "roar"});
    ASSERT_TRUE(g->play_steps({{"slam", 0.2}, {"roar", 0.2}}));
    EXPECT_EQ(anim(g), "slam_down");
    // Turns the view right during "slam", so the second step looks for roar_right, which this
    // sheet lacks. The step still keeps its 0.2 s, hence busy.
    g->face_toward(g->get_global_position() + Vector2(32, 0));
    run_for(0.21);
    EXPECT_TRUE(g->is_busy());
    EXPECT_EQ(anim(g), "idle_down") << "not the slam of the step before";
}

TEST_F(GoblinTest, DeathHidesTheNameAndFreesTheViewAfterItsAnimationAndFade) {
    Goblin* g = goblin(FOUR, {"idle", "death"}, 4, 10.0);
    // The view frees itself, so g must not be used after the fade; the reference reads as null by
    // then.
    NodeRef<Goblin> ref(g);
    g->play_death();
    EXPECT_TRUE(g->is_dying());
    EXPECT_EQ(g->get_hp_current(), 0);
    EXPECT_FALSE(g->get_name_label()->is_visible());
    // Four frames at 10 fps give 0.4 s of animation. The view is still there 0.85 s after that and
    // gone by 0.95 s.
    run_for(0.4 + 0.85);
    EXPECT_TRUE(ref.get());
    run_for(0.1);
    EXPECT_FALSE(ref.get());
}

}  // namespace
