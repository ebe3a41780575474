// Every tick carries the player and the goblin where they stand; the blows are hits of melee
// style, so no projectile flies.
#include "support/stub_scenario_fight.h"

#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"

namespace {

// Plays a fight for a connected client: the login is answered at noon, then poll reads new calls
// and, at most once per tick interval, lets send_tick report both figures and the blows. Calls
// only change the flags _in_world and _attacked, and the next tick turns those into messages. The
// static helpers hold no state, and other scenarios build their own messages with them.
const auto TICK = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));

}  // namespace

Dictionary StubFightScenario::blow(const char* attacker_type, int attacker_id, const char* target_type,
                                   int target_id, int damage) {
    return Dictionary{
        {"attacker_type", attacker_type}, {"attacker_id", attacker_id}, {"target_type", target_type},
        {"target_id", target_id},         {"damage", damage},           {"style", "melee"}};
}

Dictionary StubFightScenario::noon_login_ok() {
    Dictionary login_ok = StubScenario::login_ok();
    login_ok["world_time"] = NOON_UNIX;
    return login_ok;
}

Dictionary StubFightScenario::goblin_info() {
    return Dictionary{{"p", Array{}}, {"e", Array{Array{ENEMY_ID, "goblin_scout", ENEMY_HP}}}};
}

// A missing target id reads as -1, which never equals ENEMY_ID, so an incomplete attack does not
// match.
bool StubFightScenario::attacks_goblin(const StubCall& call) {
    return call.msg_type() == NetMsg::MSG_ATTACK && call.payload().get_string("target_type", "") == "enemy" &&
           call.payload().get_int("target_id", -1) == ENEMY_ID;
}

StubFightScenario::StubFightScenario(StubServer& server)
    : _server(server), _login(server), _next_tick(std::chrono::steady_clock::now() + TICK) {
    // Comes after _login is constructed, so the noon login is the last world entry answer given to
    // the server.
    StubScenario::answer_world_entry(_server, noon_login_ok());
}

void StubFightScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    // _seen is an index into the whole call list, so each call is taken once.
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        const int64_t type = call.msg_type();
        if (type == NetMsg::MSG_SELECT_CHARACTER || type == NetMsg::MSG_CREATE_CHARACTER) {
            _in_world = true;
            _attacked = false;
            _tick = 0;
        } else if (attacks_goblin(call)) {
            _attacked = true;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < _next_tick) return;
    // Counted from now rather than from the missed moment, so a late poll sends one tick and no
    // burst.
    _next_tick = now + TICK;
    if (_in_world) send_tick();
}

void StubFightScenario::send_tick() {
    const int k = _tick++;
    if (k == 0) {
        _server.send(NetMsg::MSG_ENTITY_INFO, goblin_info());
    }
    PackedInt32Array players;
    TickCodec::put_player(players, StubScenario::PLAYER_PEER_ID, StubScenario::START_TILE,
                          StubScenario::PLAYER_HP, false, false);
    PackedInt32Array enemies;
    // The row carries the full 8 hit points on every tick; the blows below do not lower it.
    TickCodec::put_enemy(enemies, ENEMY_ID, ENEMY_TILE, ENEMY_HP);
    _server.send(NetMsg::MSG_TICK_STATE, Dictionary{{"p", players}, {"e", enemies}});
    // Ticks 0 to 3 end here, for the player's blows too: an attack made on tick 1 first lands on
    // tick 4.
    if (k < FIRST_STRIKE_TICK) return;
    _server.send(NetMsg::MSG_COMBAT_HIT,
                 blow("enemy", ENEMY_ID, "player", StubScenario::PLAYER_PEER_ID, ENEMY_DAMAGE));
    if (_attacked)
        _server.send(NetMsg::MSG_COMBAT_HIT,
                     blow("player", StubScenario::PLAYER_PEER_ID, "enemy", ENEMY_ID, PLAYER_DAMAGE));
}
