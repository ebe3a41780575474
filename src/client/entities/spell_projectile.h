// A spell bolt that homes in on its target node and vanishes on arrival, or as soon as the
// target is gone.
#pragma once

#include "client/entities/projectile.h"
#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/render/canvas_drawable.h"

class AnimatedSprite2D;
class SceneArt;

class SpellProjectile : public Node2D, public CanvasDrawable, public Projectile {
public:
    static constexpr const char* SCENE = "client/entities/SpellProjectile";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double SPEED = 200.0;  // px per second

    explicit SpellProjectile(String name = "SpellProjectile");

    // Starts at `from` and flies at the target, held weakly.
    void launch(Vector2 from, Node2D* target) override;
    bool has_landed() const { return _landed; }
    // Adds the child Sprite playing the scene file's first animation; without frames the bolt
    // stays a drawn disc.
    void apply_art(const SceneArt& art);
    AnimatedSprite2D* get_sprite() const;

    Color color{0.6f, 0.85f, 1.0f, 1.0f};

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    NodeRef<Node2D> _target;
    bool _launched = false;
    bool _landed = false;
};
