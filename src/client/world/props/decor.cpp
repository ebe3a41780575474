// Decor's start-up: sorting, shadow, sign and bond-rune groups.
#include "client/world/props/decor.h"

#include <algorithm>

#include "client/world/sun_shadow.h"
#include "platform/render/sprite_2d.h"

// On first entering the tree, a decoration runs the base start, which loads its image, and then
// joins the groups its fields call for. Only one that isn't flat is depth-sorted and casts a sun
// shadow, and the shadow also needs a loaded texture, so the base start has to come first.
void Decor::set_flip_h(bool flip) {
    _flip_h = flip;
    if (Sprite2D* s = get_sprite()) s->flip_h = flip;
}

void Decor::_start() {
    ZoneProp::_start();
    // The flip must be on the sprite before a shadow is attached, because attaching copies flip_h
    // along with the frame.
    set_flip_h(_flip_h);
    Sprite2D* sprite = get_sprite();
    if (!flat) {
        add_to_group("ysort_prop");
        if (sprite && sprite->get_texture()) SunShadow::attach(this, sprite);
    }
    if (!sign_text.empty() || !examine_text.empty() || !note_title.empty()) add_to_group("sign");
    if (bond_rune) {
        add_to_group("bond_rune");
        // The rune glows: drawn after the light map and untouched by the world tint.
        if (sprite) sprite->unshaded = true;
    }
}

// Extra tiles block even when the block mode is NONE. With the anchor at (4, 7), offset (1, 0)
// adds (5, 7).
std::vector<Vector2i> Decor::blocked_tiles() const {
    std::vector<Vector2i> out = ZoneProp::blocked_tiles();
    const Vector2i anchor = anchor_tile();
    auto add = [&out](Vector2i t) {
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    for (Vector2i off : block_extra) add(anchor + off);
    return out;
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
