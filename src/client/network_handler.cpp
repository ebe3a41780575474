// Senders build their payloads key by key in the protocol's order; the dispatch takes every
// field with its default, so no payload can stop it.
#include "client/network_handler.h"

#include <limits>

#include "client/client.h"
#include "client/world/day_night.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/core/sha256.h"
#include "platform/core/timer.h"
#include "services/scene_transition.h"
#include "shared/constants.h"
#include "shared/net_msg.h"

namespace {

// Turns client requests into messages and server messages into signals, and keeps the session
// alive across lost connections. Each sender fills a Dictionary and hands it to send(), which
// passes it to the injected _sender. In the other direction handle_message() reads the payload
// with the helpers below and emits the matching signal. The session token links login and
// reconnection: MSG_LOGIN_OK stores it, on_connection_lost() retries while it is held, and a
// logout or too many losses clears it. Reconnection runs through a one-shot timer that asks the
// parent Client to connect again.
constexpr const char* TAG = "NetworkHandler";

// Payload integers are 64-bit on the wire; ids and counts the client keeps are int.
int read_int(const Dictionary& payload, std::string_view key, int def) {
    // Read at full width first, so the range test below sees the real value and not one already
    // cut to 32 bits.
    const int64_t v = payload.get_int(key, def);
    // An out-of-range value counts as missing: 2147483648, one past INT32_MAX, gives def instead
    // of wrapping to a negative id.
    if (v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<int>(v);
}

// Keeps only the map elements of a list that the handlers read as a list of maps.
Array maps_only(const Array& list) {
    // The order of the maps is kept, but gaps close: a list of map, 3, map comes out with two
    // elements, so an index here need not be the index on the wire.
    Array out;
    out.reserve(list.size());
    for (const Variant& v : list) {
        if (v.is_dict()) out.push_back(v);
    }
    return out;
}

// A flag sent as a number still counts, as any non-zero value.
bool read_bool(const Dictionary& payload, std::string_view key, bool def) {
    // Text, a list or a map gives def; the number 2 gives true and 0 gives false.
    const Variant& v = payload.get(key);
    if (v.is_bool()) return v.as_bool();
    if (v.is_number()) return v.as_float() != 0.0;
    return def;
}

// Each axis falls back on its own: a payload with only y = 7 gives (0, 7), which looks the same as
// a real tile there.
Vector2i read_tile(const Dictionary& payload, std::string_view key_x, std::string_view key_y) {
    return Vector2i(read_int(payload, key_x, 0), read_int(payload, key_y, 0));
}

}  // namespace

// The timer is built here and not in _ready() because return_to_login() and logged_out() use the
// pointer without a null check. The child list takes ownership; _reconnect_timer only points at
// it.
NetworkHandler::NetworkHandler() : Node("NetworkHandler") {
    auto timer = std::make_unique<Timer>("ReconnectTimer");
    _reconnect_timer = add_child(std::move(timer));
}

void NetworkHandler::_ready() {
    // One loss earns one attempt; the timer runs again only when on_connection_lost() starts it
    // for another loss.
    _reconnect_timer->one_shot = true;
    _reconnect_timer->timeout.connect(this, &NetworkHandler::_on_reconnect_timer_timeout);
}

// Gives nullptr without a parent or under a parent of another type, so each caller tests the
// result before using it.
Client* NetworkHandler::client() const {
    return dynamic_cast<Client*>(get_parent());
}

bool NetworkHandler::send(int32_t msg_type, const Dictionary& payload) {
    // An empty std::function would throw when called, so without a sender the message is dropped
    // and the result is false. Nothing is queued for later.
    return _sender && _sender(msg_type, payload);
}

// Fixes the key names shared by move, chop, mine, pick and dash; renaming one here changes all
// five messages.
void NetworkHandler::send_tile(int32_t msg_type, Vector2i tile) {
    send(msg_type, Dictionary{{"tile_x", tile.x}, {"tile_y", tile.y}});
}

String NetworkHandler::password_digest(std::string_view password) {
    // Hashes the bytes as given, with no trimming or case change, so "Abc" and "abc" give
    // different digests.
    return Sha256::hex_digest(password);
}

// ---- senders ----

void NetworkHandler::send_logout() {
    send(NetMsg::MSG_LOGOUT);
}

// The one sender that passes on the result of send(); the others ignore it, so their callers can't
// tell that a message did not leave. The report goes out with the caller's own keys.
bool NetworkHandler::send_feedback(const Dictionary& report) {
    return send(NetMsg::MSG_FEEDBACK, report);
}

void NetworkHandler::send_login(const String& username, const String& password, bool is_register,
                                const String& invite) {
    // Starts from the version fields, as send_reconnect() does, so both ways into a session tell
    // the server which client is speaking.
    Dictionary payload = Constants::client_version();
    payload["username"] = username;
    // The digest takes the place of the plain text before the payload reaches send(), so the
    // sender never sees what the player typed.
    payload["password"] = password_digest(password);
    payload["register"] = is_register;
    payload["invite"] = invite;
    send(NetMsg::MSG_LOGIN, payload);
}

// Resumes with the token alone, without name or password. It must go out before the token is
// cleared by a logout or by giving up, since the payload takes whatever _session_token holds at
// the time.
void NetworkHandler::send_reconnect() {
    Dictionary payload = Constants::client_version();
    payload["session_token"] = _session_token;
    send(NetMsg::MSG_RECONNECT, payload);
}

void NetworkHandler::send_select_character(int character_id) {
    send(NetMsg::MSG_SELECT_CHARACTER, Dictionary{{"character_id", character_id}});
}

void NetworkHandler::send_create_character(const String& name, const String& appearance) {
    send(NetMsg::MSG_CREATE_CHARACTER, Dictionary{{"name", name}, {"appearance", appearance}});
}

void NetworkHandler::send_move(Vector2i tile) {
    send_tile(NetMsg::MSG_MOVE, tile);
}

void NetworkHandler::send_attack(const String& target_type, int target_id) {
    send(NetMsg::MSG_ATTACK, Dictionary{{"target_type", target_type}, {"target_id", target_id}});
}

void NetworkHandler::send_chat(const String& message, const String& channel, const String& target) {
    // All three keys are sent even when target is empty, so the payload has the same shape for
    // each channel.
    send(NetMsg::MSG_CHAT, Dictionary{{"message", message}, {"channel", channel}, {"target", target}});
}

void NetworkHandler::send_cast_spell(const String& spell_id, int target_enemy_id) {
    send(NetMsg::MSG_CAST_SPELL, Dictionary{{"spell_id", spell_id}, {"target_enemy_id", target_enemy_id}});
}

void NetworkHandler::send_toggle_buff(const String& buff_id) {
    send(NetMsg::MSG_TOGGLE_BUFF, Dictionary{{"buff_id", buff_id}});
}

void NetworkHandler::send_talk_npc(const String& npc_id) {
    send(NetMsg::MSG_TALK_NPC, Dictionary{{"npc_id", npc_id}});
}

void NetworkHandler::send_dialogue_advance() {
    send(NetMsg::MSG_DIALOGUE_ADVANCE);
}

void NetworkHandler::send_interact_wisp() {
    send(NetMsg::MSG_INTERACT_WISP);
}

void NetworkHandler::send_use_item(int slot, const String& action) {
    // Shares MSG_USE_ITEM with send_unequip(); the action text tells the two apart.
    send(NetMsg::MSG_USE_ITEM, Dictionary{{"slot", slot}, {"action", action}});
}

void NetworkHandler::send_unequip(const String& eq_slot) {
    // Names the equipment slot by text under "eq_slot" and sends no "slot", since the item is not
    // addressed by an inventory index.
    send(NetMsg::MSG_USE_ITEM, Dictionary{{"action", "unequip"}, {"eq_slot", eq_slot}});
}

void NetworkHandler::send_loot(int ground_id) {
    send(NetMsg::MSG_LOOT, Dictionary{{"ground_id", ground_id}});
}

void NetworkHandler::send_open_shop(const String& shop_id) {
    send(NetMsg::MSG_OPEN_SHOP, Dictionary{{"shop_id", shop_id}});
}

void NetworkHandler::send_buy_item(const String& shop_id, const String& item_id, int quantity) {
    send(NetMsg::MSG_BUY_ITEM,
         Dictionary{{"shop_id", shop_id}, {"item_id", item_id}, {"quantity", quantity}});
}

void NetworkHandler::send_sell_item(const String& shop_id, const String& item_id, int quantity) {
    send(NetMsg::MSG_SELL_ITEM,
         Dictionary{{"shop_id", shop_id}, {"item_id", item_id}, {"quantity", quantity}});
}

void NetworkHandler::send_open_trade(int target_peer_id) {
    send(NetMsg::MSG_OPEN_TRADE, Dictionary{{"target_peer_id", target_peer_id}});
}

void NetworkHandler::send_trade_offer(const Array& items) {
    // The whole list goes in one message under "items"; a caller changing one item passes the full
    // list it wants sent.
    send(NetMsg::MSG_TRADE_OFFER, Dictionary{{"items", items}});
}

void NetworkHandler::send_trade_confirm() {
    send(NetMsg::MSG_TRADE_CONFIRM);
}

void NetworkHandler::send_open_bank() {
    send(NetMsg::MSG_OPEN_BANK);
}

void NetworkHandler::send_deposit(int slot, int quantity) {
    // A deposit names an inventory slot, while send_withdraw() below names an item id; the two are
    // not interchangeable.
    send(NetMsg::MSG_DEPOSIT, Dictionary{{"slot", slot}, {"quantity", quantity}});
}

void NetworkHandler::send_withdraw(const String& item_id, int quantity) {
    send(NetMsg::MSG_WITHDRAW, Dictionary{{"item_id", item_id}, {"quantity", quantity}});
}

void NetworkHandler::send_toggle_run() {
    send(NetMsg::MSG_TOGGLE_RUN);
}

void NetworkHandler::send_station_craft(const String& station_type, const String& recipe_id, int count) {
    send(NetMsg::MSG_STATION_CRAFT,
         Dictionary{{"station_type", station_type}, {"recipe_id", recipe_id}, {"count", count}});
}

void NetworkHandler::send_quest_interact(const String& target) {
    send(NetMsg::MSG_QUEST_INTERACT, Dictionary{{"target", target}});
}

void NetworkHandler::send_use_entrance(const String& station_id) {
    send(NetMsg::MSG_USE_ENTRANCE, Dictionary{{"station_id", station_id}});
}

void NetworkHandler::send_puzzle_interact(const String& station_id) {
    send(NetMsg::MSG_PUZZLE_INTERACT, Dictionary{{"station_id", station_id}});
}

void NetworkHandler::send_fish_start(Vector2i tile, const String& method) {
    // Writes the same tile keys as send_tile(), which can't be used here because the payload also
    // carries the method.
    send(NetMsg::MSG_FISH_START, Dictionary{{"tile_x", tile.x}, {"tile_y", tile.y}, {"method", method}});
}

void NetworkHandler::send_cook_start() {
    send(NetMsg::MSG_COOK_START);
}

void NetworkHandler::send_chop(Vector2i tile) {
    send_tile(NetMsg::MSG_CHOP, tile);
}

void NetworkHandler::send_mine(Vector2i tile) {
    send_tile(NetMsg::MSG_MINE, tile);
}

void NetworkHandler::send_pickpocket(const String& npc_key) {
    // The key is "npc", not "npc_id" as in send_talk_npc().
    send(NetMsg::MSG_PICKPOCKET, Dictionary{{"npc", npc_key}});
}

void NetworkHandler::send_pick(Vector2i tile) {
    send_tile(NetMsg::MSG_PICK, tile);
}

void NetworkHandler::send_farm_action(const String& patch_id, const String& action, const String& seed_id) {
    // The keys are "patch" and "seed", shorter than the parameter names. "seed" is present, though
    // empty, for an action given without one.
    send(NetMsg::MSG_FARM_ACTION, Dictionary{{"patch", patch_id}, {"action", action}, {"seed", seed_id}});
}

void NetworkHandler::send_echo_equip(int slot_index, const String& echo_id) {
    // "slot_index" is also the key that MSG_ECHO_EQUIPPED is read with, so the request and its
    // answer name the slot alike.
    send(NetMsg::MSG_ECHO_EQUIP, Dictionary{{"slot_index", slot_index}, {"echo_id", echo_id}});
}

void NetworkHandler::send_echo_activate(int slot_index) {
    send(NetMsg::MSG_ECHO_ACTIVATE, Dictionary{{"slot_index", slot_index}});
}

void NetworkHandler::send_dash(Vector2i tile) {
    send_tile(NetMsg::MSG_DASH, tile);
}

void NetworkHandler::send_ping() {
    send(NetMsg::MSG_PING);
}

// ---- connection events ----

// A connection that stands proves nothing about the token: only the server's acceptance
// (MSG_LOGIN_OK, MSG_RECONNECT_OK) resets the count, or a refused token would retry for ever.
void NetworkHandler::on_connected() {}

// An attempt that never stood counts like a dropped connection, so failed retries use up the same
// limit.
void NetworkHandler::on_connection_failed() {
    on_connection_lost();
}

void NetworkHandler::on_disconnected() {
    on_connection_lost();
}

void NetworkHandler::on_connection_lost() {
    // Without a token there is no session to resume, as before the first login or after
    // logged_out(), so no retry is made.
    if (_session_token.empty()) {
        return_to_login();
        return;
    }
    // Tested before the count goes up: if the limit were 3, losses one to three would each start
    // the timer and the fourth would give up.
    if (_reconnect_attempts >= Constants::RECONNECT_ATTEMPTS) {
        // With the token gone, a further loss takes the branch above and can't start the timer
        // again.
        _session_token.clear();
        return_to_login();
        return;
    }
    // Counted when the attempt is scheduled, not when it ends, and set back to 0 only by
    // MSG_LOGIN_OK or MSG_RECONNECT_OK.
    ++_reconnect_attempts;
    _reconnect_timer->start(Constants::RECONNECT_DELAY);
}

void NetworkHandler::_on_reconnect_timer_timeout() {
    // Only asks for a connection. If that fails, the next delay starts when on_connection_failed()
    // or on_disconnected() is called.
    if (Client* c = client()) c->reconnect_to_server();
}

void NetworkHandler::return_to_login() {
    // Stopped first, so a waiting retry can't fire while the screen fades out.
    _reconnect_timer->stop();
    if (SceneTransition* fade = SceneTransition::get()) {
        // The fade is preferred; the direct scene change serves when no SceneTransition exists.
        // With neither, as for a node outside the tree, only the timer is stopped.
        fade->fade_to(String(CLIENT_SCENE));
    } else if (SceneTree* tree = get_tree()) {
        tree->change_scene_to_file(String(CLIENT_SCENE));
    }
}

void NetworkHandler::logged_out() {
    // Cleared before the disconnect below: if closing the connection leads to on_disconnected(),
    // an empty token sends it to the login screen instead of scheduling a reconnection.
    _session_token.clear();
    _reconnect_timer->stop();
    if (Client* c = client()) {
        c->forget_entity_info();
        c->disconnect_from_server();
    }
    return_to_login();
}

// "world_time" (Unix seconds, a real) sets the day clock before the signal goes out; the clock
// is process-wide, so it holds even before the day-night layer exists.
void NetworkHandler::sync_world_time(const Dictionary& payload) {
    // A payload without the time leaves the clock as it was.
    if (!payload.has("world_time")) return;
    // The key is known to be present here, so the NaN default covers only a value that can't be
    // read as a real. A default of 0 would pass for a genuine Unix time.
    DayNight::sync_clock(payload.get_float("world_time", std::numeric_limits<double>::quiet_NaN()));
}

// ---- dispatch ----

void NetworkHandler::handle_message(int64_t msg_type, const Dictionary& p) {
    // Switches on the full 64-bit value: cut to 32 bits, 4294967296 + n would be taken for message
    // n.
    switch (msg_type) {
        case NetMsg::MSG_LOGIN_OK:
            // Token, clock and count are set before the signal, so a listener that calls
            // get_session_token() already sees the new session.
            _session_token = p.get_string("session_token", "");
            sync_world_time(p);
            _reconnect_attempts = 0;
            login_succeeded.emit(p);
            return;
        case NetMsg::MSG_LOGIN_FAIL:
            login_failed.emit(p.get_string("reason", "Unknown error."));
            return;
        case NetMsg::MSG_RECONNECT_OK:
            // The token is left alone: the one stored at login goes on serving later
            // reconnections.
            _reconnect_attempts = 0;
            sync_world_time(p);
            reconnected.emit();
            return;
        case NetMsg::MSG_CHARACTER_LIST:
            // Filtered so that listeners can treat each element as a map; a missing or damaged
            // entry shortens the list instead of reaching them.
            character_list_received.emit(maps_only(p.get_array("characters")));
            return;
        case NetMsg::MSG_TICK_STATE:
            tick_state_received.emit(p);
            return;
        case NetMsg::MSG_ENTITY_INFO:
            entity_info_received.emit(p);
            return;
        case NetMsg::MSG_CHAT_MESSAGE:
            chat_message_received.emit(p);
            return;
        case NetMsg::MSG_COMBAT_HIT:
            combat_hit_received.emit(p);
            return;
        case NetMsg::MSG_COMBAT_MISS:
            combat_miss_received.emit(p);
            return;
        case NetMsg::MSG_ENEMY_DIED:
            enemy_died_received.emit(read_int(p, "enemy_id", 0));
            return;
        case NetMsg::MSG_PLAYER_DIED:
            player_died_received.emit(read_int(p, "peer_id", 0));
            return;
        case NetMsg::MSG_LOGGED_OUT:
            // Has no signal of its own: the handler ends the session itself and returns to the
            // login scene.
            logged_out();
            return;
        case NetMsg::MSG_XP_GAIN:
            xp_gain_received.emit(p.get_string("skill", ""), read_int(p, "total_xp", 0));
            return;
        case NetMsg::MSG_ITEM_DROP:
            item_drop_received.emit(p);
            return;
        case NetMsg::MSG_WILL_UPDATE:
            will_update_received.emit(read_int(p, "wp_current", 0), read_int(p, "wp_max", 0));
            return;
        case NetMsg::MSG_BUFF_APPLIED:
            buff_applied_received.emit(p.get_string("buff_id", ""));
            return;
        case NetMsg::MSG_BUFF_REMOVED:
            buff_removed_received.emit(p.get_string("buff_id", ""));
            return;
        case NetMsg::MSG_INSUFFICIENT_WP:
            insufficient_wp_received.emit();
            return;
        case NetMsg::MSG_LEVEL_UP:
            level_up_received.emit(p.get_string("skill", ""), read_int(p, "new_level", 1));
            return;
        case NetMsg::MSG_PATH_BLOCKED:
            // Accepted and ignored on purpose, so that it doesn't end in the warning for unhandled
            // types.
            return;
        case NetMsg::MSG_ENTITY_SPAWN:
            entity_spawn_received.emit(p);
            return;
        case NetMsg::MSG_ENTITY_DESPAWN:
            entity_despawn_received.emit(p);
            return;
        case NetMsg::MSG_QUEST_UPDATE:
            quest_update_received.emit(p.get_string("quest_id", ""), p.get_string("state", ""),
                                       p.get_dict("progress"));
            return;
        case NetMsg::MSG_DIALOGUE_START:
            dialogue_start_received.emit(p);
            return;
        case NetMsg::MSG_DIALOGUE_END:
            dialogue_end_received.emit();
            return;
        case NetMsg::MSG_PONG:
            pong_received.emit();
            return;
        case NetMsg::MSG_INVENTORY_UPDATE:
            // Passed on unfiltered, unlike the shop and bank lists, so element positions stay as
            // the server sent them. Listeners must check that an element is a map before reading
            // it as one.
            inventory_update_received.emit(p.get_array("inventory"), p.get_dict("equipment"));
            return;
        case NetMsg::MSG_SHOP_DATA:
            shop_data_received.emit(p.get_string("shop_id", ""), maps_only(p.get_array("items")));
            return;
        case NetMsg::MSG_TRADE_UPDATE:
            trade_update_received.emit(p);
            return;
        case NetMsg::MSG_BANK_DATA:
            bank_data_received.emit(maps_only(p.get_array("bank")));
            return;
        case NetMsg::MSG_LOOT_TAKEN:
            loot_taken_received.emit(read_int(p, "ground_id", 0));
            return;
        case NetMsg::MSG_INVENTORY_FULL:
            inventory_full_received.emit();
            return;
        case NetMsg::MSG_INSUFFICIENT_COINS:
            insufficient_coins_received.emit();
            return;
        case NetMsg::MSG_ENERGY_ORB_SPAWN: {
            // The tile is a nested map with "x" and "y" here, whereas the dash and resource
            // messages carry their coordinates as flat keys in the payload.
            const Dictionary& tile = p.get_dict("tile");
            energy_orb_spawn_received.emit(read_int(p, "orb_id", 0), read_tile(tile, "x", "y"),
                                           read_int(p, "tier", 1));
            return;
        }
        case NetMsg::MSG_ENERGY_ABSORBED:
            energy_absorbed_received.emit(read_int(p, "orb_id", 0), read_int(p, "wp_restored", 0));
            return;
        case NetMsg::MSG_PLAYER_DASHED:
            // Both ends come from the payload, so listeners need not know where the player stood
            // before.
            player_dashed_received.emit(read_int(p, "peer_id", 0), read_tile(p, "from_tile_x", "from_tile_y"),
                                        read_tile(p, "to_tile_x", "to_tile_y"));
            return;
        case NetMsg::MSG_SKULLED:
            skulled_received.emit();
            return;
        case NetMsg::MSG_SKULL_CLEARED:
            skull_cleared_received.emit();
            return;
        case NetMsg::MSG_PLAYER_SKULLED:
            player_skulled_received.emit(read_int(p, "peer_id", 0));
            return;
        case NetMsg::MSG_PLAYER_UNSKULLED:
            player_unskulled_received.emit(read_int(p, "peer_id", 0));
            return;
        case NetMsg::MSG_PVP_DEATH:
            pvp_death_received.emit(p);
            return;
        case NetMsg::MSG_FARM_STATE:
            // Goes out unfiltered like the inventory, so listeners check each patch themselves.
            farm_state_received.emit(p.get_array("patches"));
            return;
        case NetMsg::MSG_PUZZLE_STATE:
            puzzle_state_received.emit(p.get_string("puzzle", ""), p.get_dict("dials"));
            return;
        case NetMsg::MSG_ENEMY_SPECIAL:
            enemy_special_received.emit(p);
            return;
        case NetMsg::MSG_RESOURCE_DEPLETED:
            // Without "snapshot" the flag is false, and the message counts as an ordinary
            // depletion.
            resource_depleted_received.emit(p.get_string("node_id", ""), read_tile(p, "tile_x", "tile_y"),
                                            read_bool(p, "snapshot", false));
            return;
        case NetMsg::MSG_ENERGY_AXE_SWEEP:
            energy_axe_sweep_received.emit(p);
            return;
        case NetMsg::MSG_RESOURCE_RESPAWNED:
            resource_respawned_received.emit(p.get_string("node_id", ""), read_tile(p, "tile_x", "tile_y"));
            return;
        case NetMsg::MSG_ECHO_UNLOCKED:
            echo_unlocked_received.emit(p.get_string("echo_id", ""));
            return;
        case NetMsg::MSG_ECHO_EQUIPPED:
            echo_equipped_received.emit(read_int(p, "slot_index", 0), p.get_string("echo_id", ""));
            return;
        case NetMsg::MSG_ECHO_EQUIP_FAILED:
            echo_equip_failed_received.emit(p.get_string("reason", ""));
            return;
        case NetMsg::MSG_ECHO_ACTIVATED:
            // Brings the current will points but no maximum, so a listener has to keep the maximum
            // from MSG_WILL_UPDATE.
            echo_activated_received.emit(p.get_string("echo_id", ""), read_int(p, "wp_current", 0));
            return;
        case NetMsg::MSG_ECHO_ACTIVATION_FAILED:
            echo_activation_failed_received.emit(p.get_string("echo_id", ""), p.get_string("reason", ""));
            return;
        case NetMsg::MSG_ECHO_CHARGE_CHANGED:
            echo_charge_changed_received.emit(p.get_string("echo_id", ""), read_bool(p, "is_charged", false));
            return;
        case NetMsg::MSG_ECHO_STATE:
            echo_state_received.emit(p);
            return;
        default:
            // An unknown type is logged and dropped, with no effect on the session. The cast
            // matches %lld on platforms where int64_t is plain long.
            log_warning(TAG, str_format("Unhandled msg_type %lld", static_cast<long long>(msg_type)));
            return;
    }
}
