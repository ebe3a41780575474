// The fireball's three phases: creation and impact are tweens, travel is stepped each frame.
#include "client/entities/fireball_projectile.h"

#include <algorithm>

#include "client/entities/scene_art.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/image.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"

namespace {

// Carries a fireball from cast to impact, with _phase deciding who is in charge. launch fills in
// missing textures and starts the creation tween, whose last callback is begin_travel; _process
// then steps the node toward its destination, and on arrival impact starts the closing tween that
// frees it. The constructor builds all the parts up front, so the phases only show, hide, scale or
// fade them.
std::shared_ptr<Texture> soft_disc() {
    return TextureCache::generated("<fireball_disc>", [] { return PointLight2D::make_radial_image(32); });
}

// Leaves the sprite without a texture; launch gives it the soft disc unless apply_art has set one
// by then.
std::unique_ptr<Sprite2D> disc(const char* name, Color tint, double scale, bool visible) {
    auto s = std::make_unique<Sprite2D>(name);
    s->modulate = tint;
    s->scale = Vector2(scale, scale);
    s->set_visible(visible);
    return s;
}

// one_shot picks between two effects. The burst throws all its embers at once in every direction
// and lets them fall; the trail releases them evenly, slower and in a narrow upward cone. Both
// stay off until begin_travel or impact starts them.
std::unique_ptr<CpuParticles2D> embers(const char* name, int amount, double lifetime, bool one_shot) {
    auto p = std::make_unique<CpuParticles2D>(name);
    p->set_amount(amount);
    p->lifetime = lifetime;
    p->one_shot = one_shot;
    p->explosiveness = one_shot ? 1.0 : 0.0;
    p->spread_degrees = one_shot ? 180.0 : 30.0;
    p->direction = Vector2(0.0, -1.0);
    p->gravity = Vector2(0.0, one_shot ? 60.0 : -20.0);
    p->initial_velocity_min = one_shot ? 30.0 : 5.0;
    p->initial_velocity_max = one_shot ? 70.0 : 15.0;
    p->scale_amount = 2.0;
    p->color = Color(1.0f, 0.55f, 0.15f, 1.0f);
    p->set_emitting(false);
    return p;
}

}  // namespace

void FireballProjectile::register_scene() {
    SceneRegistry::register_scene(SCENE, [] {
        auto fireball = std::make_unique<FireballProjectile>();
        fireball->apply_art(SceneArt::load(SCENE));
        return fireball;
    });
}

// register_scene calls this before it hands the node out, so launch finds these textures in place
// and fills only the gaps.
void FireballProjectile::apply_art(const SceneArt& art) {
    for (const char* name : ART_PARTS) {
        Sprite2D* s = sprite(name);
        // Drawn art has its own colours: only the tint's opacity stays.
        if (s && art.apply_to(*s, name)) s->modulate = Color(1.0f, 1.0f, 1.0f, s->modulate.a);
    }
}

FireballProjectile::FireballProjectile(String name) : Node2D(std::move(name)) {
    add_child(disc("CastFlash", Color(1.0f, 0.7f, 0.3f, 1.0f), 0.4, true));
    add_child(disc("Core", Color(1.0f, 0.45f, 0.1f, 1.0f), 0.0, true));
    add_child(disc("InnerCore", Color(1.0f, 0.95f, 0.7f, 1.0f), 0.0, true));
    add_child(embers("EmberTrail", 16, 0.5, false));
    add_child(disc("ImpactFlash", Color(1.0f, 0.6f, 0.2f, 1.0f), 0.5, false));
    add_child(embers("ImpactEmbers", 20, 0.6, true));
    auto light = std::make_unique<PointLight2D>("GlowLight");
    light->color = Color(1.0f, 0.55f, 0.2f, 1.0f);
    light->energy = 1.0;
    add_child(std::move(light));
    set_process(true);
}

PointLight2D* FireballProjectile::get_light() const {
    return get_node_as<PointLight2D>("GlowLight");
}

void FireballProjectile::launch(Vector2 from, Node2D* target) {
    set_global_position(from);
    _target = target;
    // With no target the goal is the starting point, so the first travel frame goes straight to
    // impact on the spot.
    _destination = target ? target->get_global_position() : from;
    _phase = CREATION;
    _launched = true;
    const auto texture = soft_disc();
    // Parts the scene file drew keep their art; the rest are soft discs in their tints.
    for (const char* name : ART_PARTS)
        if (Sprite2D* s = sprite(name); s && !s->get_texture()) s->set_texture(texture);
    if (PointLight2D* light = get_light()) light->texture = texture;

    Sprite2D* flash = sprite("CastFlash");
    Sprite2D* core = sprite("Core");
    Sprite2D* inner = sprite("InnerCore");
    auto t = create_tween();
    // Growth and fade run side by side; the chain() further down makes the begin_travel callback
    // wait until they have all finished.
    t->set_parallel(true);
    const auto grow = [&t](Sprite2D* s, double from_scale, double to_scale) {
        if (!s) return;
        s->scale = Vector2(from_scale, from_scale);
        auto& tw =
            t->tween_property<Vector2>([s] { return s->scale; }, [s](const Vector2& v) { s->scale = v; },
                                       Vector2(to_scale, to_scale), CREATION_TIME);
        // Only the two cores start from zero. BACK with OUT makes them swell a little past their
        // final size and settle, while the flash grows without the overshoot.
        if (from_scale <= 0.0) tw.set_trans(Tween::Trans::BACK).set_ease(Tween::Ease::OUT);
    };
    grow(flash, 0.4, 1.6);
    if (flash) {
        // Only alpha changes: the end colour is the flash's own tint at alpha 0, so it fades
        // without shifting hue.
        t->tween_property<Color>([flash] { return flash->modulate; },
                                 [flash](const Color& c) { flash->modulate = c; },
                                 flash->modulate.with_alpha(0.0f), CREATION_TIME);
    }
    grow(core, 0.0, 0.8);
    grow(inner, 0.0, 0.4);
    t->chain();
    t->tween_callback([this] { begin_travel(); });
}

void FireballProjectile::begin_travel() {
    if (Sprite2D* flash = sprite("CastFlash")) flash->hide();
    if (CpuParticles2D* trail = particles("EmberTrail")) trail->set_emitting(true);
    _phase = TRAVEL;
}

void FireballProjectile::_process(double delta) {
    if (!_launched || _phase != TRAVEL) return;
    // A target freed in flight leaves its last position as the goal.
    if (Node2D* target = _target.get_live()) _destination = target->get_global_position();
    const Vector2 here = get_global_position();
    const double step = SPEED * delta;
    set_global_position(here.move_toward(_destination, step));
    // `here` is the position before the move, so this asks whether the step just taken covered the
    // rest of the way. At 60 frames a second a step is about 3.3 px: with 3 px left the fireball
    // lands on the goal and bursts in the same frame, with 5 px left it does so one frame later.
    if (here.distance_to(_destination) <= step) impact();
}

void FireballProjectile::impact() {
    // Leaving TRAVEL stops _process from moving the node or calling impact a second time.
    _phase = IMPACT;
    for (const char* name : {"Core", "InnerCore"})
        if (Sprite2D* s = sprite(name)) s->hide();
    CpuParticles2D* trail = particles("EmberTrail");
    CpuParticles2D* burst = particles("ImpactEmbers");
    if (trail) trail->set_emitting(false);
    if (burst) burst->restart();
    Sprite2D* flash = sprite("ImpactFlash");
    PointLight2D* light = get_light();
    auto t = create_tween();
    t->set_parallel(true);
    if (flash) {
        flash->show();
        // Set before the tween is built, so the flash opens from 0.5 to 2.2 whatever its scale
        // was.
        flash->scale = Vector2(0.5, 0.5);
        t->tween_property<Vector2>([flash] { return flash->scale; },
                                   [flash](const Vector2& v) { flash->scale = v; }, Vector2(2.2, 2.2),
                                   IMPACT_TIME)
            .set_trans(Tween::Trans::CUBIC)
            .set_ease(Tween::Ease::OUT);
        t->tween_property<Color>([flash] { return flash->modulate; },
                                 [flash](const Color& c) { flash->modulate = c; },
                                 flash->modulate.with_alpha(0.0f), IMPACT_TIME);
    }
    if (light) {
        // The light jumps from 1.0 to 2.5 at the moment of impact, then dims to nothing along with
        // the flash.
        light->energy = IMPACT_LIGHT_ENERGY;
        t->tween_property<double>([light] { return light->energy; },
                                  [light](const double& e) { light->energy = e; }, 0.0, IMPACT_TIME);
    }
    // The embers still flying outlive the flash.
    const double linger = std::max(trail ? trail->lifetime : 0.0, burst ? burst->lifetime : 0.0);
    t->chain();
    t->tween_interval(linger);
    t->tween_callback([this] { queue_free(); });
}
