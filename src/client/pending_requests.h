// The approach-then-act requests the client holds until a still tick finds the player in reach.
// Every tile here is a world tile.
#pragma once

#include <optional>

#include "platform/core/node.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/farm_patch_record.h"
#include "shared/station_record.h"

struct NpcRequest {
    String npc_id;  // the shop id for a shop request
    Vector2i npc_tile{-1, -1};
};

struct FishRequest {
    Vector2i tile{-1, -1};
    String method;
};

struct StationRequest {
    StationRecord station;
    String zone;
    Vector2i tile{-1, -1};
    String recipe_id;
};

struct FarmRequest {
    FarmPatchRecord patch;  // in zone-local tiles of `zone`
    String action;
    String seed;
    String zone;
};

struct PendingRequests {
    std::optional<NpcRequest> shop;
    std::optional<NpcRequest> dialogue;
    std::optional<FishRequest> fish;
    std::optional<Vector2i> chop;
    std::optional<Vector2i> mine;
    std::optional<Vector2i> pick;
    // Set while a pickpocket waits, even after the villager is gone, so the release can say
    // that they moved away.
    std::optional<NodeRef<Node>> pickpocket;
    std::optional<StationRequest> station;
    std::optional<FarmRequest> farm;

    // A walk drops what the player was about to gather, pickpocket, use or farm; a shop or talk
    // request survives it and fires when a later still tick finds the NPC within reach.
    void drop_for_move();
    void clear();
};
