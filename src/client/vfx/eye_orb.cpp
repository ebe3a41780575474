// Hover and flight, and which animation follows which.
#include "client/vfx/eye_orb.h"

#include <algorithm>

#include "client/entities/scene_art.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/image.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"

namespace {

// An orb is started by hover() or fly(), and the mode they set decides what _process() does: count
// down and fade, or move towards the goal. The sprite's finished signal drives the rest, taking a
// hovering orb from "spawn" to "loop" and freeing a landed one after "impact". Sprites that come
// without frames get the generated disc for all three animations.
std::shared_ptr<SpriteFrames> eye_frames() {
    const auto disc =
        TextureCache::generated("<eye_orb>", [] { return PointLight2D::make_radial_image(20); });
    auto frames = std::make_shared<SpriteFrames>();
    frames->remove_animation("default");
    for (const char* name : {"spawn", "loop", "impact"}) {
        frames->add_animation(name);
        frames->set_animation_speed(name, 12.0);
        // Only "loop" repeats; the other two must end, because their finished signal moves the orb
        // on.
        frames->set_animation_loop(name, std::string_view(name) == "loop");
        for (int i = 0; i < 3; ++i) frames->add_frame(name, disc);
    }
    return frames;
}

}  // namespace

void EyeOrb::register_scene() {
    SceneRegistry::register_scene(SCENE, [] {
        auto orb = std::make_unique<EyeOrb>();
        // Drawn art has its own colours; the tint is for the generated disc.
        AnimatedSprite2D* sprite = orb->get_sprite();
        if (sprite && SceneArt::load(SCENE).apply_to(*sprite)) sprite->modulate = Color(1, 1, 1, 1);
        return orb;
    });
}

EyeOrb::EyeOrb(String name) : Node2D(std::move(name)) {
    auto* sprite = add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
    sprite->modulate = Color(0.9f, 0.3f, 0.85f, 1.0f);
    sprite->animation_finished.connect(this, &EyeOrb::_on_sprite_animation_finished);
    set_process(true);
}

AnimatedSprite2D* EyeOrb::get_sprite() const {
    return get_node_as<AnimatedSprite2D>("Sprite");
}

void EyeOrb::hover(Vector2 pos, double seconds) {
    position = pos;
    // A zero or negative duration still gives a short life. Lives below FADE_SECONDS start partly
    // faded: 0.1 s begins at no more than half opacity.
    _life = std::max(seconds, MIN_LIFE);
    _mode = Mode::HOVER;
    if (AnimatedSprite2D* sprite = get_sprite()) {
        if (!sprite->get_sprite_frames()) sprite->set_sprite_frames(eye_frames());
        sprite->play("spawn");
    }
}

void EyeOrb::fly(Vector2 from, Vector2 to) {
    position = from;
    _goal = to;
    _mode = Mode::FLY;
    if (AnimatedSprite2D* sprite = get_sprite()) {
        if (!sprite->get_sprite_frames()) sprite->set_sprite_frames(eye_frames());
        sprite->play("loop");
    }
}

void EyeOrb::_process(double delta) {
    // Once landed, the orb stops moving and waits for the impact animation to end.
    if (_mode == Mode::FLY && !_landed) {
        const double step = SPEED * delta;
        // Compared before moving, so the last step counts as arrival even if it would overshoot.
        // At 60 frames per second a step is about 4.3 px.
        const bool arrives = position.distance_to(_goal) <= step;
        position = position.move_toward(_goal, step);
        if (!arrives) return;
        _landed = true;
        AnimatedSprite2D* sprite = get_sprite();
        const auto& frames = sprite ? sprite->get_sprite_frames() : nullptr;
        // With no impact animation there would be no finished signal to free the orb, so it goes
        // at once.
        if (!frames || !frames->has_animation("impact")) {
            queue_free();
            return;
        }
        sprite->play("impact");
        return;
    }
    if (_mode == Mode::HOVER) {
        _life -= delta;
        // Fades the node rather than the sprite, leaving the sprite's tint alone. The alpha stays
        // 1 until the last 0.2 s; with 0.05 s left it is 0.25.
        modulate.a = static_cast<float>(std::clamp(_life / FADE_SECONDS, 0.0, 1.0));
        if (_life <= 0.0) queue_free();
    }
}

void EyeOrb::_on_sprite_animation_finished() {
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite) return;
    // The mode is checked too, so a flying orb doesn't react to the end of "spawn".
    if (sprite->get_animation() == "spawn" && _mode == Mode::HOVER) {
        sprite->play("loop");
    } else if (sprite->get_animation() == "impact" && _landed) {
        queue_free();
    }
}
