// A fireball: a flash where it is cast while its cores grow, a flight with an ember trail toward
// its target (or where the target last stood), and a burst of flame and embers on impact.
#pragma once

#include <array>
#include <memory>

#include "client/entities/projectile.h"
#include "platform/core/node_2d.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/sprite_2d.h"

class PointLight2D;
class SceneArt;

class FireballProjectile : public Node2D, public Projectile {
public:
    static constexpr const char* SCENE = "client/entities/FireballProjectile";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double SPEED = 200.0;  // px per second
    static constexpr double CREATION_TIME = 0.18;
    static constexpr double IMPACT_TIME = 0.3;
    static constexpr double IMPACT_LIGHT_ENERGY = 2.5;
    enum Phase { CREATION = 0, TRAVEL = 1, IMPACT = 2 };
    // The sprites a scene file may draw, each from the animation of its own name.
    static constexpr std::array<const char*, 4> ART_PARTS = {"CastFlash", "Core", "InnerCore", "ImpactFlash"};

    // Builds CastFlash, Core, InnerCore, EmberTrail, ImpactFlash, ImpactEmbers and GlowLight.
    explicit FireballProjectile(String name = "FireballProjectile");

    // Each part of ART_PARTS whose animation the file has shows that animation's first frame.
    void apply_art(const SceneArt& art);
    void launch(Vector2 from, Node2D* target) override;
    Phase get_phase() const { return _phase; }
    Vector2 get_destination() const { return _destination; }

    Sprite2D* sprite(std::string_view child) const { return get_node_as<Sprite2D>(child); }
    CpuParticles2D* particles(std::string_view child) const { return get_node_as<CpuParticles2D>(child); }
    PointLight2D* get_light() const;

protected:
    void _process(double delta) override;

private:
    void begin_travel();
    void impact();

    NodeRef<Node2D> _target;
    Vector2 _destination;
    Phase _phase = CREATION;
    bool _launched = false;
};
