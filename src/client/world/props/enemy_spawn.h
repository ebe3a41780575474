// Marks where the zone's enemies of one type are placed; hidden at run time.
#pragma once

#include "platform/core/node_2d.h"
#include "platform/core/vector2i.h"

class ZoneObjectClasses;

class EnemySpawn : public Node2D {
public:
    explicit EnemySpawn(String name = "EnemySpawn") : Node2D(std::move(name)) {}

    String enemy_type = "goblin";

    // (floor(x / 32), floor((y - 1) / 32)).
    Vector2i spawn_tile() const;

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _enter_tree() override { hide(); }
};
