// A lamp, fire or window light of a zone that brightens as night falls.
#pragma once

#include "platform/render/point_light_2d.h"

class ZoneObjectClasses;

class NightLight : public PointLight2D {
public:
    explicit NightLight(String name = "NightLight") : PointLight2D(std::move(name)) {}

    double night_energy = 1.0;  // the energy at full darkness
    double flicker = 0.0;       // 0 for a steady light

    static void register_zone_class(ZoneObjectClasses& classes);
};
