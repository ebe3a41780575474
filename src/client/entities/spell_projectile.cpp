// Homing: each frame one step toward where the target stands now.
#include "client/entities/spell_projectile.h"

#include "client/entities/scene_art.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_frames.h"

// Flies a bolt from its launch point to a moving target. The scene factory creates it and gives it
// art, but it stays still until launch() sets the start and target. From then on _process() reads
// the target's position anew each frame, and queues the bolt for deletion on arrival or when the
// target is gone.
void SpellProjectile::register_scene() {
    SceneRegistry::register_scene(SCENE, [] {
        auto bolt = std::make_unique<SpellProjectile>();
        bolt->apply_art(SceneArt::load(SCENE));
        return bolt;
    });
}

void SpellProjectile::apply_art(const SceneArt& art) {
    // The second test keeps a repeated call from adding another Sprite.
    if (!art.frames || get_sprite()) return;
    auto* sprite = add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
    art.apply_to(*sprite);
    sprite->play(art.frames->get_animation_names().front());
}

AnimatedSprite2D* SpellProjectile::get_sprite() const {
    return get_node_as<AnimatedSprite2D>("Sprite");
}

SpellProjectile::SpellProjectile(String name) : Node2D(std::move(name)) {
    set_process(true);
}

void SpellProjectile::launch(Vector2 from, Node2D* target) {
    set_global_position(from);
    _target = target;
    _launched = true;
}

void SpellProjectile::_process(double delta) {
    if (!_launched || _landed || is_queued_for_deletion()) return;
    Node2D* target = _target.get_live();
    if (!target) {
        log_warning("SpellProjectile", "target freed before projectile arrived — cleaning up");
        _launched = false;
        queue_free();
        return;
    }
    const Vector2 goal = target->get_global_position();
    const Vector2 here = get_global_position();
    const double step = SPEED * delta;
    set_global_position(here.move_toward(goal, step));
    // Measured from the position before the move: with a delta of 0.05 the step is 10 px, so a
    // target 8 px away is reached this frame. A lost target leaves _landed false, which tells the
    // two endings apart.
    if (here.distance_to(goal) <= step) {
        _landed = true;
        queue_free();
    }
}

void SpellProjectile::_draw(Canvas& canvas) {
    // The disc stands in for a bolt without art.
    if (get_sprite()) return;
    canvas.draw_circle(Vector2(), 7.0, color.with_alpha(0.35f));
    canvas.draw_circle(Vector2(), 3.5, color);
}
