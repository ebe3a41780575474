// Station start-up, id and dial frames.
#include "client/world/props/station.h"

#include <algorithm>

#include "client/world/sun_shadow.h"
#include "client/world/zone_names.h"
#include "platform/core/log.h"
#include "platform/render/sprite_2d.h"

// Start-up hides an arrival marker and gives other stations depth sorting and, once the base start
// has loaded an image, a sun shadow. A dial is turned through show_frame, which needs that image,
// so it works only after the station has started.
void Station::_start() {
    ZoneProp::_start();
    if (type == "arrival") {
        // It only marks where arrivals stand.
        hide();
    } else {
        add_to_group("ysort_prop");
        Sprite2D* sprite = get_sprite();
        if (sprite && sprite->get_texture()) SunShadow::attach(this, sprite);
    }
    // Arrival markers join as well, hidden or not.
    add_to_group("station");
}

// Complete only after start-up, when zone_id is filled in.
String Station::station_id() const {
    return zone_id + "_" + ZoneNames::snake_case(get_name());
}

// Setting the image, shift or frame count afterwards goes back to frame 0, so the dial must then
// be shown again.
void Station::show_frame(int index) {
    Sprite2D* sprite = get_sprite();
    const int frames = sprite && sprite->get_texture() ? sprite->get_hframes() : 0;
    if (frames <= 1) {
        log_warning("Station", str_format("%s has no frames to show", get_name().c_str()));
        return;
    }
    // With 4 frames, index 9 shows frame 3 and index -2 shows frame 0.
    sprite->set_frame(std::clamp(index, 0, frames - 1));
    // From now on the frame is a dial position, not a step of an animation.
    set_process(false);
}

void Station::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<Station> b("Station");
    add_base_fields(b);
    b.field("type", &Station::type)
        .field("shop_id", &Station::shop_id)
        .field("target_zone", &Station::target_zone)
        .field("target_tile", &Station::target_tile)
        .field("verb", &Station::verb)
        .field("requires_quest", &Station::requires_quest)
        .field("requires_state", &Station::requires_state)
        .field("sealed_text", &Station::sealed_text)
        .field("back_tile", &Station::back_tile)
        .field("back_requires_state", &Station::back_requires_state)
        .field("puzzle_id", &Station::puzzle_id)
        .field("piece_id", &Station::piece_id)
        .field("examine_text", &Station::examine_text)
        .add_to(classes);
}
