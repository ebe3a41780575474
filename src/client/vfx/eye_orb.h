// The watcher's eye orb: it either hovers in place for a while and fades away, or flies to a
// point and bursts there.
#pragma once

#include "platform/core/node_2d.h"

class AnimatedSprite2D;

class EyeOrb : public Node2D {
public:
    static constexpr const char* SCENE = "client/vfx/EyeOrb";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double SPEED = 260.0;  // px per second
    static constexpr double MIN_LIFE = 0.1;
    static constexpr double FADE_SECONDS = 0.2;

    // Builds the child Sprite with the animations "spawn", "loop" and "impact".
    explicit EyeOrb(String name = "EyeOrb");

    void hover(Vector2 pos, double seconds);
    void fly(Vector2 from, Vector2 to);
    double get_life() const { return _life; }
    bool has_landed() const { return _landed; }
    AnimatedSprite2D* get_sprite() const;

protected:
    void _process(double delta) override;

private:
    void _on_sprite_animation_finished();

    enum class Mode { IDLE, HOVER, FLY };
    Mode _mode = Mode::IDLE;
    Vector2 _goal;
    double _life = 0.0;
    bool _landed = false;
};
