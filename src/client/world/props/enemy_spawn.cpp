// Enemy spawn marker's zone file class.
#include "client/world/props/enemy_spawn.h"

#include "client/world/zone_object_classes.h"

void EnemySpawn::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<EnemySpawn>("EnemySpawn").field("enemy_type", &EnemySpawn::enemy_type).add_to(classes);
}
