// The stand-in server's trees: a chop fells the tree on the chopped tile after a few server
// ticks and it grows back a few ticks later, each told to every client as the server would.
// It runs beside a StubScenario on the same server.
#pragma once

#include <chrono>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "support/stub_server.h"

class StubTreeScenario {
public:
    static constexpr int FELL_TICKS = 2;
    static constexpr int RESPAWN_TICKS = 4;

    // Answers the chops `server` receives from now on; the server must outlive the scenario.
    explicit StubTreeScenario(StubServer& server);

    // The resource node id of the tree whose interaction tile is `world_tile`, "" outside every
    // zone.
    static String node_id_of(Vector2i world_tile);

    // Takes in new chops and sends the fellings and regrowths that are due; call it often.
    void poll();

private:
    struct Tree {
        String node_id;
        Vector2i tile;
        std::chrono::steady_clock::time_point falls_at;
        std::chrono::steady_clock::time_point grows_at;
        bool felled = false;
    };

    StubServer& _server;
    std::vector<Tree> _trees;
    size_t _seen = 0;
};
