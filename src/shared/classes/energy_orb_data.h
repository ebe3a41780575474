// The server's record of an energy orb that restores Will points to the player it belongs to.
#pragma once

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class EnergyOrbData {
public:
    int orb_id = 0;
    String zone;
    Vector2i tile;
    int owner_peer_id = 0;
    int wp_restore = 0;
    int xp_grant = 0;
    int tier = 1;
    int spawn_tick = 0;
    int despawn_tick = 0;

    explicit EnergyOrbData(int orb_id_ = 0) : orb_id(orb_id_) {}
};
