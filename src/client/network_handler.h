// The client's only writer and first reader of messages: one sender per client request, one
// signal per server message, the session token, the password digest and the reconnection.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

// Declares the client's message layer: requests leave through typed senders, and answers come back
// as typed signals. The owner first installs a Sender, then reports connection events through the
// on_ methods and feeds incoming messages to handle_message(). A successful login stores the token
// that later decides whether a lost connection is retried or ends at the login screen. The senders
// and the dispatch share no request state, so an answer is not matched to the request that caused
// it.
class Client;
class Timer;

// Meant to be a direct child of Client, which it finds through its parent; under another parent it
// still sends and dispatches, but a reconnection or disconnect request reaches nobody.
// MSG_LOGGED_OUT and MSG_PATH_BLOCKED are handled without a signal.
class NetworkHandler : public Node {
public:
    // True when the message left.
    using Sender = std::function<bool(int32_t msg_type, const Dictionary& payload)>;

    // The scene the screen fades back to after a logout or a lost connection.
    static constexpr std::string_view CLIENT_SCENE = "client/Client";

    // Creates the reconnect timer as a child; its timeout is connected later, in _ready().
    NetworkHandler();

    // Where messages go; `Client` points it at its `send_reliable`, tests at a recorder.
    void set_sender(Sender sender) { _sender = std::move(sender); }

    // ---- senders, in protocol-table order ----
    void send_logout();
    // False when the report did not leave (no connection, or refused by the peer).
    bool send_feedback(const Dictionary& report);
    // Takes the plain password and hashes it itself; a caller that passes a digest would have it
    // hashed twice.
    void send_login(const String& username, const String& password, bool is_register = false,
                    const String& invite = "");
    // Uses the stored token, so it has meaning only after a successful login.
    void send_reconnect();
    void send_select_character(int character_id);
    void send_create_character(const String& name, const String& appearance = "");
    void send_move(Vector2i tile);
    void send_attack(const String& target_type, int target_id);
    void send_chat(const String& message, const String& channel = "local", const String& target = "");
    void send_cast_spell(const String& spell_id, int target_enemy_id);
    void send_toggle_buff(const String& buff_id);
    void send_talk_npc(const String& npc_id);
    void send_dialogue_advance();
    void send_interact_wisp();
    // The slot is an inventory index; a worn item is taken off with send_unequip() instead.
    void send_use_item(int slot, const String& action);
    void send_unequip(const String& eq_slot);
    void send_loot(int ground_id);
    void send_open_shop(const String& shop_id);
    void send_buy_item(const String& shop_id, const String& item_id, int quantity);
    void send_sell_item(const String& shop_id, const String& item_id, int quantity);
    void send_open_trade(int target_peer_id);
    void send_trade_offer(const Array& items);
    void send_trade_confirm();
    void send_open_bank();
    void send_deposit(int slot, int quantity);
    void send_withdraw(const String& item_id, int quantity);
    void send_toggle_run();
    void send_station_craft(const String& station_type, const String& recipe_id, int count = 1);
    void send_quest_interact(const String& target);
    void send_use_entrance(const String& station_id);
    void send_puzzle_interact(const String& station_id);
    void send_fish_start(Vector2i tile, const String& method = "");
    void send_cook_start();
    void send_chop(Vector2i tile);
    void send_mine(Vector2i tile);
    void send_pickpocket(const String& npc_key);
    void send_pick(Vector2i tile);
    void send_farm_action(const String& patch_id, const String& action, const String& seed_id = "");
    void send_echo_equip(int slot_index, const String& echo_id);
    void send_echo_activate(int slot_index);
    void send_dash(Vector2i tile);
    void send_ping();

    // ---- session and connection ----
    const String& get_session_token() const { return _session_token; }
    // Losses since the server last accepted a login or reconnection, not since the program
    // started.
    int get_reconnect_attempts() const { return _reconnect_attempts; }
    // Points at a child of this node: callers must not delete it or keep it longer than the
    // handler.
    Timer* get_reconnect_timer() const { return _reconnect_timer; }
    // Does nothing by design; the server's acceptance, not the open connection, resets the attempt
    // count.
    void on_connected();
    void on_connection_failed();
    void on_disconnected();

    // Every server message, from either remote-call end point.
    void handle_message(int64_t msg_type, const Dictionary& payload);

    // SHA-256 of the UTF-8 bytes, 64 lower-case hex digits: what the login carries in place
    // of the password.
    static String password_digest(std::string_view password);

    // ---- signals, one per server message ----
    Signal<const Dictionary&> login_succeeded;
    Signal<const String&> login_failed;
    // Carries no payload: the world time in the message has already been applied when this goes
    // out.
    Signal<> reconnected;
    // Holds only map elements. The list is a temporary of the dispatch, so a listener that needs
    // it later must copy it and not keep the reference.
    Signal<const Array&> character_list_received;
    Signal<const Dictionary&> tick_state_received;
    Signal<const Dictionary&> entity_info_received;
    Signal<const Dictionary&> chat_message_received;
    Signal<const Dictionary&> combat_hit_received;
    Signal<const Dictionary&> combat_miss_received;
    Signal<int> enemy_died_received;
    Signal<int> player_died_received;
    // Skill name, then the new total and not the amount gained.
    Signal<const String&, int> xp_gain_received;
    Signal<const Dictionary&> item_drop_received;
    // Current points first, then the maximum; both are int, so swapping them compiles without a
    // warning.
    Signal<int, int> will_update_received;
    Signal<const String&> buff_applied_received;
    Signal<const String&> buff_removed_received;
    Signal<> insufficient_wp_received;
    Signal<const String&, int> level_up_received;
    Signal<const Dictionary&> entity_spawn_received;
    Signal<const Dictionary&> entity_despawn_received;
    Signal<const String&, const String&, const Dictionary&> quest_update_received;
    Signal<const Dictionary&> dialogue_start_received;
    Signal<> dialogue_end_received;
    Signal<> pong_received;
    // Inventory list, then equipment map; the list may hold elements that are not maps.
    Signal<const Array&, const Dictionary&> inventory_update_received;
    Signal<const String&, const Array&> shop_data_received;
    Signal<const Dictionary&> trade_update_received;
    Signal<const Array&> bank_data_received;
    Signal<int> loot_taken_received;
    Signal<> inventory_full_received;
    Signal<> insufficient_coins_received;
    // Orb id, its tile, then its tier, which is 1 when the message leaves it out.
    Signal<int, Vector2i, int> energy_orb_spawn_received;
    Signal<int, int> energy_absorbed_received;
    // Peer id, the tile left, then the tile reached.
    Signal<int, Vector2i, Vector2i> player_dashed_received;
    Signal<> skulled_received;
    Signal<> skull_cleared_received;
    Signal<int> player_skulled_received;
    Signal<int> player_unskulled_received;
    Signal<const Dictionary&> pvp_death_received;
    Signal<const Array&> farm_state_received;
    Signal<const String&, const Dictionary&> puzzle_state_received;
    Signal<const Dictionary&> enemy_special_received;
    // Node id, tile, then the snapshot flag, which is false when absent.
    Signal<const String&, Vector2i, bool> resource_depleted_received;
    Signal<const Dictionary&> energy_axe_sweep_received;
    Signal<const String&, Vector2i> resource_respawned_received;
    Signal<const String&> echo_unlocked_received;
    Signal<int, const String&> echo_equipped_received;
    Signal<const String&> echo_equip_failed_received;
    Signal<const String&, int> echo_activated_received;
    Signal<const String&, const String&> echo_activation_failed_received;
    Signal<const String&, bool> echo_charge_changed_received;
    Signal<const Dictionary&> echo_state_received;

protected:
    void _ready() override;

private:
    // Returns false without a sender or when the sender refuses; the default payload serves
    // messages that consist of their type alone.
    bool send(int32_t msg_type, const Dictionary& payload = {});
    void send_tile(int32_t msg_type, Vector2i tile);
    Client* client() const;
    // Shared end of a failed and a dropped connection: it either schedules one retry or goes back
    // to login.
    void on_connection_lost();
    void return_to_login();
    void sync_world_time(const Dictionary& payload);
    void logged_out();
    void _on_reconnect_timer_timeout();

    // Empty until set_sender() is called; until then every request is dropped.
    Sender _sender;
    // Empty means no session to resume. It is kept in memory through a lost connection, which is
    // what makes a retry possible.
    String _session_token;
    int _reconnect_attempts = 0;
    // Not owned through this pointer; the child list holds the timer.
    Timer* _reconnect_timer = nullptr;
};
