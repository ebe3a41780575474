// The stand-in server's fight: the default scenario's login, then a goblin two tiles east of
// the player that strikes it on every tick from a few ticks after world entry; once the client
// attacks that goblin, the player's blows land on it on every tick too.
#pragma once

#include <chrono>

#include "platform/core/vector2i.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

class StubFightScenario {
public:
    static constexpr int ENEMY_ID = 201;
    static constexpr int ENEMY_HP = 8;
    static constexpr Vector2i ENEMY_TILE = StubScenario::START_TILE + Vector2i(2, 0);
    // The goblin first strikes on this tick after world entry, so the world shows at peace first.
    static constexpr int FIRST_STRIKE_TICK = 4;
    static constexpr int ENEMY_DAMAGE = 2;
    static constexpr int PLAYER_DAMAGE = 1;
    // A world time at noon: 0.375 of the way through a day of 7200 s.
    static constexpr double NOON_UNIX = 7200.0 * 250000 + 2700.0;

    // Scripts `server`'s answers; the server must outlive the scenario.
    explicit StubFightScenario(StubServer& server);

    // Takes in new calls and sends a tick (with its blows) when one is due; call it often.
    void poll();

    bool is_attacked() const { return _attacked; }

    // The payload of a melee blow that hits.
    static Dictionary blow(const char* attacker_type, int attacker_id, const char* target_type, int target_id,
                           int damage);
    // The default scenario's login answer at noon, so the world's tint leaves the colours as
    // they are drawn.
    static Dictionary noon_login_ok();
    // The entity info that names the goblin.
    static Dictionary goblin_info();
    // Whether the call is the client's attack on the goblin.
    static bool attacks_goblin(const StubCall& call);

private:
    void send_tick();

    StubServer& _server;
    // Answers the login and the character choice; its ticks are not used.
    StubScenario _login;
    bool _in_world = false;
    bool _attacked = false;
    int _tick = 0;
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
