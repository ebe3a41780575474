// The axe's spin and its chain of hops, one tween of moves and strike callbacks.
#include "client/entities/energy_axe.h"

#include "client/entities/scene_art.h"
#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"

// Builds the axe for the scene registry and runs its flight as a single tween, in which moves and
// strike callbacks alternate in list order and a last callback frees the node. The spin is
// separate: _process turns the child sprite while the tween moves the parent.
void EnergyAxe::register_scene() {
    SceneRegistry::register_scene(SCENE, [] {
        auto axe = std::make_unique<EnergyAxe>();
        Sprite2D* sprite = axe->get_sprite();
        if (sprite && !SceneArt::load(SCENE).apply_to(*sprite))
            sprite->set_texture(TextureCache::placeholder());
        return axe;
    });
}

EnergyAxe::EnergyAxe(String name) : Node2D(std::move(name)) {
    add_child(std::make_unique<Sprite2D>("Sprite"));
    set_process(true);
}

Sprite2D* EnergyAxe::get_sprite() const {
    return get_node_as<Sprite2D>("Sprite");
}

void EnergyAxe::_process(double delta) {
    if (Sprite2D* sprite = get_sprite()) sprite->rotation += SPIN_RADIANS_PER_SECOND * delta;
}

void EnergyAxe::run(Vector2 center, const std::vector<Target>& targets) {
    position = center;
    if (targets.empty()) {
        queue_free();
        return;
    }
    auto t = create_tween();
    t->set_trans(Tween::Trans::SINE);
    for (const Target& target : targets) {
        t->tween_property<Vector2>([this] { return position; }, [this](const Vector2& p) { position = p; },
                                   target.pos, HOP_TIME);
        // Copied because the callback fires after run has returned, when the caller's list may be
        // gone. With three targets the strikes come about 0.16, 0.32 and 0.48 s after the start.
        const String id = target.node_id;
        t->tween_callback([this, id] { tree_hit.emit(id); });
    }
    t->tween_callback([this] { queue_free(); });
}
