// Building fields, its child nodes and its zone file class.
#include "client/world/props/building.h"

#include "client/world/zone_object_classes.h"
#include "platform/render/sprite_2d.h"

Building::Building(String name) : Node2D(std::move(name)) {
    auto back = std::make_unique<Sprite2D>("Back");
    back->centered = false;
    add_child(std::move(back));
    auto front = std::make_unique<Node2D>("Front");
    auto exterior = std::make_unique<Sprite2D>("Exterior");
    exterior->centered = false;
    front->add_child(std::move(exterior));
    auto wall = std::make_unique<Sprite2D>("FrontWall");
    wall->centered = false;
    front->add_child(std::move(wall));
    add_child(std::move(front));
}

void Building::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<Building>("Building")
        .field("kind", &Building::kind)
        .asset("exterior_texture", &Building::exterior_texture)
        .asset("back_texture", &Building::back_texture)
        .asset("front_texture", &Building::front_texture)
        .field("walkable_tiles", &Building::walkable_tiles)
        .field("door_tiles", &Building::door_tiles)
        .field("wall_tiles", &Building::wall_tiles)
        .add_to(classes);
}
