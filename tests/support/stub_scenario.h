// The stand-in server's default scenario: any login is accepted, one character is offered,
// the world is entered on the town's plaza, and a move is answered by ticks that walk the player
// there one tile per server tick; a dash jumps up to three tiles at once. With company, another
// player and two enemies pace near the plaza on every tick; the player walks off out of sight and
// comes back on a cycle.
#pragma once

#include <array>
#include <chrono>
#include <functional>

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

    static constexpr int OTHER_PEER_ID = 3;
    static constexpr int OTHER_HP = 12;
    static constexpr std::array<int, 2> ENEMY_IDS = {101, 102};
    // Company ticks: the other player is in sight for the first PRESENT_TICKS of each cycle.
    static constexpr int CYCLE_TICKS = 10;
    static constexpr int PRESENT_TICKS = 6;

    // Scripts `server`'s answers; the server must outlive the scenario.
    explicit StubScenario(StubServer& server, bool company = false);

    // What entering the world answers with, and the answer itself (a scenario may vary it).
    static Dictionary login_ok();
    static void answer_world_entry(StubServer& server, const Dictionary& login_ok);

    // Where the other player stands on company tick `k` of a cycle.
    static Vector2i other_tile(int k);

    // Takes in new calls and sends a tick when one is due; call it often.
    void poll();
    // Tiles walked per tick (1 unless set): a brisk walk lets a scripted session cross a zone in
    // seconds.
    void set_stride(int tiles);
    // Rows another scenario adds to every tick's enemies; with them, a tick goes out on every
    // tick in the world, not only while the player walks.
    void set_enemy_rows(std::function<void(PackedInt32Array&)> rows);
    // Rows of other players added to every tick, as the enemy rows are.
    void set_player_rows(std::function<void(PackedInt32Array&)> rows);
    // Runs at the start of every tick in the world, before its rows are made; with it, a tick
    // goes out on every tick in the world.
    void set_on_tick(std::function<void()> on_tick);
    // Tiles nobody stands on (a trunk, a rock, a station): a walk to one ends beside it, on the
    // side walked from, as a server's path finder ends it.
    void set_blocked(std::function<bool(Vector2i)> blocked);
    // The local player's hit points, skull and activity on the ticks from now on.
    void set_local(int hp, bool skulled, int activity = 0);
    // Walks the player toward the tile, as a move asks (beside it when it is blocked).
    void walk_to(Vector2i tile);
    // Where a walk from `from` to `goal` ends: the goal, or beside it when it is blocked.
    static Vector2i beside(Vector2i goal, Vector2i from, const std::function<bool(Vector2i)>& blocked);
    // Puts the player on the tile at once, standing: a respawn.
    void place(Vector2i tile);

    Vector2i tile() const { return _tile; }
    Vector2i target() const { return _target; }

private:
    StubServer& _server;
    Vector2i _tile;
    Vector2i _target;
    void send_company_tick();
    void dash(Vector2i tile);

    bool _company = false;
    bool _in_world = false;
    int _company_tick = 0;
    int _stride = 1;
    std::function<void(PackedInt32Array&)> _enemy_rows;
    std::function<void(PackedInt32Array&)> _player_rows;
    std::function<void()> _on_tick;
    std::function<bool(Vector2i)> _blocked;
    int _hp = PLAYER_HP;
    bool _skulled = false;
    int _activity = 0;
    bool _still_owed = false;  // a step was sent; the next tick says the player stands
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
