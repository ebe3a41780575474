// An energy orb lying on a tile: a bobbing disc in its tier's colour with a breathing light and
// particles, until the guardian absorbs it.
#pragma once

#include <functional>

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_drawable.h"

class CpuParticles2D;
class PointLight2D;

class EnergyOrb : public Node2D, public CanvasDrawable {
public:
    static constexpr const char* SCENE = "client/entities/EnergyOrb";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double BOB_SPEED = 2.5;
    static constexpr double BOB_PX = 4.0;
    static constexpr int LIGHT_TEXTURE_PX = 64;
    static constexpr double ABSORB_SECONDS = 0.3;

    // Builds the children GlowLight and Particles.
    explicit EnergyOrb(String name = "EnergyOrb");

    static Color tier_color(int tier);

    void setup(int orb_id, Vector2i tile, int tier);
    int get_orb_id() const { return _orb_id; }
    int get_tier() const { return _tier; }
    bool is_absorbing() const { return _absorbing; }
    // Flies to the guardian, calls `on_arrive` (when given) there, then frees itself.
    void play_absorb(Vector2 guardian_pos, std::function<void()> on_arrive = {});

    PointLight2D* get_light() const;
    CpuParticles2D* get_particles() const;

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    int _orb_id = 0;
    int _tier = 1;
    Vector2 _base;
    double _phase = 0.0;
    bool _absorbing = false;
};
