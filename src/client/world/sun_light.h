// The sun: a light over the whole world that fades as the darkness of the day grows.
#pragma once

#include <cstdint>

#include "platform/core/node.h"
#include "platform/render/directional_light_2d.h"

class DayNight;

class SunLight : public DirectionalLight2D {
public:
    static constexpr const char* SCENE = "client/world/Sun";
    static void register_scene();

    explicit SunLight(String name = "Sun");

    double day_energy = 0.4;  // the energy at zero darkness

protected:
    void _process(double delta) override;

private:
    NodeRef<DayNight> _day_night;
    uint64_t _searched_at = ~uint64_t{0};
};
