// A placed decoration: scenery, signs and notes, bond runes; sorted among the entities unless
// flat.
#pragma once

#include "client/world/props/zone_prop.h"

class Decor : public ZoneProp {
public:
    explicit Decor(String name = "Decor") : ZoneProp(std::move(name)) {}

    bool flat = false;
    std::vector<Vector2i> block_extra;
    String sign_text;
    String note_title;
    String examine_text;
    bool bond_rune = false;
    bool get_flip_h() const { return _flip_h; }
    // Mirrors the sprite at once.
    void set_flip_h(bool flip);

    // The base rule plus each tile `block_extra` names (offsets from the anchor) not yet listed.
    std::vector<Vector2i> blocked_tiles() const override;

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _start() override;

private:
    bool _flip_h = false;
};
