// Animation tables, kept in insertion order.
#include "platform/render/sprite_frames.h"

#include <algorithm>

namespace {
// Holds a small table of animations searched by name, each with its list of frames. Changes go
// through the mutable lookup and raise the change count, which tells holders of a looked-up row to
// look it up again. Reads of a missing animation or frame give a neutral value instead of failing;
// the empty texture here exists so that a getter returning a reference has something lasting to
// refer to.
const std::shared_ptr<Texture> NO_TEXTURE;
}

const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
    for (const auto& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

SpriteFrames::Animation* SpriteFrames::find_mut(std::string_view name) {
    // Reuses the const search; dropping const is sound because this method runs only on a
    // non-const object.
    return const_cast<Animation*>(static_cast<const SpriteFrames*>(this)->find(name));
}

void SpriteFrames::add_animation(std::string_view name) {
    // An existing name keeps its frames, rate and loop flag, and the count does not move.
    if (find(name)) return;
    ++_changes;
    _animations.push_back(Animation{String(name), 5.0, true, {}});
}

bool SpriteFrames::has_animation(std::string_view name) const {
    return find(name) != nullptr;
}

void SpriteFrames::remove_animation(std::string_view name) {
    // Removal shifts later rows in the vector, so pointers to other animations may go stale as
    // well. The count moves even if no name matched, costing holders just one extra lookup.
    ++_changes;
    std::erase_if(_animations, [&](const Animation& a) { return a.name == name; });
}

void SpriteFrames::clear() {
    ++_changes;
    _animations.clear();
}

std::vector<String> SpriteFrames::get_animation_names() const {
    std::vector<String> out;
    for (const auto& a : _animations) out.push_back(a.name);
    return out;
}

void SpriteFrames::set_animation_speed(std::string_view name, double fps) {
    if (auto* a = find_mut(name)) {
        // A negative rate is stored as 0.
        a->speed = std::max(0.0, fps);
        ++_changes;
    }
}

double SpriteFrames::get_animation_speed(std::string_view name) const {
    const auto* a = find(name);
    return a ? a->speed : 0.0;
}

void SpriteFrames::set_animation_loop(std::string_view name, bool loop) {
    if (auto* a = find_mut(name)) {
        a->loop = loop;
        ++_changes;
    }
}

bool SpriteFrames::get_animation_loop(std::string_view name) const {
    const auto* a = find(name);
    return a ? a->loop : false;
}

void SpriteFrames::add_frame(std::string_view name, std::shared_ptr<Texture> texture, double duration, int at,
                             Rect2 region) {
    auto* a = find_mut(name);
    if (!a) return;
    ++_changes;
    // A zero or negative duration becomes 1.0, so stored durations are always positive.
    Frame f{std::move(texture), duration > 0.0 ? duration : 1.0, region};
    // With 3 frames, `at` 1 inserts before the second, while -1, 3 or more append.
    if (at < 0 || at >= static_cast<int>(a->frames.size()))
        a->frames.push_back(std::move(f));
    else
        a->frames.insert(a->frames.begin() + at, std::move(f));
}

int SpriteFrames::get_frame_count(std::string_view name) const {
    const auto* a = find(name);
    return a ? static_cast<int>(a->frames.size()) : 0;
}

const std::shared_ptr<Texture>& SpriteFrames::get_frame_texture(std::string_view name, int index) const {
    const auto* a = find(name);
    if (!a || index < 0 || index >= static_cast<int>(a->frames.size())) return NO_TEXTURE;
    return a->frames[index].texture;
}

double SpriteFrames::get_frame_duration(std::string_view name, int index) const {
    const auto* a = find(name);
    // A missing frame answers 1.0, the normal length, so a caller can divide by it.
    if (!a || index < 0 || index >= static_cast<int>(a->frames.size())) return 1.0;
    return a->frames[index].duration;
}

Rect2 SpriteFrames::get_frame_region(std::string_view name, int index) const {
    const Frame* f = find_frame(name, index);
    return f ? region_of(*f) : Rect2();
}

const SpriteFrames::Frame* SpriteFrames::find_frame(std::string_view name, int index) const {
    const auto* a = find(name);
    if (!a || index < 0 || index >= static_cast<int>(a->frames.size())) return nullptr;
    return &a->frames[static_cast<size_t>(index)];
}

Rect2 SpriteFrames::region_of(const Frame& frame) {
    // Both sides must be positive; a region with one side 0 counts as empty and shows the whole
    // texture.
    if (frame.region.size.x > 0 && frame.region.size.y > 0) return frame.region;
    if (!frame.texture) return {};
    return Rect2(0, 0, frame.texture->get_width(), frame.texture->get_height());
}
