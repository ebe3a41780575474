// The stand-in server's default scenario: any login is accepted, one character is offered,
// the world is entered at a town tile, and a move is answered by ticks that walk the player
// there one tile per server tick.
#pragma once

#include <chrono>

#include "platform/core/vector2i.h"
#include "support/stub_server.h"

class StubScenario {
public:
    static constexpr int PLAYER_PEER_ID = 2;
    static constexpr int PLAYER_HP = 10;
    static constexpr int CHARACTER_ID = 1;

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
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
