// Night light's zone file class.
#include "client/world/night_light.h"

#include "client/world/zone_object_classes.h"

void NightLight::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<NightLight>("NightLight")
        .field("night_energy", &NightLight::night_energy)
        .field("flicker", &NightLight::flicker)
        .add_to(classes);
}
