// Named animations of texture frames, each with a rate, a loop flag and per-frame durations
// (relative: 2.0 shows a frame twice as long). Shared by every sprite that plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/rect2.h"
#include "platform/core/variant.h"
#include "platform/render/texture.h"

class SpriteFrames {
public:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration = 1.0;
        Rect2 region;  // the frame's cell of a sheet; empty means the whole texture
    };
    struct Animation {
        String name;
        double speed = 5.0;  // frames per second
        bool loop = true;
        std::vector<Frame> frames;
    };

    void add_animation(std::string_view name);
    bool has_animation(std::string_view name) const;
    void remove_animation(std::string_view name);
    void clear();
    // In the order they were added.
    std::vector<String> get_animation_names() const;

    void set_animation_speed(std::string_view name, double fps);
    double get_animation_speed(std::string_view name) const;
    void set_animation_loop(std::string_view name, bool loop);
    bool get_animation_loop(std::string_view name) const;

    // `at` < 0 appends. A non-empty `region` shows only that rectangle of the texture, so one
    // sheet serves every frame.
    void add_frame(std::string_view name, std::shared_ptr<Texture> texture, double duration = 1.0,
                   int at = -1, Rect2 region = {});
    int get_frame_count(std::string_view name) const;
    // Null for a missing animation or frame.
    const std::shared_ptr<Texture>& get_frame_texture(std::string_view name, int index) const;
    double get_frame_duration(std::string_view name, int index) const;
    // The part of the frame's texture shown (the whole texture without a region); empty when
    // the frame is missing.
    Rect2 get_frame_region(std::string_view name, int index) const;
    // The frame's row, or nullptr for a missing animation or frame.
    const Frame* find_frame(std::string_view name, int index) const;
    // What get_frame_region answers for that frame.
    static Rect2 region_of(const Frame& frame);

    // The animation's row, or nullptr. It stays valid, and the answer for that name the same,
    // until the change count moves.
    const Animation* find(std::string_view name) const;
    // Counts every change of the table (an animation or frame added or removed, a rate or loop
    // flag set), so what a sprite looked up for its animation can be kept until the next one.
    uint64_t get_change_count() const { return _changes; }

private:
    Animation* find_mut(std::string_view name);
    std::vector<Animation> _animations;
    uint64_t _changes = 0;
};
