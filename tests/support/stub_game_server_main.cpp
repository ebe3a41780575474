// A stand-in game server to try the client against by hand: any login is accepted, one
// character is offered, the world is entered at a town tile, and a move is answered by ticks
// that walk the player there one tile per tick. Runs until interrupted.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "support/stub_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

constexpr int PLAYER_PEER_ID = 2;
constexpr int PLAYER_HP = 10;
constexpr Vector2i START_TILE = Constants::RESPAWN_TILE;

int step_toward(int from, int to) { return from < to ? from + 1 : (from > to ? from - 1 : from); }

Dictionary tick_for(Vector2i tile, bool moving) {
    PackedInt32Array players;
    TickCodec::put_player(players, PLAYER_PEER_ID, tile, PLAYER_HP, moving, false);
    return Dictionary{{"p", players}, {"e", PackedInt32Array{}}};
}

}  // namespace

int main() {
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    StubServer server;
    server.set_assign_id(PLAYER_PEER_ID);
    const Dictionary character{{"id", 1}, {"name", "Wanderer"}, {"combat_level", 3}};
    server.answer(NetMsg::MSG_LOGIN, {{NetMsg::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{character}}}}});
    const Dictionary login_ok{{"session_token", "stub-session"},
                              {"zone", String(Constants::RESPAWN_ZONE)},
                              {"tile", Dictionary{{"x", START_TILE.x}, {"y", START_TILE.y}}},
                              {"username", "Wanderer"},
                              {"hp_current", PLAYER_HP},
                              {"hp_max", PLAYER_HP}};
    server.answer(NetMsg::MSG_SELECT_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
    server.answer(NetMsg::MSG_CREATE_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
    server.answer(NetMsg::MSG_RECONNECT, {{NetMsg::MSG_RECONNECT_OK, Dictionary{}}});
    server.answer(NetMsg::MSG_LOGOUT, {{NetMsg::MSG_LOGGED_OUT, Dictionary{}}});

    log_info("StubGameServer", str_format("Listening on %s (type 127.0.0.1:%d as the server address).",
                                          server.url().c_str(), server.port()));

    Vector2i tile = START_TILE;
    Vector2i target = START_TILE;
    size_t seen = 0;
    const auto tick = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));
    auto next_tick = std::chrono::steady_clock::now() + tick;
    while (!g_stop) {
        const std::vector<StubCall> calls = server.calls();
        for (; seen < calls.size(); ++seen) {
            const StubCall& call = calls[seen];
            if (call.msg_type() == NetMsg::MSG_SELECT_CHARACTER || call.msg_type() == NetMsg::MSG_CREATE_CHARACTER) {
                tile = target = START_TILE;
            } else if (call.msg_type() == NetMsg::MSG_MOVE) {
                target = Vector2i(static_cast<int>(call.payload().get_int("tile_x", tile.x)),
                                  static_cast<int>(call.payload().get_int("tile_y", tile.y)));
            }
        }
        if (std::chrono::steady_clock::now() >= next_tick) {
            next_tick += tick;
            if (tile != target) {
                tile = Vector2i(step_toward(tile.x, target.x), step_toward(tile.y, target.y));
                server.send(NetMsg::MSG_TICK_STATE, tick_for(tile, tile != target));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    log_info("StubGameServer", "Stopped.");
    return 0;
}
