// The server's record of an item lying on the ground: who may see it and when it goes.
#pragma once

#include <cstdint>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class GroundItemData {
public:
    int id = 0;
    String item_id;
    int64_t quantity = 1;
    String zone;
    Vector2i tile;
    int owner_peer_id = 0;
    int spawned_at_tick = 0;
    int private_until_tick = 0;
    int despawn_at_tick = 0;

    explicit GroundItemData(int id_ = 0) : id(id_) {}

    // Only the owner sees the item before its private window ends; everyone does from then on.
    bool is_visible_to(int peer_id, int current_tick) const;
    bool is_expired(int current_tick) const;
};
