// Visibility and expiry of a ground item.
#include "shared/classes/ground_item_data.h"

bool GroundItemData::is_visible_to(int peer_id, int current_tick) const {
    return current_tick >= private_until_tick || peer_id == owner_peer_id;
}

bool GroundItemData::is_expired(int current_tick) const {
    return current_tick >= despawn_at_tick;
}
