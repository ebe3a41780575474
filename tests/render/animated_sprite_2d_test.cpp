// Animation timing on the stepped clock: frame advance, loops, finish, no restart, speed.
#include "platform/render/animated_sprite_2d.h"

#include <gtest/gtest.h>

#include "platform/core/scene_tree.h"
#include "platform/render/image.h"

namespace {

std::shared_ptr<SpriteFrames> frames_with(const char* name, int count, double fps, bool loop) {
    auto f = std::make_shared<SpriteFrames>();
    f->add_animation(name);
    f->set_animation_speed(name, fps);
    f->set_animation_loop(name, loop);
    for (int i = 0; i < count; ++i) f->add_frame(name, Texture::from_image(Image(4 + i, 4)));
    return f;
}

struct Scene {
    SceneTree tree;
    AnimatedSprite2D* sprite;
    Scene() { sprite = tree.get_root()->add_child(std::make_unique<AnimatedSprite2D>("Body")); }
};

}  // namespace

TEST(AnimatedSprite2D, AdvancesAtTheAnimationRateAndLoops) {
    Scene s;
    s.sprite->set_sprite_frames(frames_with("walk", 4, 10.0, true));
    int looped = 0, changes = 0;
    s.sprite->animation_looped.connect([&] { ++looped; });
    s.sprite->frame_changed.connect([&] { ++changes; });
    s.sprite->play("walk");
    struct Step {
        double delta;
        int frame;
    };
    for (const Step& st :
         {Step{0.05, 0}, Step{0.06, 1}, Step{0.1, 2}, Step{0.1, 3}, Step{0.1, 0}, Step{0.25, 2}}) {
        s.tree.step(st.delta);
        EXPECT_EQ(s.sprite->get_frame(), st.frame);
    }
    EXPECT_EQ(looped, 1);
    EXPECT_EQ(changes, 6);
}

TEST(AnimatedSprite2D, OneShotStopsOnItsLastFrameAndSignalsOnce) {
    Scene s;
    s.sprite->set_sprite_frames(frames_with("death", 3, 10.0, false));
    int finished = 0;
    s.sprite->animation_finished.connect([&] { ++finished; });
    s.sprite->play("death");
    for (int i = 0; i < 10; ++i) s.tree.step(0.1);
    EXPECT_EQ(s.sprite->get_frame(), 2);
    EXPECT_FALSE(s.sprite->is_playing());
    EXPECT_EQ(finished, 1);
}

TEST(AnimatedSprite2D, AFinishedOneShotPlaysAgainFromTheStartAndAPausedOneResumes) {
    Scene s;
    s.sprite->set_sprite_frames(frames_with("attack", 3, 10.0, false));
    int finished = 0;
    s.sprite->animation_finished.connect([&] { ++finished; });
    s.sprite->play("attack");
    s.tree.step(0.35);
    ASSERT_EQ(finished, 1);
    // The next attack swings again rather than sitting on the last frame.
    s.sprite->play("attack");
    EXPECT_TRUE(s.sprite->is_playing());
    EXPECT_EQ(s.sprite->get_frame(), 0);
    s.tree.step(0.15);
    EXPECT_EQ(s.sprite->get_frame(), 1);
    EXPECT_EQ(finished, 1);
    s.sprite->pause();
    s.sprite->play("attack");
    EXPECT_EQ(s.sprite->get_frame(), 1);
    EXPECT_NEAR(s.sprite->get_frame_progress(), 0.5, 1e-9);
    s.tree.step(0.2);
    EXPECT_EQ(finished, 2);
}

TEST(AnimatedSprite2D, PlayingTheRunningAnimationDoesNotRestartIt) {
    Scene s;
    auto f = frames_with("walk", 4, 10.0, true);
    f->add_animation("idle");
    f->add_frame("idle", Texture::from_image(Image(4, 4)));
    s.sprite->set_sprite_frames(f);
    s.sprite->play("walk");
    s.tree.step(0.25);
    ASSERT_EQ(s.sprite->get_frame(), 2);
    s.sprite->play("walk");
    EXPECT_EQ(s.sprite->get_frame(), 2);
    EXPECT_NEAR(s.sprite->get_frame_progress(), 0.5, 1e-9);
    s.sprite->play("idle");
    EXPECT_EQ(s.sprite->get_frame(), 0);
    s.sprite->play("missing");  // ignored
    EXPECT_EQ(s.sprite->get_animation(), "idle");
}

TEST(AnimatedSprite2D, SwitchingKeepingTheFrameCarriesFrameAndProgress) {
    Scene s;
    auto f = frames_with("attack_left", 6, 10.0, false);
    f->add_animation("attack_right");
    f->set_animation_speed("attack_right", 10.0);
    for (int i = 0; i < 6; ++i) f->add_frame("attack_right", Texture::from_image(Image(4, 4)));
    s.sprite->set_sprite_frames(f);
    s.sprite->play("attack_left");
    s.tree.step(0.33);
    s.sprite->play_keeping_frame("attack_right");
    EXPECT_EQ(s.sprite->get_animation(), "attack_right");
    EXPECT_EQ(s.sprite->get_frame(), 3);
    EXPECT_NEAR(s.sprite->get_frame_progress(), 0.3, 1e-6);
    EXPECT_TRUE(s.sprite->is_playing());
}

TEST(AnimatedSprite2D, SpeedScaleAndFrameDurations) {
    Scene s;
    auto f = frames_with("swing", 2, 8.0, false);
    f->add_frame("swing", Texture::from_image(Image(4, 4)), 2.0);  // the third frame lasts twice as long
    s.sprite->set_sprite_frames(f);
    s.sprite->speed_scale = 2.0;  // 16 fps
    s.sprite->play("swing");
    EXPECT_DOUBLE_EQ(s.sprite->get_playing_speed(), 16.0);
    s.tree.step(2.0 / 16.0 + 1e-9);
    EXPECT_EQ(s.sprite->get_frame(), 2);
    s.tree.step(1.9 / 16.0);
    EXPECT_TRUE(s.sprite->is_playing());
    s.tree.step(0.2 / 16.0);
    EXPECT_FALSE(s.sprite->is_playing());
}

TEST(AnimatedSprite2D, SheetFramesShowTheirCell) {
    auto sheet = Texture::from_image(Image(64, 32), "sheet");
    auto f = std::make_shared<SpriteFrames>();
    f->add_animation("walk");
    f->add_frame("walk", sheet, 1.0, -1, Rect2(0, 0, 32, 32));
    f->add_frame("walk", sheet, 1.0, -1, Rect2(32, 0, 32, 32));
    f->add_animation("idle");
    f->add_frame("idle", sheet);  // no region: the whole texture
    AnimatedSprite2D s;
    s.set_sprite_frames(f);
    s.play("walk");
    s.set_frame(1);
    EXPECT_EQ(s.get_current_region(), Rect2(32, 0, 32, 32));
    EXPECT_EQ(s.get_rect(), Rect2(-16, -16, 32, 32));
    s.play("idle");
    EXPECT_EQ(s.get_current_region(), Rect2(0, 0, 64, 32));
    EXPECT_EQ(f->get_frame_region("idle", 5), Rect2());
}
