// Night light: energy from the darkness of the day-night node, times its flicker.
#include "client/world/night_light.h"

#include <algorithm>
#include <cmath>

#include "client/world/day_night.h"
#include "client/world/zone_object_classes.h"
#include "platform/core/rng.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"
#include "platform/render/texture_cache.h"

namespace {
// Sets the lamp's energy anew each frame as night energy times darkness times flicker. The
// day-night node is found through a kept handle, so a steady scene costs no group search per
// frame. Underground the darkness is 1, so lamps there burn at full strength.
constexpr int LIGHT_TEXTURE_PX = 256;
}  // namespace

NightLight::NightLight(String name) : PointLight2D(std::move(name)) {
    // Each light starts somewhere else in its flicker, so a street of lamps never pulses as one.
    _flicker_time = Rng::global().randf() * 100.0;
    // Dark until the first _process works out the real energy.
    energy = 0.0;
    set_process(true);
}

void NightLight::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<NightLight>("NightLight")
        .field("night_energy", &NightLight::night_energy)
        .field("flicker", &NightLight::flicker)
        .field("color", &NightLight::color)
        .field("texture_scale", &NightLight::texture_scale)
        .field("shadow_enabled", &NightLight::shadow_enabled)
        .add_to(classes);
}

double NightLight::flicker_factor(double time, double strength) {
    // The two sines together stay within -2 and 2, so a strength of 0.2 keeps the factor between
    // 0.8 and 1.2.
    return 1.0 + (std::sin(11.0 * time) + std::sin(23.0 * time)) * 0.5 * strength;
}

void NightLight::_enter_tree() {
    if (!texture)
        texture = TextureCache::generated("<night_light>",
                                          [] { return PointLight2D::make_radial_image(LIGHT_TEXTURE_PX); });
}

void NightLight::_process(double delta) {
    const DayNight* day_night = DayNight::find(get_tree(), _day_night, _searched_at);
    // Without a day-night node the light burns as at full darkness.
    double e = night_energy * (day_night ? day_night->get_darkness() : 1.0);
    if (flicker > 0.0) {
        _flicker_time += delta;
        e *= flicker_factor(_flicker_time, flicker);
    }
    // A flicker strength above 1 can push the factor below zero.
    energy = std::max(0.0, e);
}
