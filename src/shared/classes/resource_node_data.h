// The server's record of one gathering node, and the node id that client and server share.
#pragma once

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class ResourceNodeData {
public:
    enum NodeType { TREE = 0, ORE = 1, FISHING_SPOT = 2, CROP = 3 };

    String node_id;
    String zone;
    Vector2i tile;  // zone-local
    NodeType node_type = TREE;

    String skill;
    int req_level = 1;
    String loot_item_id;
    double xp_reward = 0.0;
    String tool_required;
    String display_name;
    String kind;

    bool is_depleted = false;
    int respawn_tick = 0;
    int respawn_ticks = 100;
    double deplete_chance = 1.0;  // 1.0: every gather depletes the node

    // "zone:x:y" of the zone-local tile, e.g. "town:12:40"; depletion events name nodes by it.
    static String make_id(const String& zone_id, Vector2i local_tile);
};
