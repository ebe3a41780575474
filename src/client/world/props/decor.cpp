// Decor's fields and zone file class.
#include "client/world/props/decor.h"

void Decor::set_flip_h(bool flip) {
    _flip_h = flip;
}

void Decor::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<Decor> b("Decor");
    add_base_fields(b);
    b.field("flat", &Decor::flat)
        .field("block_extra", &Decor::block_extra)
        .field("sign_text", &Decor::sign_text)
        .field("note_title", &Decor::note_title)
        .field("examine_text", &Decor::examine_text)
        .field("bond_rune", &Decor::bond_rune)
        .field("flip_h", &Decor::set_flip_h)
        .add_to(classes);
}
