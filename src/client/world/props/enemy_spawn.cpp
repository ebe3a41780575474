// Enemy spawn marker: its tile and zone file class.
#include "client/world/props/enemy_spawn.h"

#include <cmath>

#include "client/world/zone_object_classes.h"

// Turns the marker's position into a tile, counting a y on a tile's lower edge as the tile above:
// (48, 64) gives (1, 1).
Vector2i EnemySpawn::spawn_tile() const {
    return Vector2i(static_cast<int>(std::floor(position.x / 32)),
                    static_cast<int>(std::floor((position.y - 1) / 32)));
}

void EnemySpawn::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<EnemySpawn>("EnemySpawn").field("enemy_type", &EnemySpawn::enemy_type).add_to(classes);
}
