// Homing: each frame one step toward where the target stands now.
#include "client/entities/spell_projectile.h"

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/canvas.h"

void SpellProjectile::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SpellProjectile>(); });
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
    if (here.distance_to(goal) <= step) {
        _landed = true;
        queue_free();
    }
}

void SpellProjectile::_draw(Canvas& canvas) {
    canvas.draw_circle(Vector2(), 7.0, color.with_alpha(0.35f));
    canvas.draw_circle(Vector2(), 3.5, color);
}
