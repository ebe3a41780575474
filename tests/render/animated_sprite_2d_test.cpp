// Animation timing on the stepped clock: frame advance, loops, finish, no restart, speed.
#include "platform/render/animated_sprite_2d.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"

namespace {

// Each frame is one pixel wider than the one before, starting at 4, so a test can tell from the
// texture's width which frame is shown.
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
    // Owned by the tree through the `unique_ptr` handed to `add_child`; this pointer is valid as
    // long as `tree` is.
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
    // At 10 fps a frame lasts 0.1 s. The running total goes 0.05, 0.11, 0.21, 0.31, 0.41, 0.66,
    // staying off exact multiples of 0.1 so that rounding can't change the frame. The wrap comes
    // at 0.4.
    for (const Step& st :
         {Step{0.05, 0}, Step{0.06, 1}, Step{0.1, 2}, Step{0.1, 3}, Step{0.1, 0}, Step{0.25, 2}}) {
        s.tree.step(st.delta);
        EXPECT_EQ(s.sprite->get_frame(), st.frame);
    }
    EXPECT_EQ(looped, 1);
    // The last step crosses two frames at once, and each still signals: 1, 2, 3, 0, 1, 2 makes six
    // changes.
    EXPECT_EQ(changes, 6);
}

TEST(AnimatedSprite2D, OneShotStopsOnItsLastFrameAndSignalsOnce) {
    Scene s;
    s.sprite->set_sprite_frames(frames_with("death", 3, 10.0, false));
    int finished = 0;
    s.sprite->animation_finished.connect([&] { ++finished; });
    s.sprite->play("death");
    // Three frames end at 0.3 s, so most of these steps come after the finish and must neither
    // move the frame nor signal again.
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
    // Paused at 0.15 s, halfway through frame 1. Playing the same animation again must carry on
    // from there, unlike after a finish, where it starts over.
    s.sprite->pause();
    s.sprite->play("attack");
    EXPECT_EQ(s.sprite->get_frame(), 1);
    EXPECT_NEAR(s.sprite->get_frame_progress(), 0.5, 1e-9);
    // 0.15 + 0.2 = 0.35 s passes the end at 0.3 and finishes a second time. Had `play` restarted
    // the animation, 0.2 s would not have reached the end.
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
    // Code that calls `play` on every tick relies on this: the running animation keeps both its
    // frame and its progress, while a different one starts at frame 0.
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
    // 0.33 s at 10 fps is frame 3 with 0.3 of it shown. Both values must survive the switch, where
    // a plain `play` of another animation would go back to frame 0.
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
    // Two ordinary frames take 2/16 s. The extra nanosecond steps just past the boundary, so
    // rounding can't leave the sprite on frame 1.
    s.tree.step(2.0 / 16.0 + 1e-9);
    EXPECT_EQ(s.sprite->get_frame(), 2);
    // The third frame has duration 2 and so lasts 2/16 s. At 1.9/16 it is still showing; another
    // 0.2/16 makes 2.1/16 and ends the animation.
    s.tree.step(1.9 / 16.0);
    EXPECT_TRUE(s.sprite->is_playing());
    s.tree.step(0.2 / 16.0);
    EXPECT_FALSE(s.sprite->is_playing());
}

TEST(AnimatedSprite2D, SheetFramesShowTheirCell) {
    auto sheet = Texture::from_image(Image(64, 32), "sheet");
    auto f = std::make_shared<SpriteFrames>();
    f->add_animation("walk");
    // An index of -1 appends, so the second call becomes frame 1, the right-hand cell of the
    // sheet.
    f->add_frame("walk", sheet, 1.0, -1, Rect2(0, 0, 32, 32));
    f->add_frame("walk", sheet, 1.0, -1, Rect2(32, 0, 32, 32));
    f->add_animation("idle");
    f->add_frame("idle", sheet);  // no region: the whole texture
    // This sprite stands outside any tree: its frame is set directly, so no clock is needed.
    AnimatedSprite2D s;
    s.set_sprite_frames(f);
    s.play("walk");
    s.set_frame(1);
    EXPECT_EQ(s.get_current_region(), Rect2(32, 0, 32, 32));
    // The rectangle takes the size of the cell, not of the sheet, and is centred on the origin: 32
    // / 2 = 16 to each side.
    EXPECT_EQ(s.get_rect(), Rect2(-16, -16, 32, 32));
    s.play("idle");
    EXPECT_EQ(s.get_current_region(), Rect2(0, 0, 64, 32));
    // A frame index past the end gives an empty rectangle.
    EXPECT_EQ(f->get_frame_region("idle", 5), Rect2());
}

// The sprite keeps the row of its animation between frames: whatever changes in the table, it
// shows what a look-up by name would find now, and steps at the rate the table holds now.
TEST(AnimatedSprite2D, WhatItShowsFollowsEveryChangeOfItsFrames) {
    struct Case {
        const char* what;
        std::function<void(SpriteFrames&)> change;
        int frame_after_step;  // from frame 1 half shown, 0.1 s on
    };
    // Each change hits the sprite at 0.15 s, halfway through frame 1. At 10 fps another 0.1 s
    // leads to frame 2. At 20 fps the rest of frame 1 takes 0.025 s and frame 2 takes 0.05, which
    // leaves 0.025 s in frame 3. With no animation or no rate, the sprite stays on 1. A frame put
    // in front doesn't shift the index: frame 1 then shows what was frame 0.
    const Case cases[] = {
        {"nothing", [](SpriteFrames&) {}, 2},
        // Enough rows to move the table in memory.
        {"many animations added",
         [](SpriteFrames& f) {
             for (int i = 0; i < 64; ++i) f.add_animation(str_format("extra%d", i));
         },
         2},
        {"its animation removed", [](SpriteFrames& f) { f.remove_animation("walk"); }, 1},
        {"the table emptied", [](SpriteFrames& f) { f.clear(); }, 1},
        {"its animation made again with other frames",
         [](SpriteFrames& f) {
             f.remove_animation("walk");
             f.add_animation("walk");
             f.set_animation_speed("walk", 10.0);
             for (int i = 0; i < 3; ++i) f.add_frame("walk", Texture::from_image(Image(20 + i, 4)));
         },
         2},
        {"an animation before it removed", [](SpriteFrames& f) { f.remove_animation("idle"); }, 2},
        {"a frame put in front",
         [](SpriteFrames& f) { f.add_frame("walk", Texture::from_image(Image(30, 4)), 1.0, 0); }, 2},
        {"its rate set to nothing", [](SpriteFrames& f) { f.set_animation_speed("walk", 0.0); }, 1},
        {"its rate doubled", [](SpriteFrames& f) { f.set_animation_speed("walk", 20.0); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        // "idle" is added before "walk", so removing it moves the row the sprite is playing from.
        auto frames = frames_with("idle", 2, 5.0, true);
        frames->add_animation("walk");
        frames->set_animation_speed("walk", 10.0);
        for (int i = 0; i < 4; ++i) frames->add_frame("walk", Texture::from_image(Image(10 + i, 4)));
        s.sprite->set_sprite_frames(frames);
        s.sprite->play("walk");
        s.tree.step(0.15);
        ASSERT_EQ(s.sprite->get_frame(), 1);
        ASSERT_EQ(s.sprite->get_current_texture()->get_width(), 11);
        c.change(*frames);
        // Compared before any further step: the change must show at once, not at the next frame.
        // The expected values come from a fresh look-up by name, so the same checks also cover an
        // animation that is gone.
        EXPECT_EQ(s.sprite->get_current_texture(), frames->get_frame_texture("walk", 1));
        EXPECT_EQ(s.sprite->get_current_region(), frames->get_frame_region("walk", 1));
        EXPECT_EQ(s.sprite->get_playing_speed(), frames->get_animation_speed("walk"));
        s.tree.step(0.1);
        EXPECT_EQ(s.sprite->get_frame(), c.frame_after_step);
        EXPECT_EQ(s.sprite->get_current_texture(), frames->get_frame_texture("walk", c.frame_after_step));
    }
}

TEST(AnimatedSprite2D, NewFramesOrAnotherAnimationAreLookedUpAnew) {
    Scene s;
    auto first = frames_with("walk", 3, 10.0, true);
    first->add_animation("run");
    first->add_frame("run", Texture::from_image(Image(40, 4)));
    s.sprite->set_sprite_frames(first);
    s.sprite->play("walk");
    EXPECT_EQ(s.sprite->get_current_texture()->get_width(), 4);
    s.sprite->play("run");
    EXPECT_EQ(s.sprite->get_current_texture()->get_width(), 40);
    // Other frames with an animation of the same name.
    s.sprite->set_sprite_frames(frames_with("run", 2, 10.0, true));
    s.sprite->play("run");
    EXPECT_EQ(s.sprite->get_current_texture()->get_width(), 4);
    // Without frames the sprite has no texture and an empty rectangle, and asking for either is
    // allowed.
    s.sprite->set_sprite_frames(nullptr);
    EXPECT_EQ(s.sprite->get_current_texture(), nullptr);
    EXPECT_EQ(s.sprite->get_rect(), Rect2());
}
