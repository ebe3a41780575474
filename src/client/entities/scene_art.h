// The art and settings a view scene carries in its scene file "<scene path>.json" below the
// content root: one sheet cut into a frame grid, its named animations, where the frame stands,
// and the view's own settings. Read once per scene; a missing file or sheet leaves no frames, so
// the view draws its stand-in.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/variant.h"
#include "platform/core/vector2.h"

class AnimatedSprite2D;
class Sprite2D;
class SpriteFrames;

class SceneArt {
public:
    static constexpr const char* TAG = "SceneArt";
    static constexpr double DEFAULT_FPS = 5.0;

    // The scene file was read (it may still hold no frames).
    bool found = false;
    // "" when the file names none: the view keeps its own.
    String display_name;
    bool rise_on_spawn = false;
    // Where the frame's centre is drawn, from the view's origin.
    Vector2 offset;
    // Null without a sheet or without any animation that lies on it.
    std::shared_ptr<SpriteFrames> frames;

    // The scene's art, read on first use below the current content root and kept.
    static const SceneArt& load(std::string_view scene_path);
    // The art of a parsed scene file; `where` names it in warnings.
    static SceneArt parse(const Variant& file, std::string_view where);
    // Forgets every scene read (tests change the content root).
    static void clear();

    // Puts the frames on the sprite, centred at the offset; false (the sprite untouched) without.
    bool apply_to(AnimatedSprite2D& sprite) const;
    // A still sprite shows the first frame of the first animation (or of the named one); false
    // without frames (or without that animation).
    bool apply_to(Sprite2D& sprite) const;
    bool apply_to(Sprite2D& sprite, std::string_view animation) const;
};
