// Fields shared by decor, resource nodes and stations.
#include "client/world/props/zone_prop.h"

#include "platform/render/sprite_2d.h"

ZoneProp::ZoneProp(String name) : Node2D(std::move(name)) {
    auto sprite = std::make_unique<Sprite2D>("Sprite");
    sprite->centered = false;
    add_child(std::move(sprite));
}

void ZoneProp::set_texture(const String& path) {
    _texture = path;
}

void ZoneProp::set_block_mode(int ordinal) {
    block_mode = (ordinal >= 0 && ordinal <= 2) ? static_cast<BlockMode>(ordinal) : BlockMode::ANCHOR;
}

void ZoneProp::set_sprite_shift(Vector2 shift) {
    _sprite_shift = shift;
}

void ZoneProp::set_frames(int frames) {
    _frames = frames < 1 ? 1 : frames;
}

Sprite2D* ZoneProp::get_sprite() const {
    return get_node_as<Sprite2D>("Sprite");
}
