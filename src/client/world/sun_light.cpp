// Sun light: energy from the darkness of the day-night node.
#include "client/world/sun_light.h"

#include "client/world/day_night.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"

// Recomputes the light's energy on every tick as day_energy times one minus the darkness: 0.4 at
// darkness 0.5 gives 0.2. Without a day-night node the darkness counts as zero.
void SunLight::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SunLight>(); });
}

SunLight::SunLight(String name) : DirectionalLight2D(std::move(name)) {
    color = Color(1.0f, 0.95f, 0.85f, 1.0f);
    energy = day_energy;
    set_process(true);
}

void SunLight::_process(double /*delta*/) {
    const DayNight* day_night = DayNight::find(get_tree(), _day_night, _searched_at);
    energy = day_energy * (1.0 - (day_night ? day_night->get_darkness() : 0.0));
}
