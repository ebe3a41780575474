// The session's answers come from the calls as they arrive; the goblin and the blows on it
// follow the server's tick rate by the wall clock.
#include "support/stub_scenario_session.h"

#include <algorithm>

#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "support/stub_scenario_fight.h"

namespace {

// Runs two clocks side by side: _walk sends the tick states with the player and the goblin's row,
// while this class's own tick sends the pack, the goblin's info and the blows. They meet in _tick
// and _goblin_hp, which send_tick changes and the row callback reads. Calls are answered in take
// as poll finds them.
const auto TICK = std::chrono::milliseconds(static_cast<int>(Constants::TICK_RATE * 1000));

}  // namespace

StubSessionScenario::StubSessionScenario(StubServer& server)
    : _server(server),
      _walk(server),
      _goblin_hp(StubFightScenario::ENEMY_HP),
      _next_tick(std::chrono::steady_clock::now() + TICK) {
    StubScenario::answer_world_entry(_server, StubFightScenario::noon_login_ok());
    _walk.set_stride(STRIDE);
    // The callback holds this object's address, so the scenario must stay where it was
    // constructed. Rows start only after the tick that sends the goblin's info, so the client is
    // told of the goblin before it appears.
    _walk.set_enemy_rows([this](PackedInt32Array& enemies) {
        if (_tick > SETTLE_TICKS)
            TickCodec::put_enemy(enemies, StubFightScenario::ENEMY_ID, StubFightScenario::ENEMY_TILE,
                                 _goblin_hp);
    });
}

Dictionary StubSessionScenario::inventory_payload(bool sword_worn) {
    // The sword's slot is left empty once it is worn, as a server keeps the pack's places.
    Array pack{sword_worn ? Dictionary{} : Dictionary{{"item_id", SWORD}, {"quantity", 1}},
               Dictionary{{"item_id", "copper_ore"}, {"quantity", 2}},
               Dictionary{{"item_id", "tin_ore"}, {"quantity", 2}}};
    Dictionary equipment;
    if (sword_worn) equipment["weapon"] = SWORD;
    return Dictionary{{"inventory", pack}, {"equipment", equipment}};
}

void StubSessionScenario::poll() {
    // _walk keeps its own place in the call list, so both see every call and moves are walked
    // there.
    _walk.poll();
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) take(calls[_seen]);
    const auto now = std::chrono::steady_clock::now();
    if (now < _next_tick) return;
    _next_tick = now + TICK;
    if (_in_world) send_tick();
}

// Cases that are fully handled return; only the two talk cases break, to share the page message at
// the end.
void StubSessionScenario::take(const StubCall& call) {
    const Dictionary& p = call.payload();
    switch (call.msg_type()) {
        case NetMsg::MSG_CREATE_CHARACTER:
        case NetMsg::MSG_SELECT_CHARACTER:
            _in_world = true;
            _sword_worn = _attacking = false;
            _goblin_hp = StubFightScenario::ENEMY_HP;
            _page = -1;
            _tick = 0;
            return;
        case NetMsg::MSG_MOVE:
            _attacking = false;  // walking off ends the fight
            return;
        case NetMsg::MSG_ATTACK:
            if (StubFightScenario::attacks_goblin(call)) _attacking = true;
            return;
        case NetMsg::MSG_USE_ITEM:
            // Slot 0 is where inventory_payload puts the sword. A missing slot reads as -1 and
            // does not match, and a second equip gets no answer.
            if (p.get_string("action", "") == "equip" && p.get_int("slot", -1) == 0 && !_sword_worn) {
                _sword_worn = true;
                _server.send(NetMsg::MSG_INVENTORY_UPDATE, inventory_payload(true));
            }
            return;
        case NetMsg::MSG_TALK_NPC:
            if (p.get_string("npc_id", "") != NPC_ID) return;
            _page = 0;
            break;
        case NetMsg::MSG_DIALOGUE_ADVANCE:
            // An advance while nobody is talking is ignored.
            if (_page < 0) return;
            // With two pages, the first advance moves from 0 to 1 and shows the second page; the
            // next reaches 2, ends the talk and resets to -1.
            if (++_page >= static_cast<int>(CRIER_PAGES.size())) {
                _page = -1;
                _server.send(NetMsg::MSG_DIALOGUE_END, Dictionary{});
                return;
            }
            break;
        default:
            return;
    }
    // A page of the crier's talk.
    _server.send(NetMsg::MSG_DIALOGUE_START, Dictionary{{"speaker", "Crier"},
                                                        {"text", CRIER_PAGES[static_cast<size_t>(_page)]},
                                                        {"page", _page},
                                                        {"total", static_cast<int>(CRIER_PAGES.size())}});
}

void StubSessionScenario::send_tick() {
    if (++_tick == SETTLE_TICKS) {
        // Uses the current flag, so a sword equipped before this tick is not shown back in the
        // pack.
        _server.send(NetMsg::MSG_INVENTORY_UPDATE, inventory_payload(_sword_worn));
        _server.send(NetMsg::MSG_ENTITY_INFO, StubFightScenario::goblin_info());
    }
    if (!_attacking) return;
    // Stops at 1, so the goblin never dies: seven blows take it from 8 to 1, and later ones still
    // show as hits. The new value goes out with the next row _walk sends.
    _goblin_hp = std::max(1, _goblin_hp - StubFightScenario::PLAYER_DAMAGE);
    _server.send(NetMsg::MSG_COMBAT_HIT,
                 StubFightScenario::blow("player", StubScenario::PLAYER_PEER_ID, "enemy",
                                         StubFightScenario::ENEMY_ID, StubFightScenario::PLAYER_DAMAGE));
}
