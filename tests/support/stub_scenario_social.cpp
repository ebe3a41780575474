// Each request is answered the way a server would, so the client's echo and chat handlers
// see real replies over the wire.
#include "support/stub_scenario_social.h"

#include <algorithm>

#include "shared/net_msg.h"

// Works through the server's call log with a cursor, handling the calls added since the last poll
// in the order they came. Echo requests are checked against the unlocked list and the two equipped
// slots, and a refusal goes back as a failure message that leaves the slots as they were. Skull
// and PvP notices bypass the log and change no state here.
StubSocialScenario::StubSocialScenario(StubServer& server, bool echoes) : _server(server), _echoes(echoes) {}

void StubSocialScenario::poll() {
    // A local copy fixes the end of the loop, so calls logged while these are being answered wait
    // for the next poll.
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        // A call skipped here still moves the cursor on, so it is not looked at again.
        if (!_echoes && call.msg_type() != NetMsg::MSG_CHAT) continue;
        switch (call.msg_type()) {
            case NetMsg::MSG_SELECT_CHARACTER:
            case NetMsg::MSG_CREATE_CHARACTER:
                send_echo_state();
                break;
            case NetMsg::MSG_ECHO_EQUIP:
                on_echo_equip(call.payload());
                break;
            case NetMsg::MSG_ECHO_ACTIVATE:
                on_echo_activate(call.payload());
                break;
            case NetMsg::MSG_CHAT:
                on_chat(call.payload());
                break;
            default:
                break;
        }
    }
}

// Sent after the world entry it follows: the client keeps it once it is in the world.
void StubSocialScenario::send_echo_state() {
    Array unlocked;
    for (const char* id : UNLOCKED) unlocked.push_back(String(id));
    _server.send(NetMsg::MSG_ECHO_STATE,
                 Dictionary{{"echo_slots_equipped", Array{_equipped[0], _equipped[1]}},
                            {"echo_slots_available", 1},
                            {"echoes_unlocked", unlocked}});
}

void StubSocialScenario::on_echo_equip(const Dictionary& payload) {
    // A missing slot reads as -1, which the range check below turns into a refusal.
    const int64_t slot = payload.get_int("slot_index", -1);
    const String id = payload.get_string("echo_id", "");
    const bool known = std::find(UNLOCKED.begin(), UNLOCKED.end(), id) != UNLOCKED.end();
    if (!known || slot < 0 || slot >= static_cast<int64_t>(_equipped.size())) {
        _server.send(NetMsg::MSG_ECHO_EQUIP_FAILED, Dictionary{{"reason", EQUIP_REFUSED}});
        return;
    }
    _equipped[static_cast<size_t>(slot)] = id;
    _server.send(NetMsg::MSG_ECHO_EQUIPPED, Dictionary{{"slot_index", slot}, {"echo_id", id}});
}

void StubSocialScenario::on_echo_activate(const Dictionary& payload) {
    const int64_t slot = payload.get_int("slot_index", -1);
    // The range check must come before the lookup, since it keeps a bad slot from indexing the
    // array. Slot 1 starts empty, so activating it is refused until an equip fills it.
    if (slot < 0 || slot >= static_cast<int64_t>(_equipped.size()) || _equipped[slot].empty()) {
        _server.send(NetMsg::MSG_ECHO_ACTIVATION_FAILED,
                     Dictionary{{"echo_id", ""}, {"reason", ACTIVATION_REFUSED}});
        return;
    }
    // The will points sent are a constant: nothing is deducted, and a second activation reports 20
    // again.
    _server.send(NetMsg::MSG_ECHO_ACTIVATED,
                 Dictionary{{"echo_id", _equipped[slot]}, {"wp_current", WP_AFTER_ACTIVATION}});
}

void StubSocialScenario::on_chat(const Dictionary& payload) {
    _server.send(NetMsg::MSG_CHAT_MESSAGE, Dictionary{{"channel", payload.get_string("channel", "local")},
                                                      {"username", PLAYER_NAME},
                                                      {"message", payload.get_string("message", "")}});
}

void StubSocialScenario::skull() {
    _server.send(NetMsg::MSG_SKULLED, Dictionary{});
}

void StubSocialScenario::clear_skull() {
    _server.send(NetMsg::MSG_SKULL_CLEARED, Dictionary{});
}

void StubSocialScenario::pvp_death(bool skulled) {
    _server.send(NetMsg::MSG_PVP_DEATH, Dictionary{{"skulled", skulled}});
}

std::vector<Dictionary> StubSocialScenario::reports() const {
    std::vector<Dictionary> out;
    // Reads the whole log and not from the cursor, so the result does not depend on poll and
    // asking twice gives the earlier reports again.
    for (const StubCall& call : _server.calls())
        if (call.msg_type() == NetMsg::MSG_FEEDBACK) out.push_back(call.payload());
    return out;
}
