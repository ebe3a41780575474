// One tick at a time: every tick carries the player and whichever enemies are about, so a view
// lives from its first tick to its death or to the first tick that leaves it out.
#include "support/stub_scenario_bestiary.h"

#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "support/stub_scenario_fight.h"

namespace {

const auto TICK = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));

}  // namespace

StubBestiaryScenario::StubBestiaryScenario(StubServer& server)
    : _server(server), _login(server), _next_tick(std::chrono::steady_clock::now() + TICK) {
    StubScenario::answer_world_entry(_server, StubFightScenario::noon_login_ok());
}

String StubBestiaryScenario::tree_node_id() {
    return str_format("town:%d:%d", TREE_LOCAL_TILE.x, TREE_LOCAL_TILE.y);
}

Vector2i StubBestiaryScenario::turner_tile(int steps) {
    if (steps <= 0 || steps > 2 * static_cast<int>(TURNS.size()) || steps % 2 == 0) return TURNER_TILE;
    return TURNER_TILE + TURNS[static_cast<size_t>(steps / 2)];
}

void StubBestiaryScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const int64_t type = calls[_seen].msg_type();
        if (type == NetMsg::MSG_SELECT_CHARACTER || type == NetMsg::MSG_CREATE_CHARACTER) {
            _in_world = true;
            _tick = 0;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < _next_tick) return;
    _next_tick = now + TICK;
    if (_in_world) send_tick();
}

void StubBestiaryScenario::send_tick() {
    const int k = _tick++;
    constexpr int player = StubScenario::PLAYER_PEER_ID;
    if (k == 0) {
        _server.send(
            NetMsg::MSG_ENTITY_INFO,
            Dictionary{{"p", Array{}},
                       {"e", Array{Array{WALKER_ID, "goblin_scout", WALKER_HP},
                                   Array{TURNER_ID, "cave_bat", 6}, Array{RISER_ID, "burrow_worm", 6}}}});
        _server.send(NetMsg::MSG_ENTITY_SPAWN,
                     Dictionary{{"type", "sable"}, {"tile_x", SABLE_TILE.x}, {"tile_y", SABLE_TILE.y}});
    }
    // The death comes before the first tick without the scout, as a server tells it: a tick that
    // leaves a view out frees it at once, with no death to play.
    if (k == DEATH_TICK) _server.send(NetMsg::MSG_ENEMY_DIED, Dictionary{{"enemy_id", WALKER_ID}});
    if (k == FELL_TICK)
        _server.send(
            NetMsg::MSG_RESOURCE_DEPLETED,
            Dictionary{{"node_id", tree_node_id()}, {"tile_x", TREE_TILE.x}, {"tile_y", TREE_TILE.y}});
    PackedInt32Array players;
    TickCodec::put_player(players, player, START, StubScenario::PLAYER_HP, false, false);
    PackedInt32Array enemies;
    if (k < DEATH_TICK) {
        const int walked = std::clamp(k - WALK_TICK + 1, 0, WALK_TILES);
        const int hp = k < STRUCK_TICK ? WALKER_HP : WALKER_HP - (k - STRUCK_TICK + 1);
        TickCodec::put_enemy(enemies, WALKER_ID, WALKER_TILE + Vector2i(0, walked), hp);
    }
    if (k >= TURNER_TICK && k < TURNER_GONE_TICK)
        TickCodec::put_enemy(enemies, TURNER_ID, turner_tile(std::max(0, k - TURNS_TICK + 1)), 6);
    if (k >= RISER_TICK) TickCodec::put_enemy(enemies, RISER_ID, RISER_TILE, 6);
    _server.send(NetMsg::MSG_TICK_STATE, Dictionary{{"p", players}, {"e", enemies}});

    if (k >= STRIKE_TICK && k < STRUCK_TICK)
        _server.send(NetMsg::MSG_COMBAT_HIT,
                     StubFightScenario::blow("enemy", WALKER_ID, "player", player, 1));
    if (k >= STRUCK_TICK && k < DEATH_TICK)
        _server.send(NetMsg::MSG_COMBAT_HIT,
                     StubFightScenario::blow("player", player, "enemy", WALKER_ID, 1));
}
