// Ticks follow the server's rate on the wall clock; each carries only the local player.
#include "support/stub_scenario.h"

#include <algorithm>
#include <cstdlib>

#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"

namespace {

// Plays the server's side for one character: fixed answers for login and world entry, and ticks
// that walk the player toward a target tile. poll() drives it all, first taking in new client
// calls and then, when a tick is due, moving the player and sending the state. Calls change _tile
// and _target, which the next tick reads. With company, a separate tick routine adds another
// player and two enemies; without it, other scenarios can add rows and hooks through the setters.
constexpr Vector2i START_TILE = StubScenario::START_TILE;
const auto TICK = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));

// Moves one axis by at most one. Used on both axes at once it walks diagonally first: (0, 0) to
// (3, 1) goes by (1, 1) and (2, 1).
int step_toward(int from, int to) {
    return from < to ? from + 1 : (from > to ? from - 1 : from);
}

// World tiles are 16 bits on the tick wire.
int clamp_coordinate(int64_t v) {
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : static_cast<int>(v));
}

}  // namespace

// Registers the fixed answers up front, so the server can reply to login, world entry, reconnect
// and logout without waiting for poll(). The first tick is due one full TICK later.
StubScenario::StubScenario(StubServer& server, bool company)
    : _server(server),
      _tile(START_TILE),
      _target(START_TILE),
      _company(company),
      _next_tick(std::chrono::steady_clock::now() + TICK) {
    _server.set_assign_id(PLAYER_PEER_ID);
    const Dictionary character{{"id", CHARACTER_ID}, {"name", "Wanderer"}, {"combat_level", 3}};
    _server.answer(NetMsg::MSG_LOGIN,
                   {{NetMsg::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{character}}}}});
    answer_world_entry(_server, login_ok());
    _server.answer(NetMsg::MSG_RECONNECT, {{NetMsg::MSG_RECONNECT_OK, Dictionary{}}});
    _server.answer(NetMsg::MSG_LOGOUT, {{NetMsg::MSG_LOGGED_OUT, Dictionary{}}});
}

void StubScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    // _seen lasts between polls, so each call is handled once. This runs before the tick check, so
    // a dash is answered at once and not on the next tick.
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        const int64_t type = call.msg_type();
        if (type == NetMsg::MSG_SELECT_CHARACTER || type == NetMsg::MSG_CREATE_CHARACTER) {
            _tile = _target = START_TILE;
            _in_world = true;
            // Starting over at 0 makes the company introduce itself again to a client that enters
            // anew.
            _company_tick = 0;
        } else if (type == NetMsg::MSG_MOVE) {
            // A missing coordinate falls back to the current one, so an empty move sets the
            // player's own tile as goal.
            walk_to(Vector2i(clamp_coordinate(call.payload().get_int("tile_x", _tile.x)),
                             clamp_coordinate(call.payload().get_int("tile_y", _tile.y))));
        } else if (type == NetMsg::MSG_DASH && _in_world) {
            dash(Vector2i(static_cast<int>(call.payload().get_int("tile_x", -1)),
                          static_cast<int>(call.payload().get_int("tile_y", -1))));
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < _next_tick) return;
    // Counted from now and not from the missed deadline, so a late poll gives one tick and no
    // burst to catch up.
    _next_tick = now + TICK;
    if (_company && _in_world) {
        send_company_tick();
        return;
    }
    // "Moving" is "changed tile this tick", the arrival included; the tick after the last step
    // says the player stands still, which is what the client waits for to act.
    // With enemies of another scenario's, every tick carries them, or the client would drop them.
    const bool every_tick = (_enemy_rows || _player_rows || _on_tick) && _in_world;
    // Runs before the step is worked out, so a walk or placement made by the hook shows in this
    // same tick.
    if (_on_tick && _in_world) _on_tick();
    const bool stepping = _tile != _target;
    if (!stepping && !_still_owed && !every_tick) return;
    // Stops early at the target. With a stride of 2 and 3 tiles to go, the ticks cover 2, then 1,
    // then send one standing tick, and after that nothing unless every_tick holds.
    for (int i = 0; i < _stride && _tile != _target; ++i)
        _tile = Vector2i(step_toward(_tile.x, _target.x), step_toward(_tile.y, _target.y));
    _still_owed = stepping;
    PackedInt32Array players;
    // The activity is sent only while standing; a step reports 0 in its place.
    TickCodec::put_player(players, PLAYER_PEER_ID, _tile, _hp, stepping, _skulled, stepping ? 0 : _activity);
    if (_player_rows) _player_rows(players);
    PackedInt32Array enemies;
    if (_enemy_rows) _enemy_rows(enemies);
    _server.send(NetMsg::MSG_TICK_STATE, Dictionary{{"p", players}, {"e", enemies}});
}

void StubScenario::set_stride(int tiles) {
    // A stride of 0 would leave the player moving forever without getting nearer.
    _stride = tiles < 1 ? 1 : tiles;
}

void StubScenario::set_enemy_rows(std::function<void(PackedInt32Array&)> rows) {
    _enemy_rows = std::move(rows);
}

void StubScenario::set_player_rows(std::function<void(PackedInt32Array&)> rows) {
    _player_rows = std::move(rows);
}

void StubScenario::set_on_tick(std::function<void()> on_tick) {
    _on_tick = std::move(on_tick);
}

void StubScenario::set_blocked(std::function<bool(Vector2i)> blocked) {
    _blocked = std::move(blocked);
}

void StubScenario::set_local(int hp, bool skulled, int activity) {
    _hp = hp < 0 ? 0 : hp;
    _skulled = skulled;
    _activity = activity;
}

// The goal is checked once, when the walk is ordered. Tiles on the way are not checked, so the
// walk can cross blocked ones.
void StubScenario::walk_to(Vector2i tile) {
    _target = _blocked ? beside(tile, _tile, _blocked) : tile;
}

// A blocked goal becomes the open tile beside it nearest to the walker: the side walked from.
Vector2i StubScenario::beside(Vector2i goal, Vector2i from, const std::function<bool(Vector2i)>& blocked) {
    // An open goal is used as it is. If all eight neighbours are blocked too, the goal itself
    // comes back.
    if (!blocked(goal)) return goal;
    Vector2i best_tile = goal;
    int best = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Vector2i t = goal + Vector2i(dx, dy);
            if ((dx == 0 && dy == 0) || blocked(t)) continue;
            // Chebyshev distance weighs most and the plain sum prefers straight lines: for goal
            // (5, 5) from (2, 5), tile (4, 5) scores 2 * 4 + 2 = 10 and (4, 4) scores 11. An open
            // neighbour the walker already stands on scores 0.
            const int far = t.chebyshev(from) * 4 + std::abs(t.x - from.x) + std::abs(t.y - from.y);
            if (best < 0 || far < best) {
                best = far;
                best_tile = t;
            }
        }
    return best_tile;
}

void StubScenario::place(Vector2i tile) {
    // Setting both ends any walk under way. The owed tick then reports the new tile, which would
    // otherwise go unsent because no step is taken.
    _tile = _target = tile;
    _still_owed = true;
}

// A dash jumps at most DASH_RANGE tiles toward the tile, or along the walk under way for
// (-1, -1); a walk goes on from where the dash landed. Standing with no tile, nothing happens.
void StubScenario::dash(Vector2i tile) {
    // This goal replaces the walk's and does not pass through the blocked check.
    if (tile != Vector2i(-1, -1)) _target = Vector2i(clamp_coordinate(tile.x), clamp_coordinate(tile.y));
    if (_tile == _target) return;
    const Vector2i from = _tile;
    for (int i = 0; i < Constants::DASH_RANGE && _tile != _target; ++i)
        _tile = Vector2i(step_toward(_tile.x, _target.x), step_toward(_tile.y, _target.y));
    _server.send(NetMsg::MSG_PLAYER_DASHED, Dictionary{{"peer_id", PLAYER_PEER_ID},
                                                       {"from_tile_x", from.x},
                                                       {"from_tile_y", from.y},
                                                       {"to_tile_x", _tile.x},
                                                       {"to_tile_y", _tile.y}});
    // A dash that reaches its target leaves no step to take, so the standing tick must be owed for
    // a tick to carry the new tile.
    _still_owed = true;
}

// Returns a new dictionary each time, so a caller can add fields and hand it to
// answer_world_entry.
Dictionary StubScenario::login_ok() {
    return Dictionary{{"session_token", "stub-session"},
                      {"zone", String(Constants::RESPAWN_ZONE)},
                      {"tile", Dictionary{{"x", START_TILE.x}, {"y", START_TILE.y}}},
                      {"username", "Wanderer"},
                      {"hp_current", PLAYER_HP},
                      {"hp_max", PLAYER_HP}};
}

// Selecting and creating a character get the same reply, so both lead into the world alike.
void StubScenario::answer_world_entry(StubServer& server, const Dictionary& login_ok) {
    server.answer(NetMsg::MSG_SELECT_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
    server.answer(NetMsg::MSG_CREATE_CHARACTER, {{NetMsg::MSG_LOGIN_OK, login_ok}});
}

Vector2i StubScenario::other_tile(int k) {
    // Three tiles east of the plaza and back, a tile a tick.
    const int phase = k % 6;
    // For k from 0 to 5 the x offset runs 3, 4, 5, 6, 5, 4, and 6 starts again at 3.
    return START_TILE + Vector2i(3 + (phase <= 3 ? phase : 6 - phase), 1);
}

// Every tick carries everyone; the other player's row comes again as it comes back in sight.
void StubScenario::send_company_tick() {
    const int k = _company_tick++;
    const int in_cycle = k % CYCLE_TICKS;
    // The enemies stay in every company tick, so one introduction per world entry is enough, sent
    // before the first tick that names their ids.
    if (k == 0) {
        Array enemies;
        enemies.push_back(Array{ENEMY_IDS[0], "goblin_scout", 8});
        enemies.push_back(Array{ENEMY_IDS[1], "rat", 4});
        _server.send(NetMsg::MSG_ENTITY_INFO, Dictionary{{"p", Array{}}, {"e", enemies}});
    }
    if (in_cycle == 0) {
        _server.send(NetMsg::MSG_ENTITY_INFO,
                     Dictionary{{"p", Array{Array{OTHER_PEER_ID, "Rowan", "female/skin2/cloth2", OTHER_HP}}},
                                {"e", Array{}}});
    }
    const bool stepping = _tile != _target;
    // One tile a tick here, whatever stride is set.
    if (stepping) _tile = Vector2i(step_toward(_tile.x, _target.x), step_toward(_tile.y, _target.y));
    PackedInt32Array players;
    TickCodec::put_player(players, PLAYER_PEER_ID, _tile, PLAYER_HP, stepping, false);
    // For the rest of the cycle the row is left out, which takes the other player out of sight.
    if (in_cycle < PRESENT_TICKS) {
        TickCodec::put_player(players, OTHER_PEER_ID, other_tile(in_cycle), OTHER_HP,
                              other_tile(in_cycle) != other_tile(in_cycle == 0 ? 0 : in_cycle - 1), false);
    }
    PackedInt32Array enemies;
    for (size_t i = 0; i < ENEMY_IDS.size(); ++i) {
        // Each enemy paces x offsets -3, -4, -5, -4; the second is two phases ahead and so starts
        // at -5.
        const int phase = (k + static_cast<int>(i) * 2) % 4;
        TickCodec::put_enemy(
            enemies, ENEMY_IDS[i],
            START_TILE + Vector2i(-3 - (phase < 2 ? phase : 4 - phase), 3 + static_cast<int>(i)), 6);
    }
    _server.send(NetMsg::MSG_TICK_STATE, Dictionary{{"p", players}, {"e", enemies}});
}
