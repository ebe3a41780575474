// Frame timing: progress runs from 0 to 1 over one frame's share of the animation rate;
// leftover time carries into the next frame so long steps skip frames rather than lag.
#include "platform/render/animated_sprite_2d.h"

#include <algorithm>

#include "platform/render/canvas.h"

AnimatedSprite2D::AnimatedSprite2D(String name) : Node2D(std::move(name)) {
    set_process(true);
}

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<SpriteFrames> frames) {
    _frames = std::move(frames);
    forget_shown();
    if (_frames && !_frames->has_animation(_animation)) {
        const auto names = _frames->get_animation_names();
        if (!names.empty()) _animation = names.front();
    }
    _frame = 0;
    _progress = 0.0;
    frame_changed.emit();
}

void AnimatedSprite2D::set_animation(std::string_view name) {
    if (name == _animation) return;
    _animation = String(name);
    forget_shown();
    _frame = 0;
    _progress = 0.0;
    animation_changed.emit();
    frame_changed.emit();
}

void AnimatedSprite2D::play(std::string_view name, double custom_speed) {
    const std::string_view target = name.empty() ? std::string_view(_animation) : name;
    if (!_frames || !_frames->has_animation(target)) return;
    _custom_speed = custom_speed;
    if (target == _animation && _playing) return;
    set_animation(target);
    // A one-shot that already ran to its end plays again from the start (the next attack or
    // swing), while a paused one resumes where it stopped.
    const SpriteFrames::Animation* anim = shown();
    if (anim && !anim->loop && _frame >= static_cast<int>(anim->frames.size()) - 1 && _progress >= 1.0) {
        _progress = 0.0;
        if (_frame != 0) {
            _frame = 0;
            frame_changed.emit();
        }
    }
    _playing = true;
}

void AnimatedSprite2D::play_keeping_frame(std::string_view name) {
    if (!_frames || !_frames->has_animation(name)) return;
    const int frame = _frame;
    const double progress = _progress;
    set_animation(name);
    set_frame_and_progress(frame, progress);
    _playing = true;
}

void AnimatedSprite2D::stop() {
    _playing = false;
    _frame = 0;
    _progress = 0.0;
}

void AnimatedSprite2D::pause() {
    _playing = false;
}

void AnimatedSprite2D::set_frame(int frame) {
    set_frame_and_progress(frame, 0.0);
}

void AnimatedSprite2D::set_frame_and_progress(int frame, double progress) {
    const SpriteFrames::Animation* anim = shown();
    const int count = anim ? static_cast<int>(anim->frames.size()) : 0;
    frame = count > 0 ? std::clamp(frame, 0, count - 1) : 0;
    _progress = std::clamp(progress, 0.0, 1.0);
    if (frame == _frame) return;
    _frame = frame;
    frame_changed.emit();
}

double AnimatedSprite2D::get_playing_speed() const {
    const SpriteFrames::Animation* anim = _playing ? shown() : nullptr;
    return anim ? anim->speed * speed_scale * _custom_speed : 0.0;
}

const std::shared_ptr<Texture>& AnimatedSprite2D::get_current_texture() const {
    static const std::shared_ptr<Texture> none;
    const SpriteFrames::Frame* frame = shown_frame();
    return frame ? frame->texture : none;
}

Rect2 AnimatedSprite2D::get_current_region() const {
    const SpriteFrames::Frame* frame = shown_frame();
    return frame ? SpriteFrames::region_of(*frame) : Rect2();
}

Rect2 AnimatedSprite2D::get_rect() const {
    if (!_frames) return {};
    return rect_for(get_current_region().size);
}

const SpriteFrames::Animation* AnimatedSprite2D::shown() const {
    if (!_frames) return nullptr;
    if (_shown_in != _frames.get() || _shown_change != _frames->get_change_count()) {
        _shown = _frames->find(_animation);
        _shown_in = _frames.get();
        _shown_change = _frames->get_change_count();
    }
    return _shown;
}

const SpriteFrames::Frame* AnimatedSprite2D::shown_frame() const {
    const SpriteFrames::Animation* anim = shown();
    if (!anim || _frame < 0 || _frame >= static_cast<int>(anim->frames.size())) return nullptr;
    return &anim->frames[static_cast<size_t>(_frame)];
}

Rect2 AnimatedSprite2D::rect_for(Vector2 size) const {
    return Rect2(centered ? offset - Canvas::centring_offset(size) : offset, size);
}

void AnimatedSprite2D::_process(double delta) {
    double remaining = delta;
    // Bounded: a huge step cannot spin here for ever.
    for (int guard = 0; guard < 4096 && remaining > 0.0; ++guard) {
        // Read every round: a signal slot may have switched animation or frames.
        if (!_playing || !_frames) return;
        const SpriteFrames::Animation* anim = shown();
        if (!anim || anim->frames.empty()) return;
        const double fps = anim->speed * speed_scale * _custom_speed;
        if (fps <= 0.0) return;
        const int count = static_cast<int>(anim->frames.size());
        if (_frame >= count) _frame = 0;
        const double frame_time = anim->frames[_frame].duration / fps;
        const double left = (1.0 - _progress) * frame_time;
        if (remaining < left) {
            _progress += remaining / frame_time;
            return;
        }
        remaining -= left;
        _progress = 0.0;
        if (_frame + 1 < count) {
            ++_frame;
            frame_changed.emit();
        } else if (anim->loop) {
            _frame = 0;
            animation_looped.emit();
            frame_changed.emit();
        } else {
            _progress = 1.0;
            _playing = false;
            animation_finished.emit();
            return;
        }
    }
}

void AnimatedSprite2D::_draw(Canvas& canvas) {
    const SpriteFrames::Frame* frame = shown_frame();
    if (!frame || !frame->texture) return;
    const Rect2 region = SpriteFrames::region_of(*frame);
    canvas.draw_texture_rect_region(frame->texture.get(), rect_for(region.size), region, Color(), flip_h,
                                    flip_v);
}
