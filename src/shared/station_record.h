// One station of a zone's station file: where it stands and what it offers.
#pragma once

#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

struct StationRecord {
    String type;  // one of StationDB::TYPES; "" marks the empty row
    int x = 0;    // zone-local anchor tile, walked to when using the station
    int y = 0;
    std::vector<Vector2i> footprint;  // zone-local tiles as listed; empty means the anchor alone
    String id;                        // sent with entrance and puzzle requests
    String shop_id;
    String verb = "Enter";
    String examine;  // "" means no examine text of its own
    String requires_quest;
    String requires_state;
    String sealed_text = "The way is sealed.";

    bool empty() const { return type.empty(); }
    Vector2i anchor() const { return {x, y}; }
};
