// The stand-in server's bestiary: the default scenario's login at noon, then, tick by tick, a
// goblin scout that stands, walks, strikes the player, is struck and dies; a cave bat (an
// eight-facing sheet) that steps once in each of the eight directions; a burrow worm that rises
// where it appears; Sable, placed beside the plaza from the start; and the felling of a tree prop
// that the test adds to the town.
#pragma once

#include <array>
#include <chrono>

#include "platform/core/vector2i.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

class StubBestiaryScenario {
public:
    static constexpr Vector2i START = StubScenario::START_TILE;
    static constexpr int WALKER_ID = 301;
    static constexpr int TURNER_ID = 302;
    static constexpr int RISER_ID = 303;
    static constexpr int WALKER_HP = 8;
    // Clear of the plaza's villagers and their strolls, on the plaza's plain path tiles.
    static constexpr Vector2i WALKER_TILE = START + Vector2i(4, -3);
    static constexpr int WALK_TILES = 4;
    static constexpr Vector2i SABLE_TILE = START + Vector2i(0, -3);
    static constexpr Vector2i TURNER_TILE = START + Vector2i(5, 2);
    static constexpr Vector2i RISER_TILE = START + Vector2i(5, -1);
    // A tree prop the test adds to the town (zone-local tile), felled on FELL_TICK.
    static constexpr Vector2i TREE_OFFSET = {2, 3};
    static constexpr Vector2i TREE_TILE = START + TREE_OFFSET;
    static constexpr Vector2i TREE_LOCAL_TILE = Constants::RESPAWN_TILE + TREE_OFFSET;
    // The bat steps out one way and back, for each of the eight ways: coming back it faces the
    // opposite way, so on its home tile it shows all eight facings in turn.
    static constexpr std::array<Vector2i, 8> TURNS = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

    // Ticks after world entry at which each part begins.
    static constexpr int WALK_TICK = 5;
    static constexpr int STRIKE_TICK = 11;
    static constexpr int STRUCK_TICK = 16;
    static constexpr int DEATH_TICK = 22;
    static constexpr int FELL_TICK = DEATH_TICK + 2;
    static constexpr int TURNER_TICK = 26;
    static constexpr int TURNS_TICK = 28;
    static constexpr int TURNER_GONE_TICK = TURNS_TICK + 2 * static_cast<int>(TURNS.size()) + 2;
    static constexpr int RISER_TICK = TURNER_GONE_TICK + 4;

    explicit StubBestiaryScenario(StubServer& server);

    // Takes in new calls and sends a tick (with its blows and spawns) when one is due.
    void poll();

    // The tree's resource node id.
    static String tree_node_id();
    // Where the bat stands after its first `steps` steps (out and back count one each).
    static Vector2i turner_tile(int steps);

private:
    void send_tick();

    StubServer& _server;
    StubScenario _login;
    bool _in_world = false;
    int _tick = 0;
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
