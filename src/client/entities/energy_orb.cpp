// Tier colours, the bob and the light's breathing, and the flight into the guardian.
#include "client/entities/energy_orb.h"

#include <cmath>

#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"
#include "platform/render/canvas.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/image.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/texture_cache.h"
#include "shared/world_map.h"

// Shows an orb as two discs painted in _draw, plus a light and particles held as child nodes.
// setup fixes the resting point and hands the tier's colour to the children, while _draw looks the
// colour up again from _tier. _process moves the orb around _base until play_absorb sets
// _absorbing; from then on a tween owns the position and finally frees the node.
void EnergyOrb::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<EnergyOrb>(); });
}

EnergyOrb::EnergyOrb(String name) : Node2D(std::move(name)) {
    auto light = std::make_unique<PointLight2D>("GlowLight");
    light->texture_scale = 1.0;
    add_child(std::move(light));
    auto particles = std::make_unique<CpuParticles2D>("Particles");
    particles->set_amount(10);
    particles->lifetime = 1.2;
    particles->direction = Vector2(0.0, -1.0);
    particles->spread_degrees = 60.0;
    // Negative y is up, so the particles start upward and keep gaining speed that way.
    particles->gravity = Vector2(0.0, -10.0);
    particles->initial_velocity_min = 4.0;
    particles->initial_velocity_max = 12.0;
    particles->scale_amount = 2.0;
    add_child(std::move(particles));
    set_process(true);
}

// Tier 1 and any number outside 2 to 5 come out white.
Color EnergyOrb::tier_color(int tier) {
    switch (tier) {
        case 2:
            return {0.0f, 0.9f, 0.9f, 1.0f};
        case 3:
            return {0.2f, 0.9f, 0.2f, 1.0f};
        case 4:
            return {1.0f, 0.8f, 0.0f, 1.0f};
        case 5:
            return {0.7f, 0.2f, 1.0f, 1.0f};
        default:
            return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

PointLight2D* EnergyOrb::get_light() const {
    return get_node_as<PointLight2D>("GlowLight");
}

CpuParticles2D* EnergyOrb::get_particles() const {
    return get_node_as<CpuParticles2D>("Particles");
}

void EnergyOrb::setup(int orb_id, Vector2i tile, int tier) {
    _orb_id = orb_id;
    _tier = tier;
    _base = WorldMap::tile_center(tile);
    position = _base;
    const Color c = tier_color(tier);
    if (PointLight2D* light = get_light()) {
        light->color = c;
        // The cache name is the same for every orb, so the tier must show through light->color and
        // not through the image.
        light->texture = TextureCache::generated(
            "<energy_orb_glow>", [] { return PointLight2D::make_radial_image(LIGHT_TEXTURE_PX); });
    }
    if (CpuParticles2D* particles = get_particles()) particles->color = c.with_alpha(0.55f);
}

void EnergyOrb::_process(double delta) {
    // Without this return the bob would overwrite the position the absorb tween sets.
    if (_absorbing) return;
    _phase += BOB_SPEED * delta;
    // Computed afresh from _base each frame, so the offsets never add up to a drift. One bob takes
    // 2π / 2.5, about 2.5 s; the light runs 1.2 times as fast, about 2.1 s, between energy 0.7 and
    // 1.3.
    position = _base + Vector2(0.0, BOB_PX * std::sin(_phase));
    if (PointLight2D* light = get_light()) light->energy = 1.0 + 0.3 * std::sin(1.2 * _phase);
}

void EnergyOrb::_draw(Canvas& canvas) {
    const Color c = tier_color(_tier);
    canvas.draw_circle(Vector2(), 10.0, c.with_alpha(0.25f));
    canvas.draw_circle(Vector2(), 6.0, c);
}

void EnergyOrb::play_absorb(Vector2 guardian_pos, std::function<void()> on_arrive) {
    // A second call is ignored whole: its on_arrive is never run.
    if (_absorbing) return;
    _absorbing = true;
    if (CpuParticles2D* particles = get_particles()) particles->set_emitting(false);
    auto t = create_tween();
    t->tween_property<Vector2>([this] { return position; }, [this](const Vector2& p) { position = p; },
                               guardian_pos, ABSORB_SECONDS);
    t->tween_callback([this, on_arrive = std::move(on_arrive)] {
        if (on_arrive) on_arrive();
        queue_free();
    });
}
