// Every class a zone object may name; a new zone class adds its line here.
#include "client/game_zone_classes.h"

#include "client/entities/fishing_shopkeeper.h"
#include "client/entities/talk_npc.h"
#include "client/world/night_light.h"
#include "client/world/props/building.h"
#include "client/world/props/decor.h"
#include "client/world/props/enemy_spawn.h"
#include "client/world/props/farm_patch.h"
#include "client/world/props/resource_node.h"
#include "client/world/props/station.h"
#include "client/world/zone_object_classes.h"

namespace {

// Builds the table that maps class names in zone files to node classes, and hands out that one
// table by const reference. Seven classes add themselves through their own register function,
// while the two NPC classes are described here with a builder.
ZoneObjectClasses build() {
    ZoneObjectClasses classes;
    Decor::register_zone_class(classes);
    ResourceNode::register_zone_class(classes);
    Station::register_zone_class(classes);
    Building::register_zone_class(classes);
    FarmPatch::register_zone_class(classes);
    EnemySpawn::register_zone_class(classes);
    NightLight::register_zone_class(classes);
    // Each string is paired with the public member it fills, so renaming a string changes what a
    // zone file must write.
    ZoneClassBuilder<TalkNpc>("TalkNpc")
        .field("npc_id", &TalkNpc::npc_id)
        .field("shop_id", &TalkNpc::shop_id)
        .field("pickpocket", &TalkNpc::pickpocket)
        .field("appearance", &TalkNpc::appearance)
        .field("label_text", &TalkNpc::label_text)
        .field("wanders", &TalkNpc::wanders)
        .field("wander_radius", &TalkNpc::wander_radius)
        .add_to(classes);
    ZoneClassBuilder<FishingShopkeeper>("FishingShopkeeper").add_to(classes);
    return classes;
}

}  // namespace

const ZoneObjectClasses& GameZoneClasses::get() {
    // A thread that arrives during the first call waits until build() has returned, so it cannot
    // see a half-filled table.
    static const ZoneObjectClasses classes = build();
    return classes;
}
