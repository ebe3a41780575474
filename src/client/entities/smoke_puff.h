// A one-shot puff of smoke or dust that frees itself once its particles have died away.
#pragma once

#include "platform/render/cpu_particles_2d.h"

class SceneArt;

class SmokePuff : public CpuParticles2D {
public:
    static constexpr const char* SCENE = "client/entities/SmokePuff";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double LINGER = 0.2;

    explicit SmokePuff(String name = "SmokePuff");

    // Its particles take the image of the scene file's first frame (the whole image).
    void apply_art(const SceneArt& art);

protected:
    void _enter_tree() override;

private:
    bool _timed = false;
};
