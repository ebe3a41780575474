// The stand-in server's default scenario: any login is accepted, one character is offered,
// the world is entered on the town's plaza, and a move is answered by ticks that walk the player
// there one tile per server tick.
#pragma once

#include <chrono>

#include "platform/core/vector2i.h"
#include "shared/constants.h"
#include "shared/world_map.h"
#include "support/stub_server.h"

class StubScenario {
public:
    static constexpr int PLAYER_PEER_ID = 2;
    static constexpr int PLAYER_HP = 10;
    static constexpr int CHARACTER_ID = 1;
    // The respawn tile of the town, as a world tile: where the placeholder world's plaza is.
    static constexpr Vector2i START_TILE = {
        WorldMap::ZONE_LAYOUT[0].chunk.x * Constants::ZONE_WIDTH + Constants::RESPAWN_TILE.x,
        WorldMap::ZONE_LAYOUT[0].chunk.y* Constants::ZONE_HEIGHT + Constants::RESPAWN_TILE.y};
    static_assert(WorldMap::ZONE_LAYOUT[0].zone_id == Constants::RESPAWN_ZONE);

    // Scripts `server`'s answers; the server must outlive the scenario.
    explicit StubScenario(StubServer& server);

    // Takes in new calls and sends a tick when one is due; call it often.
    void poll();

    Vector2i tile() const { return _tile; }
    Vector2i target() const { return _target; }

private:
    StubServer& _server;
    Vector2i _tile;
    Vector2i _target;
    bool _still_owed = false;  // a step was sent; the next tick says the player stands
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
