// The stand-in server's default world refuses what a server refuses: purchases beyond the coins
// held, withdrawals beyond the bank, offers of items not held, attacks on a player outside the
// ring; and it skulls a player who attacks one inside it. A plain WebSocket client speaks to it.
#include <gtest/gtest.h>

#include "platform/net/msgpack_codec.h"
#include "platform/net/web_socket_peer.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "support/log_capture.h"
#include "support/stub_scenario_world.h"

namespace {

using M = NetMsg;

// A client of the stand-in: the messages it sends and the ones it has been told, by type.
struct WorldLink {
    StubServer server;
    StubWorldScenario world{server};
    std::unique_ptr<WebSocketPeer> peer = WebSocketPeer::connect_to_url(server.url());
    std::vector<std::pair<int, Dictionary>> told;

    void pump() {
        world.poll();
        peer->poll();
        while (peer->get_available_packet_count() > 0) {
            const auto frame = MsgpackCodec::decode(peer->get_packet());
            if (!frame || !frame->is_array()) continue;
            const Array& frame_parts = frame->as_array();
            if (frame_parts.size() != 3 || !frame_parts[2].is_array()) continue;
            const Array& args = frame_parts[2].as_array();
            if (args.size() == 2) told.emplace_back(static_cast<int>(args.get_int(0, -1)), args.get_dict(1));
        }
    }
    bool until(const std::function<bool()>& done) {
        return StubServer::pump_until(done, [this] { pump(); });
    }
    void send(int type, const Dictionary& payload) {
        peer->send(MsgpackCodec::encode(Array{"receive_reliable", 0, Array{type, payload}}));
    }
    size_t count(int type) const {
        size_t n = 0;
        for (const auto& [t, p] : told) n += t == type;
        return n;
    }
    const Dictionary& last(int type) const {
        static const Dictionary none;
        for (auto it = told.rbegin(); it != told.rend(); ++it)
            if (it->first == type) return it->second;
        return none;
    }
    // Sends the message and waits until the stand-in answered with `answer`.
    ::testing::AssertionResult ask(int type, const Dictionary& payload, int answer) {
        const size_t before = count(answer);
        send(type, payload);
        if (until([&] { return count(answer) > before; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no answer " << answer << " to " << type;
    }
    ::testing::AssertionResult enter() {
        if (!until([&] { return peer->get_ready_state() == WebSocketPeer::State::OPEN; }))
            return ::testing::AssertionFailure() << "no connection";
        return ask(M::MSG_SELECT_CHARACTER, Dictionary{{"character_id", 1}}, M::MSG_QUEST_UPDATE);
    }
    int64_t coins() const {
        int64_t n = 0;
        for (const Variant& e : last(M::MSG_INVENTORY_UPDATE).get_array("inventory"))
            if (e.is_dict() && e.as_dict().get_string("item_id", "") == "coins")
                n += e.as_dict().get_int("quantity", 0);
        return n;
    }
};

}  // namespace

TEST(StubWorldScenario, TheStoreChargesTheShelfPriceAndRefusesWhatTheCoinsDoNotCover) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::SHOPKEEPER}}, M::MSG_SHOP_DATA));
    const Dictionary shelf = link.last(M::MSG_SHOP_DATA).get_array("items").get_dict(0);
    const int64_t price = shelf.get_int("price", 0);
    ASSERT_GT(price, 0);
    const Dictionary buy{{"shop_id", StubWorldScenario::SHOP_ID},
                         {"item_id", shelf.get_string("item_id", "")}};
    Dictionary one = buy;
    one["quantity"] = 1;
    ASSERT_TRUE(link.ask(M::MSG_BUY_ITEM, one, M::MSG_SHOP_DATA));
    EXPECT_EQ(link.coins(), StubWorldScenario::starting_character().count_item("coins") - price);
    EXPECT_EQ(link.last(M::MSG_SHOP_DATA).get_array("items").get_dict(0).get_int("stock", 0),
              shelf.get_int("stock", 0) - 1);
    // With the coins in the bank, the next one is refused and nothing changes hands.
    ASSERT_TRUE(link.ask(M::MSG_DEPOSIT, Dictionary{{"slot", 0}, {"quantity", 1000000}}, M::MSG_BANK_DATA));
    const size_t updates = link.count(M::MSG_INVENTORY_UPDATE);
    EXPECT_TRUE(link.ask(M::MSG_BUY_ITEM, one, M::MSG_INSUFFICIENT_COINS));
    EXPECT_EQ(link.count(M::MSG_INVENTORY_UPDATE), updates);
    EXPECT_EQ(link.world.player().count_item(shelf.get_string("item_id", "")), 1);
}

TEST(StubWorldScenario, TheBankGivesBackNoMoreThanItHolds) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    ASSERT_TRUE(
        link.ask(M::MSG_WITHDRAW, Dictionary{{"item_id", "logs"}, {"quantity", 500}}, M::MSG_BANK_DATA));
    EXPECT_TRUE(link.last(M::MSG_BANK_DATA).get_array("bank").size() == 1u) << "the logs are all out";
    EXPECT_EQ(link.world.player().count_item("logs"), 10);
    // An empty slot deposits nothing; a deposit of coins empties their slot into the bank.
    link.send(M::MSG_DEPOSIT, Dictionary{{"slot", Constants::INVENTORY_SLOTS - 1}, {"quantity", 1}});
    ASSERT_TRUE(link.ask(M::MSG_DEPOSIT, Dictionary{{"slot", 0}, {"quantity", 1000000}}, M::MSG_BANK_DATA));
    EXPECT_EQ(link.world.player().count_item("coins"), 0);
    EXPECT_EQ(link.count(M::MSG_BANK_DATA), 3u);
}

TEST(StubWorldScenario, PlayersFightOnlyInTheRingAndTheAttackerIsSkulled) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    const Dictionary attack{{"target_type", "player"}, {"target_id", StubWorldScenario::OTHER_PEER_ID}};
    ASSERT_TRUE(link.ask(M::MSG_ATTACK, attack, M::MSG_CHAT_MESSAGE));
    EXPECT_EQ(link.last(M::MSG_CHAT_MESSAGE).get_string("channel", ""), "game");
    EXPECT_EQ(link.count(M::MSG_SKULLED), 0u);
    const Vector2i ring = StubWorldScenario::PVP_AREA.position;
    link.send(M::MSG_MOVE, Dictionary{{"tile_x", ring.x}, {"tile_y", ring.y}});
    ASSERT_TRUE(link.until([&] { return link.count(M::MSG_PLAYER_SKULLED) > 0; })) << "Rowan takes them on";
    EXPECT_TRUE(link.ask(M::MSG_ATTACK, attack, M::MSG_SKULLED));
}

TEST(StubWorldScenario, ATradeOfferIsCutToWhatIsHeld) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    ASSERT_TRUE(link.ask(M::MSG_OPEN_TRADE, Dictionary{{"target_peer_id", StubWorldScenario::OTHER_PEER_ID}},
                         M::MSG_TRADE_UPDATE));
    const Array items{Dictionary{{"item_id", "copper_ore"}, {"quantity", 9}},
                      Dictionary{{"item_id", "dragon_scale"}, {"quantity", 1}},
                      Dictionary{{"item_id", "copper_ore"}, {"quantity", 1}}};
    ASSERT_TRUE(link.ask(M::MSG_TRADE_OFFER, Dictionary{{"items", items}}, M::MSG_TRADE_UPDATE));
    const Array& offer = link.last(M::MSG_TRADE_UPDATE).get_array("your_offer");
    ASSERT_EQ(offer.size(), 1u) << "an unheld item and an ore beyond the two held are left out";
    EXPECT_EQ(offer.get_dict(0).get_int("quantity", 0), 2);
    ASSERT_TRUE(link.ask(M::MSG_OPEN_TRADE, Dictionary{{"target_peer_id", 0}}, M::MSG_TRADE_UPDATE));
    EXPECT_TRUE(link.last(M::MSG_TRADE_UPDATE).get_bool("cancelled", false));
    EXPECT_EQ(link.world.player().count_item("copper_ore"), 2) << "a cancelled trade moves nothing";
}
