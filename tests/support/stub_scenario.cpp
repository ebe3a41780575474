// Ticks follow the server's rate on the wall clock; each carries only the local player.
#include "support/stub_scenario.h"

#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"

namespace {

constexpr Vector2i START_TILE = StubScenario::START_TILE;
const auto TICK = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));

int step_toward(int from, int to) {
    return from < to ? from + 1 : (from > to ? from - 1 : from);
}

// World tiles are 16 bits on the tick wire.
int clamp_coordinate(int64_t v) {
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : static_cast<int>(v));
}

}  // namespace

StubScenario::StubScenario(StubServer& server)
    : _server(server),
      _tile(START_TILE),
      _target(START_TILE),
      _next_tick(std::chrono::steady_clock::now() + TICK) {
    _server.set_assign_id(PLAYER_PEER_ID);
    const Dictionary character{{"id", CHARACTER_ID}, {"name", "Wanderer"}, {"combat_level", 3}};
    _server.answer(NetMsg::MSG_LOGIN,
                   {{NetMsg::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{character}}}}});
    const Dictionary login_ok{{"session_token", "stub-session"},
                              {"zone", String(Constants::RESPAWN_ZONE)},
                              {"tile", Dictionary{{"x", START_TILE.x}, {"y", START_TILE.y}}},
                              {"username", "Wanderer"},
                              {"hp_current", PLAYER_HP},
                              {"hp_max", PLAYER_HP}};
    _server.answer(NetMsg::MSG_SELECT_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
    _server.answer(NetMsg::MSG_CREATE_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
    _server.answer(NetMsg::MSG_RECONNECT, {{NetMsg::MSG_RECONNECT_OK, Dictionary{}}});
    _server.answer(NetMsg::MSG_LOGOUT, {{NetMsg::MSG_LOGGED_OUT, Dictionary{}}});
}

void StubScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        const int64_t type = call.msg_type();
        if (type == NetMsg::MSG_SELECT_CHARACTER || type == NetMsg::MSG_CREATE_CHARACTER) {
            _tile = _target = START_TILE;
        } else if (type == NetMsg::MSG_MOVE) {
            _target = Vector2i(clamp_coordinate(call.payload().get_int("tile_x", _tile.x)),
                               clamp_coordinate(call.payload().get_int("tile_y", _tile.y)));
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < _next_tick) return;
    _next_tick = now + TICK;
    // "Moving" is "changed tile this tick", the arrival included; the tick after the last step
    // says the player stands still, which is what the client waits for to act.
    const bool stepping = _tile != _target;
    if (!stepping && !_still_owed) return;
    if (stepping) _tile = Vector2i(step_toward(_tile.x, _target.x), step_toward(_tile.y, _target.y));
    _still_owed = stepping;
    PackedInt32Array players;
    TickCodec::put_player(players, PLAYER_PEER_ID, _tile, PLAYER_HP, stepping, false);
    _server.send(NetMsg::MSG_TICK_STATE, Dictionary{{"p", players}, {"e", PackedInt32Array{}}});
}
