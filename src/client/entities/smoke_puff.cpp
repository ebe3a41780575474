// The puff's look and its end.
#include "client/entities/smoke_puff.h"

#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"

void SmokePuff::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SmokePuff>(); });
}

SmokePuff::SmokePuff(String name) : CpuParticles2D(std::move(name)) {
    set_amount(14);
    lifetime = 0.9;
    one_shot = true;
    explosiveness = 0.85;
    direction = Vector2(0.0, -1.0);
    spread_degrees = 70.0;
    gravity = Vector2(0.0, -18.0);
    initial_velocity_min = 12.0;
    initial_velocity_max = 30.0;
    scale_amount = 5.0;
    color = Color(0.78f, 0.74f, 0.68f, 0.7f);
}

void SmokePuff::_enter_tree() {
    CpuParticles2D::_enter_tree();
    // Timed once: a puff moved between layers keeps its first end.
    if (_timed || !get_tree()) return;
    _timed = true;
    get_tree()->create_timer(
        lifetime + LINGER, [this] { queue_free(); }, this);
}
