// The player's echoes on the client: the equipped pair, the open slots and the unlocked list
// the server reports, and what becomes of each echo message in the Will bar, the echo window
// and the masteries window.
#include <algorithm>
#include <utility>

#include "client/client.h"
#include "client/network_handler.h"
#include "client/ui/echo_panel.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "platform/core/log.h"
#include "platform/ui/markup.h"
#include "shared/echo_db.h"
#include "shared/echo_state.h"

void Client::connect_echo_signals() {
    NetworkHandler* nh = _network_handler;
    nh->echo_unlocked_received.connect(this, &Client::_on_echo_unlocked);
    nh->echo_equipped_received.connect(this, &Client::_on_echo_equipped);
    nh->echo_equip_failed_received.connect(this, &Client::_on_echo_equip_failed);
    nh->echo_activated_received.connect(this, &Client::_on_echo_activated);
    nh->echo_activation_failed_received.connect(this, &Client::_on_echo_activation_failed);
    nh->echo_charge_changed_received.connect(this, &Client::_on_echo_charge_changed);
    nh->echo_state_received.connect(this, &Client::_on_echo_state);
}

void Client::_on_echo_state(const Dictionary& payload) {
    EchoState state = EchoState::parse(payload);
    _character.echo_slots = state.equipped;
    _character.echo_slots_available = state.slots_available;
    _character.echoes_unlocked = std::move(state.unlocked);
    // The window reads the payload by its own rule: it keeps what a malformed payload leaves out.
    if (EchoPanel* window = _panels.echo_panel.get()) window->apply_echo_state(payload);
    if (MasteryPanel* masteries = _panels.masteries.get())
        masteries->set_echoes_unlocked(_character.echoes_unlocked);
}

void Client::_on_echo_unlocked(const String& echo_id) {
    if (const EchoDefinition& row = EchoDB::get_echo(echo_id); !row.empty()) {
        const String name = row.name.empty() ? echo_id : String(row.name);
        post_game_message(str_format("Echo unlocked: %s. Assign it from the Will hotbar.", name.c_str()));
    }
    std::vector<String>& unlocked = _character.echoes_unlocked;
    if (std::find(unlocked.begin(), unlocked.end(), echo_id) == unlocked.end()) unlocked.push_back(echo_id);
    if (EchoPanel* window = _panels.echo_panel.get()) window->on_echo_unlocked(echo_id);
    if (MasteryPanel* masteries = _panels.masteries.get()) masteries->set_echoes_unlocked(unlocked);
}

void Client::_on_echo_equipped(int slot_index, const String& echo_id) {
    if (slot_index >= 0 && slot_index < static_cast<int>(_character.echo_slots.size()))
        _character.echo_slots[static_cast<size_t>(slot_index)] = echo_id;
    // The window ignores a slot it does not have, as the slots here do.
    if (EchoPanel* window = _panels.echo_panel.get()) window->on_echo_equipped(slot_index, echo_id);
}

// The reasons are the server's words: plain text in the log.
void Client::_on_echo_equip_failed(const String& reason) {
    post_game_message(Markup::escape_markup(reason));
}

void Client::_on_echo_activated(const String& echo_id, int wp_current) {
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->notify_echo_activated(echo_id, wp_current);
}

void Client::_on_echo_activation_failed(const String& /*echo_id*/, const String& reason) {
    post_game_message(Markup::escape_markup(reason));
}

void Client::_on_echo_charge_changed(const String& echo_id, bool is_charged) {
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->notify_echo_charge(echo_id, is_charged);
}

void Client::request_echo_equip(int slot_index, const String& echo_id) {
    _network_handler->send_echo_equip(slot_index, echo_id);
}
