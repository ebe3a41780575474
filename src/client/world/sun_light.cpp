// Sun light: energy from the darkness of the day-night node.
#include "client/world/sun_light.h"

#include "client/world/day_night.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"

void SunLight::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SunLight>(); });
}

SunLight::SunLight(String name) : DirectionalLight2D(std::move(name)) {
    color = Color(1.0f, 0.95f, 0.85f, 1.0f);
    energy = day_energy;
    set_process(true);
}

void SunLight::_process(double /*delta*/) {
    if (!_day_night.get()) _day_night = DayNight::find(get_tree());
    const DayNight* day_night = _day_night.get();
    energy = day_energy * (1.0 - (day_night ? day_night->get_darkness() : 0.0));
}
