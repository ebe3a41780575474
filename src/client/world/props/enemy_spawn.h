// Marks where the zone's enemies of one type are placed; hidden at run time.
#pragma once

#include "platform/core/node_2d.h"

class ZoneObjectClasses;

class EnemySpawn : public Node2D {
public:
    explicit EnemySpawn(String name = "EnemySpawn") : Node2D(std::move(name)) {}

    String enemy_type = "goblin";

    static void register_zone_class(ZoneObjectClasses& classes);
};
