// A lamp, fire or window light of a zone that brightens as night falls, flickering when asked.
#pragma once

#include <cstdint>

#include "platform/core/node.h"
#include "platform/render/point_light_2d.h"

class DayNight;
class ZoneObjectClasses;

class NightLight : public PointLight2D {
public:
    explicit NightLight(String name = "NightLight");

    double night_energy = 1.0;  // the energy at full darkness
    double flicker = 0.0;       // 0 for a steady light

    double get_flicker_time() const { return _flicker_time; }

    static void register_zone_class(ZoneObjectClasses& classes);
    // The flicker factor at a moment: 1 + (sin 11t + sin 23t) / 2 x strength.
    static double flicker_factor(double time, double strength);

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    NodeRef<DayNight> _day_night;
    uint64_t _searched_at = ~uint64_t{0};
    double _flicker_time = 0.0;
};
