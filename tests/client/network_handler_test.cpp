// The network handler on its own: every sender's message (type, keys in order, value types),
// every server message's signal with empty and full payloads, the digest and the session.
#include "client/network_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "client/world/day_night.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/timer.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "support/log_capture.h"

namespace {

// One call to the sender callback, kept in the order the handler made it, so a test can match its
// position in the list to the order of the calls it made.
struct Sent {
    int32_t type;
    Dictionary payload;
};

// Runs a NetworkHandler inside its own SceneTree with a recorder in place of a transport. What a
// send method builds ends up in sent, and what would come from the server is fed in by calling
// handle_message directly, so no connection is needed in either direction.
struct HandlerFixture : ::testing::Test {
    SceneTree tree;
    // Borrowed pointer: add_child takes over the unique_ptr, so the tree owns the handler and nh
    // is usable only while the tree lives.
    NetworkHandler* nh = nullptr;
    std::vector<Sent> sent;

    // The tree is not stepped here, so tests on this fixture use the handler before its ready
    // step. A test that needs the reconnect timer wired must step the tree first, as
    // ReconnectFixture does.
    void SetUp() override {
        nh = tree.get_root()->add_child(std::make_unique<NetworkHandler>());
        // The recorder reports true for each call, so none of the tests here covers a sender that
        // returns false.
        nh->set_sender([this](int32_t type, const Dictionary& payload) {
            sent.push_back({type, payload});
            return true;
        });
    }
};

using T = Variant::Type;
// The expected name and Variant type of one payload entry; its place in SenderCase::keys is the
// place the entry must have in the message.
struct Key {
    const char* name;
    T type;
};

// One send method with fixed arguments and the message it must produce. The name is used only to
// label failures, and an empty keys list means the payload must have no entries at all.
struct SenderCase {
    const char* name;
    std::function<void(NetworkHandler&)> call;
    int32_t type;
    std::vector<Key> keys;
};

// Several calls leave out trailing arguments, such as the channel and target of send_chat or the
// count of send_station_craft. Their keys are still listed, because a default has to be written to
// the message like a given value. Two rows, use_item and unequip, share MSG_USE_ITEM and differ
// only in their keys, so the type alone does not identify a row.
std::vector<SenderCase> sender_cases() {
    // Rows are compared by key name and value type only, so these coordinates are not checked
    // through this table; SenderValuesAndDefaults checks tile values with 16 and 50.
    const Vector2i tile{12, -3};
    return {
        {"logout", [](NetworkHandler& n) { n.send_logout(); }, NetMsg::MSG_LOGOUT, {}},
        {"feedback",
         [](NetworkHandler& n) {
             // The argument already has the two expected keys in the expected order, so this row
             // says nothing about how the handler would treat extra or reordered keys.
             n.send_feedback(Dictionary{{"kind", "bug"}, {"text", "x"}});
         },
         NetMsg::MSG_FEEDBACK,
         {{"kind", T::STRING}, {"text", T::STRING}}},
        {"login",
         [](NetworkHandler& n) { n.send_login("alice", "pw", true, "INV"); },
         NetMsg::MSG_LOGIN,
         {{"version", T::STRING},
          {"protocol", T::INT},
          {"username", T::STRING},
          {"password", T::STRING},
          {"register", T::BOOL},
          {"invite", T::STRING}}},
        {"reconnect",
         [](NetworkHandler& n) { n.send_reconnect(); },
         NetMsg::MSG_RECONNECT,
         {{"version", T::STRING}, {"protocol", T::INT}, {"session_token", T::STRING}}},
        {"select_character",
         [](NetworkHandler& n) { n.send_select_character(7); },
         NetMsg::MSG_SELECT_CHARACTER,
         {{"character_id", T::INT}}},
        {"create_character",
         [](NetworkHandler& n) { n.send_create_character("Bo"); },
         NetMsg::MSG_CREATE_CHARACTER,
         {{"name", T::STRING}, {"appearance", T::STRING}}},
        {"move",
         [tile](NetworkHandler& n) { n.send_move(tile); },
         NetMsg::MSG_MOVE,
         {{"tile_x", T::INT}, {"tile_y", T::INT}}},
        {"attack",
         [](NetworkHandler& n) { n.send_attack("enemy", 4); },
         NetMsg::MSG_ATTACK,
         {{"target_type", T::STRING}, {"target_id", T::INT}}},
        {"chat",
         [](NetworkHandler& n) { n.send_chat("hi"); },
         NetMsg::MSG_CHAT,
         {{"message", T::STRING}, {"channel", T::STRING}, {"target", T::STRING}}},
        {"cast_spell",
         [](NetworkHandler& n) { n.send_cast_spell("bolt", 3); },
         NetMsg::MSG_CAST_SPELL,
         {{"spell_id", T::STRING}, {"target_enemy_id", T::INT}}},
        {"toggle_buff",
         [](NetworkHandler& n) { n.send_toggle_buff("ward"); },
         NetMsg::MSG_TOGGLE_BUFF,
         {{"buff_id", T::STRING}}},
        {"talk_npc",
         [](NetworkHandler& n) { n.send_talk_npc("elder"); },
         NetMsg::MSG_TALK_NPC,
         {{"npc_id", T::STRING}}},
        {"dialogue_advance",
         [](NetworkHandler& n) { n.send_dialogue_advance(); },
         NetMsg::MSG_DIALOGUE_ADVANCE,
         {}},
        {"interact_wisp", [](NetworkHandler& n) { n.send_interact_wisp(); }, NetMsg::MSG_INTERACT_WISP, {}},
        {"use_item",
         [](NetworkHandler& n) { n.send_use_item(5, "eat"); },
         NetMsg::MSG_USE_ITEM,
         {{"slot", T::INT}, {"action", T::STRING}}},
        {"unequip",
         [](NetworkHandler& n) { n.send_unequip("head"); },
         NetMsg::MSG_USE_ITEM,
         {{"action", T::STRING}, {"eq_slot", T::STRING}}},
        {"loot", [](NetworkHandler& n) { n.send_loot(9); }, NetMsg::MSG_LOOT, {{"ground_id", T::INT}}},
        {"open_shop",
         [](NetworkHandler& n) { n.send_open_shop("general"); },
         NetMsg::MSG_OPEN_SHOP,
         {{"shop_id", T::STRING}}},
        {"buy_item",
         [](NetworkHandler& n) { n.send_buy_item("general", "bread", 2); },
         NetMsg::MSG_BUY_ITEM,
         {{"shop_id", T::STRING}, {"item_id", T::STRING}, {"quantity", T::INT}}},
        {"sell_item",
         [](NetworkHandler& n) { n.send_sell_item("general", "bread", 1); },
         NetMsg::MSG_SELL_ITEM,
         {{"shop_id", T::STRING}, {"item_id", T::STRING}, {"quantity", T::INT}}},
        {"open_trade",
         [](NetworkHandler& n) { n.send_open_trade(0); },
         NetMsg::MSG_OPEN_TRADE,
         {{"target_peer_id", T::INT}}},
        {"trade_offer",
         [](NetworkHandler& n) {
             // Only the outer type is compared: items must be an array, while the entries inside
             // it are not looked at.
             n.send_trade_offer(Array{Dictionary{{"item_id", "bread"}, {"quantity", 1}}});
         },
         NetMsg::MSG_TRADE_OFFER,
         {{"items", T::ARRAY}}},
        {"trade_confirm", [](NetworkHandler& n) { n.send_trade_confirm(); }, NetMsg::MSG_TRADE_CONFIRM, {}},
        {"open_bank", [](NetworkHandler& n) { n.send_open_bank(); }, NetMsg::MSG_OPEN_BANK, {}},
        {"deposit",
         [](NetworkHandler& n) { n.send_deposit(3, 10); },
         NetMsg::MSG_DEPOSIT,
         {{"slot", T::INT}, {"quantity", T::INT}}},
        {"withdraw",
         [](NetworkHandler& n) { n.send_withdraw("coins", 10); },
         NetMsg::MSG_WITHDRAW,
         {{"item_id", T::STRING}, {"quantity", T::INT}}},
        {"toggle_run", [](NetworkHandler& n) { n.send_toggle_run(); }, NetMsg::MSG_TOGGLE_RUN, {}},
        {"station_craft",
         [](NetworkHandler& n) { n.send_station_craft("furnace", "bronze_bar"); },
         NetMsg::MSG_STATION_CRAFT,
         {{"station_type", T::STRING}, {"recipe_id", T::STRING}, {"count", T::INT}}},
        {"quest_interact",
         [](NetworkHandler& n) { n.send_quest_interact("bonfire"); },
         NetMsg::MSG_QUEST_INTERACT,
         {{"target", T::STRING}}},
        {"use_entrance",
         [](NetworkHandler& n) { n.send_use_entrance("mine_door"); },
         NetMsg::MSG_USE_ENTRANCE,
         {{"station_id", T::STRING}}},
        {"puzzle_interact",
         [](NetworkHandler& n) { n.send_puzzle_interact("dial_1"); },
         NetMsg::MSG_PUZZLE_INTERACT,
         {{"station_id", T::STRING}}},
        {"fish_start",
         [tile](NetworkHandler& n) { n.send_fish_start(tile); },
         NetMsg::MSG_FISH_START,
         {{"tile_x", T::INT}, {"tile_y", T::INT}, {"method", T::STRING}}},
        {"cook_start", [](NetworkHandler& n) { n.send_cook_start(); }, NetMsg::MSG_COOK_START, {}},
        {"chop",
         [tile](NetworkHandler& n) { n.send_chop(tile); },
         NetMsg::MSG_CHOP,
         {{"tile_x", T::INT}, {"tile_y", T::INT}}},
        {"mine",
         [tile](NetworkHandler& n) { n.send_mine(tile); },
         NetMsg::MSG_MINE,
         {{"tile_x", T::INT}, {"tile_y", T::INT}}},
        {"pickpocket",
         [](NetworkHandler& n) { n.send_pickpocket("farmer_1"); },
         NetMsg::MSG_PICKPOCKET,
         {{"npc", T::STRING}}},
        {"pick",
         [tile](NetworkHandler& n) { n.send_pick(tile); },
         NetMsg::MSG_PICK,
         {{"tile_x", T::INT}, {"tile_y", T::INT}}},
        {"farm_action",
         [](NetworkHandler& n) { n.send_farm_action("patch_1", "plant", "potato_seed"); },
         NetMsg::MSG_FARM_ACTION,
         {{"patch", T::STRING}, {"action", T::STRING}, {"seed", T::STRING}}},
        {"echo_equip",
         [](NetworkHandler& n) { n.send_echo_equip(1, "ember"); },
         NetMsg::MSG_ECHO_EQUIP,
         {{"slot_index", T::INT}, {"echo_id", T::STRING}}},
        {"echo_activate",
         [](NetworkHandler& n) { n.send_echo_activate(0); },
         NetMsg::MSG_ECHO_ACTIVATE,
         {{"slot_index", T::INT}}},
        {"dash",
         [tile](NetworkHandler& n) { n.send_dash(tile); },
         NetMsg::MSG_DASH,
         {{"tile_x", T::INT}, {"tile_y", T::INT}}},
        {"ping", [](NetworkHandler& n) { n.send_ping(); }, NetMsg::MSG_PING, {}},
    };
}

}  // namespace

// Order matters here as well as content: entries are compared by index, so a sender that writes
// the right keys in another order fails.
TEST_F(HandlerFixture, EverySenderWritesItsTypeAndKeysInOrder) {
    const auto cases = sender_cases();
    // Pins the size of the table, so a row lost by accident fails instead of quietly reducing the
    // coverage. Adding a sender means adding a row and raising this number.
    ASSERT_EQ(cases.size(), 42u);
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the whole loop; without clearing it the second case would already
        // hold two messages and sent[0] would still be the first case's.
        sent.clear();
        c.call(*nh);
        // Exactly one message per call. This has to be an ASSERT because the next lines read
        // sent[0], which does not exist when nothing was sent; a failure ends the test, so later
        // rows are then not run.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.type);
        // Guards against a type constant that matches the table but is declared as travelling
        // toward the client.
        EXPECT_EQ(NetMsg::direction(sent[0].type), NetMsg::Direction::TO_SERVER);
        const auto& entries = sent[0].payload.entries();
        // Checked before the loop because the loop runs over the entries and uses the same index
        // in c.keys, which would run past its end if the message had more entries than expected.
        ASSERT_EQ(entries.size(), c.keys.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].first.as_string(), c.keys[i].name);
            EXPECT_EQ(entries[i].second.type(), c.keys[i].type) << c.keys[i].name;
        }
    }
}

// The table test checks types only; this one checks the values, above all those filled in when the
// caller leaves an argument out. The seven calls are read back by position, so sent[3] is the
// station_craft message, and inserting a call moves every index after it.
TEST_F(HandlerFixture, SenderValuesAndDefaults) {
    nh->send_login("alice", "hunter2", false);
    nh->send_chat("hi");
    nh->send_unequip("ring");
    nh->send_station_craft("furnace", "bronze_bar");
    nh->send_fish_start({16, 50});
    nh->send_create_character("Bo");
    nh->send_farm_action("p", "harvest");
    ASSERT_EQ(sent.size(), 7u);
    const Dictionary& login = sent[0].payload;
    // The version and protocol are written as literals rather than read from the constants, so a
    // change to either fails here until this test is changed too.
    EXPECT_EQ(login.get_string("version"), "0.9.0");
    EXPECT_EQ(login.get_int("protocol"), 96);
    EXPECT_EQ(login.get_string("username"), "alice");
    // The payload carries the digest of the typed password, not the password itself.
    EXPECT_EQ(login.get_string("password"), NetworkHandler::password_digest("hunter2"));
    // The fallback is the opposite of the expected value: if the key were missing, get_bool would
    // return true and the check would fail. The "x" fallbacks below work the same way for strings
    // expected to be empty.
    EXPECT_FALSE(login.get_bool("register", true));
    EXPECT_EQ(login.get_string("invite", "x"), "");
    // Comparing the whole dictionary also rules out extra keys, and shows the defaults of
    // send_chat: channel "local" and an empty target.
    EXPECT_EQ(sent[1].payload, (Dictionary{{"message", "hi"}, {"channel", "local"}, {"target", ""}}));
    // The caller names only the equipment slot; the handler adds the fixed action "unequip", which
    // tells this message apart from an ordinary use of an item, since both have the same type.
    EXPECT_EQ(sent[2].payload, (Dictionary{{"action", "unequip"}, {"eq_slot", "ring"}}));
    EXPECT_EQ(sent[3].payload.get_int("count"), 1);
    EXPECT_EQ(sent[4].payload, (Dictionary{{"tile_x", 16}, {"tile_y", 50}, {"method", ""}}));
    EXPECT_EQ(sent[5].payload.get_string("appearance", "x"), "");
    EXPECT_EQ(sent[6].payload.get_string("seed", "x"), "");
}

// Fixed results pin the exact output, 64 lowercase hex characters, which comparing the function
// with itself could not do. The empty password is a valid input and has a digest of its own. The
// last row passes two raw bytes, so a change in how the text is encoded before hashing would show
// up there.
TEST(PasswordDigest, KnownVectors) {
    struct Case {
        const char* password;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"correct horse battery staple", "c4bbcb1fbec99d65bf59d85c8cb62ee2db963f0fe106f483d9afa73bd4e39a8a"},
        {"\xc3\xa9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},  // UTF-8 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkHandler::password_digest(c.password), c.digest) << c.password;
    // No salt: the same password gives the same digest at every login; a space is not trimmed.
    EXPECT_EQ(NetworkHandler::password_digest("pw"), NetworkHandler::password_digest("pw"));
    EXPECT_NE(NetworkHandler::password_digest(" pw"), NetworkHandler::password_digest("pw"));
}

// Sends both secrets for real while the log is captured, then searches each captured line for
// them. The digest counts as a secret too, since it is what the login message carries as the
// password.
TEST_F(HandlerFixture, PasswordAndTokenNeverReachTheLog) {
    LogCapture logs;
    // Has to come before send_reconnect, which takes its token from the handler's session rather
    // than from an argument.
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "tok-secret-123"}});
    nh->send_login("alice", "plain-secret", false);
    nh->send_reconnect();
    ASSERT_EQ(sent.size(), 2u);
    // Shows that the token really went out; otherwise the search below could pass merely because
    // the handler never held it.
    EXPECT_EQ(sent[1].payload.get_string("session_token"), "tok-secret-123");
    for (const String& line : logs.lines()) {
        EXPECT_EQ(line.find("plain-secret"), String::npos) << line;
        EXPECT_EQ(line.find("tok-secret-123"), String::npos) << line;
        EXPECT_EQ(line.find(NetworkHandler::password_digest("plain-secret")), String::npos) << line;
    }
}

// ---- dispatch ----

namespace {

// These overloads let watch turn a signal's mixed argument list into Variants, one call per
// argument. A signal with a new argument type needs an overload of its own, or the call may be
// ambiguous or pick another overload through an implicit conversion.
Variant as_variant(int v) {
    return v;
}
Variant as_variant(bool v) {
    return v;
}
Variant as_variant(const String& v) {
    return v;
}
Variant as_variant(const Dictionary& v) {
    return v;
}
Variant as_variant(const Array& v) {
    return v;
}
// Writes a tile as a two-element array, so the tables can state an expected tile as Array{40, 41}
// and compare it like any other value.
Variant as_variant(Vector2i v) {
    return Array{v.x, v.y};
}

// One signal as it was emitted, with its arguments in order; a signal without arguments leaves
// args empty.
struct Emitted {
    String signal;
    Array args;
};

// Adds a listener on the handler's signals to the base fixture, so that one handle_message call
// can be checked for which signal came out, how many did, and with what arguments.
struct DispatchFixture : HandlerFixture {
    std::vector<Emitted> emitted;

    // The argument types are deduced from the signal, so the same function serves signals with no
    // arguments and with several. The name is captured as a bare pointer and must outlive the
    // connection; the string literals made by WATCH do.
    template <typename... A>
    void watch(const char* name, Signal<A...>& signal) {
        // Each argument takes exactly one place in args, so a signal that carries a single list
        // gives an array holding that list, not the list's items spread out.
        signal.connect([this, name](A... args) { emitted.push_back({name, Array{as_variant(args)...}}); });
    }

    void SetUp() override {
        // The base must run first, since it creates the handler that nh points to and the next
        // line dereferences.
        HandlerFixture::SetUp();
        NetworkHandler& n = *nh;
// Builds the recorded name from the member itself, so the two cannot drift apart. A signal not
// listed below is not recorded, and a table row that expects it would fail with zero emissions.
#define WATCH(sig) watch(#sig, n.sig)
        WATCH(login_succeeded);
        WATCH(login_failed);
        WATCH(reconnected);
        WATCH(character_list_received);
        WATCH(tick_state_received);
        WATCH(entity_info_received);
        WATCH(chat_message_received);
        WATCH(combat_hit_received);
        WATCH(combat_miss_received);
        WATCH(enemy_died_received);
        WATCH(player_died_received);
        WATCH(xp_gain_received);
        WATCH(item_drop_received);
        WATCH(will_update_received);
        WATCH(buff_applied_received);
        WATCH(buff_removed_received);
        WATCH(insufficient_wp_received);
        WATCH(level_up_received);
        WATCH(entity_spawn_received);
        WATCH(entity_despawn_received);
        WATCH(quest_update_received);
        WATCH(dialogue_start_received);
        WATCH(dialogue_end_received);
        WATCH(pong_received);
        WATCH(inventory_update_received);
        WATCH(shop_data_received);
        WATCH(trade_update_received);
        WATCH(bank_data_received);
        WATCH(loot_taken_received);
        WATCH(inventory_full_received);
        WATCH(insufficient_coins_received);
        WATCH(energy_orb_spawn_received);
        WATCH(energy_absorbed_received);
        WATCH(player_dashed_received);
        WATCH(skulled_received);
        WATCH(skull_cleared_received);
        WATCH(player_skulled_received);
        WATCH(player_unskulled_received);
        WATCH(pvp_death_received);
        WATCH(farm_state_received);
        WATCH(puzzle_state_received);
        WATCH(enemy_special_received);
        WATCH(resource_depleted_received);
        WATCH(energy_axe_sweep_received);
        WATCH(resource_respawned_received);
        WATCH(echo_unlocked_received);
        WATCH(echo_equipped_received);
        WATCH(echo_equip_failed_received);
        WATCH(echo_activated_received);
        WATCH(echo_activation_failed_received);
        WATCH(echo_charge_changed_received);
        WATCH(echo_state_received);
#undef WATCH
    }
};

// Each row is played twice, once with an empty payload and once with the full one. A row whose
// signal is "" still has work to do: its type must be accepted without an "Unhandled" warning
// while nothing is emitted.
struct DispatchCase {
    int32_t type;
    const char* signal;  // "" for a type matched without a signal
    Array empty_args;    // what an empty payload yields
    Dictionary full;     // a payload with every key
    Array full_args;     // what it yields
};

// A whole-payload message passes the map on untouched.
DispatchCase whole(int32_t type, const char* signal) {
    // The nested array shows that values which are not plain scalars pass through too. For the
    // empty payload the expected argument is one empty dictionary, not an empty argument list.
    const Dictionary full{{"a", 1}, {"b", Array{2}}};
    return {type, signal, Array{Dictionary{}}, full, Array{full}};
}

// The rows also fix how lists are filtered: a character list of row, "junk" and 5 yields only row,
// and a shop list of stack and 3 yields only stack.
std::vector<DispatchCase> dispatch_cases() {
    using M = NetMsg;
    const Dictionary row{{"id", 1}, {"name", "Ann"}};
    const Dictionary stack{{"item_id", "bread"}, {"quantity", 2}};
    const Dictionary progress{{"rats", 2}};
    // The leading nil must survive: inventory entries are positions, and dropping it would move
    // the stack from index 0+1 to 0. The shop and bank rows, in contrast, expect entries that are
    // not dictionaries to be removed.
    const Array inventory{Variant(), stack};
    const Dictionary equipment{{"head", "bronze_helm"}};
    // Missing keys mostly read as an empty string, 0, false or an empty container, but not always:
    // a login failure without a reason reads "Unknown error.", and new_level and tier fall back to
    // 1. Tiles arrive in two shapes, a nested map with x and y for the orb and flat keys such as
    // from_tile_x for the dash, and both come out as a tile. Signals without arguments get a
    // payload with a stray key, which must be ignored.
    return {
        {M::MSG_LOGIN_FAIL,
         "login_failed",
         Array{"Unknown error."},
         {{"reason", "Bad password."}},
         Array{"Bad password."}},
        {M::MSG_CHARACTER_LIST,
         "character_list_received",
         Array{Array{}},
         {{"characters", Array{row, "junk", 5}}},
         Array{Array{row}}},
        whole(M::MSG_TICK_STATE, "tick_state_received"),
        whole(M::MSG_ENTITY_INFO, "entity_info_received"),
        whole(M::MSG_CHAT_MESSAGE, "chat_message_received"),
        whole(M::MSG_COMBAT_HIT, "combat_hit_received"),
        whole(M::MSG_COMBAT_MISS, "combat_miss_received"),
        {M::MSG_ENEMY_DIED, "enemy_died_received", Array{0}, {{"enemy_id", 17}}, Array{17}},
        {M::MSG_PLAYER_DIED, "player_died_received", Array{0}, {{"peer_id", 4}}, Array{4}},
        {M::MSG_XP_GAIN,
         "xp_gain_received",
         Array{"", 0},
         {{"skill", "melee"}, {"total_xp", 1200}},
         Array{"melee", 1200}},
        whole(M::MSG_ITEM_DROP, "item_drop_received"),
        {M::MSG_WILL_UPDATE,
         "will_update_received",
         Array{0, 0},
         {{"wp_current", 30}, {"wp_max", 52}},
         Array{30, 52}},
        {M::MSG_BUFF_APPLIED, "buff_applied_received", Array{""}, {{"buff_id", "ward"}}, Array{"ward"}},
        {M::MSG_BUFF_REMOVED, "buff_removed_received", Array{""}, {{"buff_id", "ward"}}, Array{"ward"}},
        {M::MSG_INSUFFICIENT_WP, "insufficient_wp_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_LEVEL_UP,
         "level_up_received",
         Array{"", 1},
         {{"skill", "fishing"}, {"new_level", 12}},
         Array{"fishing", 12}},
        {M::MSG_PATH_BLOCKED, "", Array{}, {{"tile_x", 1}}, Array{}},
        whole(M::MSG_ENTITY_SPAWN, "entity_spawn_received"),
        whole(M::MSG_ENTITY_DESPAWN, "entity_despawn_received"),
        {M::MSG_QUEST_UPDATE,
         "quest_update_received",
         Array{"", "", Dictionary{}},
         {{"quest_id", "q1"}, {"state", "STARTED"}, {"progress", progress}},
         Array{"q1", "STARTED", progress}},
        whole(M::MSG_DIALOGUE_START, "dialogue_start_received"),
        {M::MSG_DIALOGUE_END, "dialogue_end_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_PONG, "pong_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_INVENTORY_UPDATE,
         "inventory_update_received",
         Array{Array{}, Dictionary{}},
         {{"inventory", inventory}, {"equipment", equipment}},
         Array{inventory, equipment}},
        {M::MSG_SHOP_DATA,
         "shop_data_received",
         Array{"", Array{}},
         {{"shop_id", "general"}, {"items", Array{stack, 3}}},
         Array{"general", Array{stack}}},
        whole(M::MSG_TRADE_UPDATE, "trade_update_received"),
        {M::MSG_BANK_DATA,
         "bank_data_received",
         Array{Array{}},
         {{"bank", Array{stack, "x"}}},
         Array{Array{stack}}},
        {M::MSG_LOOT_TAKEN, "loot_taken_received", Array{0}, {{"ground_id", 8}}, Array{8}},
        {M::MSG_INVENTORY_FULL, "inventory_full_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_INSUFFICIENT_COINS, "insufficient_coins_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_ENERGY_ORB_SPAWN,
         "energy_orb_spawn_received",
         Array{0, Array{0, 0}, 1},
         {{"orb_id", 3}, {"tile", Dictionary{{"x", 40}, {"y", 41}}}, {"tier", 4}},
         Array{3, Array{40, 41}, 4}},
        {M::MSG_ENERGY_ABSORBED,
         "energy_absorbed_received",
         Array{0, 0},
         {{"orb_id", 3}, {"wp_restored", 15}},
         Array{3, 15}},
        {M::MSG_PLAYER_DASHED,
         "player_dashed_received",
         Array{0, Array{0, 0}, Array{0, 0}},
         {{"peer_id", 5}, {"from_tile_x", 1}, {"from_tile_y", 2}, {"to_tile_x", 3}, {"to_tile_y", 4}},
         Array{5, Array{1, 2}, Array{3, 4}}},
        {M::MSG_SKULLED, "skulled_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_SKULL_CLEARED, "skull_cleared_received", Array{}, {{"x", 1}}, Array{}},
        {M::MSG_PLAYER_SKULLED, "player_skulled_received", Array{0}, {{"peer_id", 6}}, Array{6}},
        {M::MSG_PLAYER_UNSKULLED, "player_unskulled_received", Array{0}, {{"peer_id", 6}}, Array{6}},
        whole(M::MSG_PVP_DEATH, "pvp_death_received"),
        {M::MSG_FARM_STATE,
         "farm_state_received",
         Array{Array{}},
         {{"patches", Array{Dictionary{{"id", "p"}}}}},
         Array{Array{Dictionary{{"id", "p"}}}}},
        {M::MSG_PUZZLE_STATE,
         "puzzle_state_received",
         Array{"", Dictionary{}},
         {{"puzzle", "dials"}, {"dials", Dictionary{{"a", 2}}}},
         Array{"dials", Dictionary{{"a", 2}}}},
        whole(M::MSG_ENEMY_SPECIAL, "enemy_special_received"),
        {M::MSG_RESOURCE_DEPLETED,
         "resource_depleted_received",
         Array{"", Array{0, 0}, false},
         {{"node_id", "town:4:5"}, {"tile_x", 4}, {"tile_y", 5}, {"snapshot", true}},
         Array{"town:4:5", Array{4, 5}, true}},
        whole(M::MSG_ENERGY_AXE_SWEEP, "energy_axe_sweep_received"),
        {M::MSG_RESOURCE_RESPAWNED,
         "resource_respawned_received",
         Array{"", Array{0, 0}},
         {{"node_id", "town:4:5"}, {"tile_x", 4}, {"tile_y", 5}},
         Array{"town:4:5", Array{4, 5}}},
        {M::MSG_ECHO_UNLOCKED, "echo_unlocked_received", Array{""}, {{"echo_id", "ember"}}, Array{"ember"}},
        {M::MSG_ECHO_EQUIPPED,
         "echo_equipped_received",
         Array{0, ""},
         {{"slot_index", 1}, {"echo_id", "ember"}},
         Array{1, "ember"}},
        {M::MSG_ECHO_EQUIP_FAILED,
         "echo_equip_failed_received",
         Array{""},
         {{"reason", "Locked."}},
         Array{"Locked."}},
        {M::MSG_ECHO_ACTIVATED,
         "echo_activated_received",
         Array{"", 0},
         {{"echo_id", "ember"}, {"wp_current", 9}},
         Array{"ember", 9}},
        {M::MSG_ECHO_ACTIVATION_FAILED,
         "echo_activation_failed_received",
         Array{"", ""},
         {{"echo_id", "ember"}, {"reason", "Not charged."}},
         Array{"ember", "Not charged."}},
        {M::MSG_ECHO_CHARGE_CHANGED,
         "echo_charge_changed_received",
         Array{"", false},
         {{"echo_id", "ember"}, {"is_charged", true}},
         Array{"ember", true}},
        whole(M::MSG_ECHO_STATE, "echo_state_received"),
    };
}

}  // namespace

// Checks the handler's side of the table: exactly one signal per message, with the right name and
// arguments, whether the payload is empty or complete.
TEST_F(DispatchFixture, EveryServerMessageEmitsItsSignalWithDefaults) {
    for (const DispatchCase& c : dispatch_cases()) {
        SCOPED_TRACE(c.type);
        for (const bool full : {false, true}) {
            emitted.clear();
            // Created inside the loop so that the count below covers this one message only.
            LogCapture logs;
            nh->handle_message(c.type, full ? c.full : Dictionary{});
            // For a row without a signal this is the check that matters, as a type the handler did
            // not know would also emit nothing.
            EXPECT_EQ(logs.count_containing("Unhandled"), 0u);
            if (c.signal[0] == '\0') {
                EXPECT_TRUE(emitted.empty());
                // Goes on to the full payload of the same row, because a message without a signal
                // must stay silent in both runs.
                continue;
            }
            ASSERT_EQ(emitted.size(), 1u);
            EXPECT_EQ(emitted[0].signal, c.signal);
            // Both sides are wrapped in Variant so they are compared by value, nested arrays and
            // dictionaries included, and can be printed by to_string on failure.
            EXPECT_EQ(Variant(emitted[0].args), Variant(full ? c.full_args : c.empty_args))
                << Variant(emitted[0].args).to_string();
        }
    }
}

// Keeps the table itself complete: it compares the listed types with the declared directions and
// never calls the handler, leaving the behaviour to the tests around it.
TEST_F(DispatchFixture, EveryServerTypeIsHandledAndNoOtherIs) {
    // The table above plus the three session messages cover every message toward the client.
    std::vector<int32_t> covered = {NetMsg::MSG_LOGIN_OK, NetMsg::MSG_RECONNECT_OK, NetMsg::MSG_LOGGED_OUT};
    for (const DispatchCase& c : dispatch_cases()) covered.push_back(c.type);
    for (int32_t t = 0; t < NetMsg::MEMBER_COUNT; ++t) {
        const bool to_client = NetMsg::direction(t) == NetMsg::Direction::TO_CLIENT;
        // A type toward the client must be listed exactly once, so a duplicate row fails as well
        // as a missing one; any other type must not be listed. A newly declared server message
        // therefore fails here until it gets a row.
        EXPECT_EQ(std::count(covered.begin(), covered.end(), t), to_client ? 1 : 0) << t;
    }
}

TEST_F(DispatchFixture, UnknownTypesAreLoggedAndDropped) {
    // MSG_MOVE is a declared type, but one that travels toward the server, so it must be refused
    // like a number without a meaning; -1 covers values below the range.
    for (const int64_t type : {int64_t{78}, int64_t{NetMsg::MSG_MOVE}, int64_t{96}, int64_t{-1}}) {
        LogCapture logs;
        emitted.clear();
        nh->handle_message(type, Dictionary{{"x", 1}});
        EXPECT_TRUE(emitted.empty());
        // The cast matches %lld, as int64_t is plain long on some platforms.
        EXPECT_TRUE(logs.has(LogLevel::WARNING, str_format("[NetworkHandler] Unhandled msg_type %lld",
                                                           static_cast<long long>(type))));
    }
}

TEST_F(DispatchFixture, WrongTypedFieldsFallBackToDefaults) {
    nh->handle_message(NetMsg::MSG_ENERGY_ORB_SPAWN, Dictionary{{"orb_id", "7"}, {"tile", 5}, {"tier", 2.0}});
    nh->handle_message(NetMsg::MSG_XP_GAIN, Dictionary{{"skill", 3}, {"total_xp", int64_t{1} << 40}});
    nh->handle_message(NetMsg::MSG_CHARACTER_LIST, Dictionary{{"characters", "nope"}});
    ASSERT_EQ(emitted.size(), 3u);
    EXPECT_EQ(Variant(emitted[0].args), Variant(Array{0, Array{0, 0}, 2}));
    EXPECT_EQ(Variant(emitted[1].args), Variant(Array{"", 0}));
    EXPECT_EQ(Variant(emitted[2].args), Variant(Array{Array{}}));
}

// Listeners may use the session as soon as they hear of the login, so the token has to be stored
// before the signal goes out; storing it afterwards would leave token_seen empty here.
TEST_F(DispatchFixture, LoginOkStoresTheTokenBeforeItsSignal) {
    String token_seen;
    nh->login_succeeded.connect(
        [this, &token_seen](const Dictionary&) { token_seen = nh->get_session_token(); });
    const Dictionary payload{{"session_token", "abc"}, {"zone", "town"}, {"world_time", 1.7e9}};
    nh->handle_message(NetMsg::MSG_LOGIN_OK, payload);
    EXPECT_EQ(token_seen, "abc");
    ASSERT_FALSE(emitted.empty());
    EXPECT_EQ(emitted[0].signal, "login_succeeded");
    EXPECT_EQ(emitted[0].args[0].as_dict(), payload);
    // A login without a token overwrites the stored "abc" with an empty string instead of keeping
    // the old session's token.
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{});
    EXPECT_EQ(nh->get_session_token(), "");
}

// The offset is the server's world time minus the local time. With the local clock held at 1000, a
// world time of 400 gives -600. A missing key, a string and NaN must each leave the previous
// offset in place; an integer counts as a number just like a double.
TEST_F(DispatchFixture, LoginAndReconnectSetTheDayClockFromAWorldTimeThatIsANumber) {
    DayNight::set_clock([] { return 1000.0; });
    struct Case {
        Variant world_time;  // nil: no key
        double offset;       // what the clock offset reads after
    };
    const Case cases[] = {
        {Variant(1.7e9), 1.7e9 - 1000.0}, {Variant(int64_t{400}), -600.0}, {Variant(), 5.0},
        {Variant("noon"), 5.0},           {Variant(std::nan("")), 5.0},
    };
    for (int64_t msg : {int64_t{NetMsg::MSG_LOGIN_OK}, int64_t{NetMsg::MSG_RECONNECT_OK}}) {
        for (const Case& c : cases) {
            // Starts each case from a known offset, 1005 - 1000 = 5, so a result of 5 means the
            // message left the clock alone and nothing carries over from the case before.
            DayNight::sync_clock(1005.0);
            Dictionary payload{{"session_token", "abc"}};
            // Leaves the key out altogether for a nil case, rather than sending a key that holds
            // nil.
            if (!c.world_time.is_nil()) payload["world_time"] = c.world_time;
            nh->handle_message(msg, payload);
            EXPECT_DOUBLE_EQ(DayNight::clock_offset(), c.offset) << msg << " " << c.world_time.to_string();
        }
    }
    // The clock and its offset belong to DayNight, not to this fixture, and would leak into later
    // tests. Dropping the test clock and then syncing to the local time brings the offset back to
    // about zero.
    DayNight::set_clock({});
    DayNight::sync_clock(DayNight::local_time());
}

// ---- reconnection ----

namespace {

// Registers a scene factory that counts its calls, so fresh_scenes tells how often the handler
// gave up the session and went back to a new client scene.
struct ReconnectFixture : HandlerFixture {
    int fresh_scenes = 0;
    void SetUp() override {
        HandlerFixture::SetUp();
        SceneRegistry::register_scene(String(NetworkHandler::CLIENT_SCENE), [this] {
            ++fresh_scenes;
            return std::make_unique<Node>("FreshClient");
        });
        tree.step(0.0);  // ready: the timer is wired
    }
    // The factory captures this fixture while the registry outlives it; left registered, it would
    // later write to a counter that no longer exists.
    void TearDown() override { SceneRegistry::unregister_scene(String(NetworkHandler::CLIENT_SCENE)); }
};

}  // namespace

// With no session token there is nothing to resume, so the first loss leads straight to a fresh
// client and the timer is never started.
TEST_F(ReconnectFixture, LossWithoutTokenReturnsAtOnce) {
    nh->on_connection_failed();
    EXPECT_EQ(fresh_scenes, 1);
    EXPECT_TRUE(nh->get_reconnect_timer()->is_stopped());
}

// The count rises when a loss is reported, not when the timer fires; the tree is not stepped here,
// so the timer never runs out. With the three attempts of the test's name, losses one to three
// each schedule a retry and the fourth ends the session.
TEST_F(ReconnectFixture, LossWithTokenSchedulesThreeAttemptsThenGivesUp) {
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "t"}});
    for (int attempt = 1; attempt <= Constants::RECONNECT_ATTEMPTS; ++attempt) {
        nh->on_disconnected();
        EXPECT_EQ(nh->get_reconnect_attempts(), attempt);
        // Each loss must set the full delay again. The exact comparison works because no time
        // passes in the tree between the loss and this check.
        EXPECT_DOUBLE_EQ(nh->get_reconnect_timer()->get_time_left(), Constants::RECONNECT_DELAY);
        EXPECT_EQ(fresh_scenes, 0);
        // A connection that stands but whose token is refused does not reset the count.
        nh->on_connected();
        EXPECT_EQ(nh->get_reconnect_attempts(), attempt);
    }
    // Reported through the other callback, which shows that a failed connection and a dropped one
    // share the same count. Giving up must also discard the token, so that the old session is not
    // resumed later.
    nh->on_connection_failed();
    EXPECT_EQ(nh->get_session_token(), "");
    EXPECT_EQ(fresh_scenes, 1);
}

// Only the server's acceptance clears the count, through either message: RECONNECT_OK, even with
// an empty payload, or a new LOGIN_OK. The loss in between has to count from 1 again, not go on to
// 3.
TEST_F(ReconnectFixture, AcceptanceResetsTheCount) {
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "t"}});
    nh->on_disconnected();
    nh->on_disconnected();
    EXPECT_EQ(nh->get_reconnect_attempts(), 2);
    nh->handle_message(NetMsg::MSG_RECONNECT_OK, Dictionary{});
    EXPECT_EQ(nh->get_reconnect_attempts(), 0);
    nh->on_disconnected();
    EXPECT_EQ(nh->get_reconnect_attempts(), 1);
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "t2"}});
    EXPECT_EQ(nh->get_reconnect_attempts(), 0);
}

// A logout has to cancel a retry that is already scheduled; otherwise the timer would fire for a
// session whose token is gone.
TEST_F(ReconnectFixture, LoggedOutDuringPendingAttemptStopsIt) {
    nh->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "t"}});
    nh->on_disconnected();
    // Makes sure a retry is really pending, as the stopped check after the logout would otherwise
    // pass without proving anything.
    ASSERT_FALSE(nh->get_reconnect_timer()->is_stopped());
    nh->handle_message(NetMsg::MSG_LOGGED_OUT, Dictionary{});
    EXPECT_TRUE(nh->get_reconnect_timer()->is_stopped());
    EXPECT_EQ(nh->get_session_token(), "");
    // The logout itself leads to the fresh client, once, without waiting for the timer or another
    // loss.
    EXPECT_EQ(fresh_scenes, 1);
}
