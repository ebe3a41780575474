// A caster's ground shadow cut from its sprite's current image. For now a stand-in: a dark,
// squashed copy of the followed still sprite, kept in step with its texture and frame.
#pragma once

#include "platform/core/node_2d.h"
#include "platform/render/sprite_2d.h"

class SunShadow : public Sprite2D {
public:
    static constexpr float SOLID_ALPHA = 0.5f;

    explicit SunShadow(String name = "SunShadow");

    // Adds a shadow as the caster's first child (drawn beneath its other children), following
    // `sprite`; returns it (null without both).
    static SunShadow* attach(Node2D* caster, Sprite2D* sprite);

    void follow(Sprite2D* sprite);
    Sprite2D* get_followed() const { return _followed.get(); }

protected:
    void _process(double delta) override;

private:
    void copy_frame();

    NodeRef<Sprite2D> _followed;
};
