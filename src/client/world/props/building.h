// A building whose roof and front wall fade while the player stands inside it.
#pragma once

#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/vector2i.h"

class Sprite2D;
class ZoneObjectClasses;

class Building : public Node2D {
public:
    static constexpr double FADE_SECONDS = 0.25;
    static constexpr double FRONT_ALPHA_INSIDE = 0.35;

    // Builds Back and Front (with Exterior and FrontWall).
    explicit Building(String name = "Building");

    String kind;
    String exterior_texture;
    String back_texture;
    String front_texture;
    std::vector<Vector2i> walkable_tiles;
    std::vector<Vector2i> door_tiles;
    std::vector<Vector2i> wall_tiles;

    static void register_zone_class(ZoneObjectClasses& classes);
};
