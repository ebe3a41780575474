// A sprite that plays the animations of a `SpriteFrames` on the tree's clock. Playing the
// animation that already runs does not restart it.
#pragma once

#include <memory>

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/sprite_frames.h"

class AnimatedSprite2D : public Node2D, public CanvasDrawable {
public:
    explicit AnimatedSprite2D(String name = "AnimatedSprite2D");

    void set_sprite_frames(std::shared_ptr<SpriteFrames> frames);
    const std::shared_ptr<SpriteFrames>& get_sprite_frames() const { return _frames; }

    // "" plays the current animation. A missing animation is ignored. A one-shot that finished
    // starts over; a paused animation resumes.
    void play(std::string_view name = "", double custom_speed = 1.0);
    // Switches to another animation at the same frame and progress (clamped to its length),
    // the way a character turns mid-swing.
    void play_keeping_frame(std::string_view name);
    void stop();   // back to frame 0
    void pause();  // keeps the frame
    bool is_playing() const { return _playing; }

    // Selects an animation without playing it; frame and progress restart.
    void set_animation(std::string_view name);
    const String& get_animation() const { return _animation; }
    void set_frame(int frame);
    int get_frame() const { return _frame; }
    void set_frame_and_progress(int frame, double progress);
    double get_frame_progress() const { return _progress; }

    double speed_scale = 1.0;
    bool centered = true;
    Vector2 offset;
    bool flip_h = false;
    bool flip_v = false;

    // Frames shown per second right now (animation rate x speed scale x custom speed).
    double get_playing_speed() const;
    const std::shared_ptr<Texture>& get_current_texture() const;
    // The shown part of that texture (its sheet cell), empty without a frame.
    Rect2 get_current_region() const;
    Rect2 get_rect() const;

    Signal<> frame_changed;
    Signal<> animation_changed;
    Signal<> animation_finished;  // a non-looping animation reached its last frame
    Signal<> animation_looped;

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;
    // The row of the animation shown, or nullptr. Every visible sprite asks for it on every
    // frame, so it is looked up by name only after the animation, the frames or their table
    // changed.
    const SpriteFrames::Animation* shown() const;

private:
    Rect2 rect_for(Vector2 size) const;
    const SpriteFrames::Frame* shown_frame() const;
    void forget_shown() { _shown_in = nullptr; }

    std::shared_ptr<SpriteFrames> _frames;
    String _animation = "default";
    int _frame = 0;
    double _progress = 0.0;
    double _custom_speed = 1.0;
    bool _playing = false;
    mutable const SpriteFrames::Animation* _shown = nullptr;
    mutable const SpriteFrames* _shown_in = nullptr;  // null: look up again
    mutable uint64_t _shown_change = 0;               // the table's change count at the look-up
};
