// The puff's look and its end.
#include "client/entities/smoke_puff.h"

#include "client/entities/scene_art.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/sprite_frames.h"

void SmokePuff::register_scene() {
    SceneRegistry::register_scene(SCENE, [] {
        auto puff = std::make_unique<SmokePuff>();
        puff->apply_art(SceneArt::load(SCENE));
        return puff;
    });
}

void SmokePuff::apply_art(const SceneArt& art) {
    if (!art.frames) return;
    const auto names = art.frames->get_animation_names();
    texture = art.frames->get_frame_texture(names.front(), 0);
    // A drawn puff is seen at its own size; the untextured one is a square of scale_amount px.
    if (texture) scale_amount = 1.0;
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
