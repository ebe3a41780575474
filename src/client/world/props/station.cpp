// Station fields and zone file class.
#include "client/world/props/station.h"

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
