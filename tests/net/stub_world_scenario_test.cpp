// The stand-in server's default world refuses what a server refuses: purchases beyond the coins
// held, withdrawals beyond the bank, offers of items not held, attacks on a player outside the
// ring, talk, shops and pockets out of reach; and it skulls a player who attacks one inside it.
// A plain WebSocket client speaks to it, in a town of a few NPCs written for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/net/msgpack_codec.h"
#include "platform/net/web_socket_peer.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "support/log_capture.h"
#include "support/stub_scenario_world.h"

namespace {

namespace fs = std::filesystem;
using M = NetMsg;
constexpr Vector2i S = StubWorldScenario::START;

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

// A town with the NPCs the tests talk to, placed around the start tile as a zone file places them:
// standing on the lower edge of their tile. Mara wanders, inside a group shifted one tile east.
class StubWorldTown : public ::testing::Test {
protected:
    static constexpr Vector2i TREES[] = {S + Vector2i(1, 0), S + Vector2i(-4, 4), S + Vector2i(5, 0)};

    void SetUp() override {
        _old_root = ContentFiles::root();
        _dir = fs::temp_directory_path() /
               ("stub_world_town_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "client/world/zones");
        auto npc = [](const char* name, const char* npc_id, Vector2i at, Array props) {
            const Vector2i local = WorldMap::world_to_local(at);
            props.push_back(Dictionary{{"name", "npc_id"}, {"type", "string"}, {"value", npc_id}});
            return Dictionary{{"name", name},
                              {"class", "TalkNpc"},
                              {"x", local.x * Constants::TILE_SIZE + 16},
                              {"y", (local.y + 1) * Constants::TILE_SIZE},
                              {"properties", props}};
        };
        auto prop = [](const char* name, Variant value) {
            return Dictionary{
                {"name", name}, {"type", value.is_bool() ? "bool" : "string"}, {"value", value}};
        };
        const Array objects{
            npc("Elder", "elder", S + Vector2i(0, -6), {}),
            npc("Tobin", StubWorldScenario::SHOPKEEPER, S + Vector2i(3, 2),
                {prop("shop_id", StubWorldScenario::SHOP_ID)}),
            npc("Banker", StubWorldScenario::BANKER, S + Vector2i(-2, 0), {}),
            npc("Crier", "town_crier", S + Vector2i(-3, 0), {prop("pickpocket", "citizen")}),
        };
        const Array wanderers{npc("Mara", "mara", S + Vector2i(1, -1),
                                  {prop("pickpocket", "villager"), prop("wanders", true)})};
        const Dictionary zone{
            {"layers", Array{Dictionary{{"type", "objectgroup"}, {"name", "People"}, {"objects", objects}},
                             Dictionary{{"type", "group"},
                                        {"name", "Plaza"},
                                        {"offsetx", Constants::TILE_SIZE},
                                        {"layers", Array{Dictionary{{"type", "objectgroup"},
                                                                    {"name", "Wanderers"},
                                                                    {"objects", wanderers}}}}}}}};
        std::ofstream(_dir / "client/world/zones/TownZone.tmj") << Json::stringify(Variant(zone));
        // Two trees in the energy axe's reach of the start tile, the first beside it, and one beyond.
        Array trees;
        for (Vector2i t : TREES) {
            const Vector2i local = WorldMap::world_to_local(t);
            trees.push_back(Dictionary{{"x", local.x}, {"y", local.y}, {"type", "tree"}, {"kind", "tree"}});
        }
        fs::create_directories(_dir / "data");
        std::ofstream(_dir / "data/resources_town.json") << Json::stringify(Variant(trees));
        ContentFiles::set_root(_dir.string());
    }
    void TearDown() override {
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    std::string _old_root;
    fs::path _dir;
};

}  // namespace

TEST_F(StubWorldTown, TheStoreChargesTheShelfPriceAndRefusesWhatTheCoinsDoNotCover) {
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

TEST_F(StubWorldTown, TheBankGivesBackNoMoreThanItHolds) {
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

TEST_F(StubWorldTown, PlayersFightOnlyInTheRingAndTheAttackerIsSkulled) {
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

TEST_F(StubWorldTown, ATradeOfferIsCutToWhatIsHeld) {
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

// The server measures from where the zone file places each figure, not from what the client says:
// a far Elder, Tobin and Crier are refused with a game line and nothing else; Mara, who wanders,
// is reached from as far as her roam; a walk brings the Elder into talk range.
TEST_F(StubWorldTown, TalkShopsAndPocketsOutOfReachAreRefused) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    auto refused = [&](int type, const Dictionary& payload) -> ::testing::AssertionResult {
        const size_t updates = link.count(M::MSG_INVENTORY_UPDATE);
        if (!link.ask(type, payload, M::MSG_CHAT_MESSAGE)) return ::testing::AssertionFailure() << "no line";
        const String line = link.last(M::MSG_CHAT_MESSAGE).get_string("message", "");
        if (line != StubWorldScenario::OUT_OF_REACH) return ::testing::AssertionFailure() << line;
        if (link.count(M::MSG_INVENTORY_UPDATE) != updates)
            return ::testing::AssertionFailure() << "an update";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(refused(M::MSG_TALK_NPC, Dictionary{{"npc_id", "elder"}})) << "five tiles off";
    EXPECT_TRUE(refused(M::MSG_TALK_NPC, Dictionary{{"npc_id", "nobody"}})) << "placed nowhere";
    EXPECT_TRUE(refused(M::MSG_PICKPOCKET, Dictionary{{"npc", "Crier"}})) << "three tiles off";
    EXPECT_TRUE(refused(M::MSG_PICKPOCKET, Dictionary{{"npc", "Elder"}})) << "not a pocket to pick";
    EXPECT_EQ(link.count(M::MSG_DIALOGUE_START), 0u);
    EXPECT_EQ(link.world.player().hp_current, StubScenario::PLAYER_HP);

    // Mara stands two tiles off and may wander two more: her pocket is in reach, lucky or not.
    const size_t lines = link.count(M::MSG_CHAT_MESSAGE), gains = link.count(M::MSG_XP_GAIN);
    link.send(M::MSG_PICKPOCKET, Dictionary{{"npc", "Mara"}});
    ASSERT_TRUE(link.until(
        [&] { return link.count(M::MSG_CHAT_MESSAGE) > lines || link.count(M::MSG_XP_GAIN) > gains; }));
    if (link.count(M::MSG_XP_GAIN) > gains) {
        EXPECT_EQ(link.last(M::MSG_XP_GAIN).get_string("skill", ""), "pickpocketing");
        EXPECT_GT(link.world.player().count_item("coins"),
                  StubWorldScenario::starting_character().count_item("coins"));
    } else {
        EXPECT_EQ(link.last(M::MSG_CHAT_MESSAGE).get_string("message", ""),
                  "You fail to pick the villager's pocket.");
        EXPECT_EQ(link.world.player().hp_current, StubScenario::PLAYER_HP - 1) << "caught and hurt";
    }

    // Three tiles below the Elder's body the talk goes through; from there Tobin is out of reach.
    const Vector2i by_elder = S + Vector2i(0, -3);
    link.send(M::MSG_MOVE, Dictionary{{"tile_x", by_elder.x}, {"tile_y", by_elder.y}});
    ASSERT_TRUE(link.until([&] { return link.world.tile() == by_elder; }));
    EXPECT_TRUE(link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", "elder"}}, M::MSG_DIALOGUE_START));
    EXPECT_TRUE(refused(M::MSG_OPEN_SHOP, Dictionary{{"shop_id", StubWorldScenario::SHOP_ID}}));
    EXPECT_EQ(link.count(M::MSG_SHOP_DATA), 0u);
}

// Buffs come on one per category, are refused above the Will level's tiers, drain the pool every
// tick and all go off the tick it runs dry.
TEST_F(StubWorldTown, BuffsDrainWillPointsUntilThePoolRunsDry) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    auto toggle = [&](const char* id, int answer) {
        return link.ask(M::MSG_TOGGLE_BUFF, Dictionary{{"buff_id", id}}, answer);
    };
    ASSERT_TRUE(toggle("warlords_might", M::MSG_CHAT_MESSAGE)) << "a second-tier buff at Will level 1";
    EXPECT_EQ(link.count(M::MSG_BUFF_APPLIED), 0u);
    ASSERT_TRUE(toggle("battle_focus", M::MSG_BUFF_APPLIED));
    ASSERT_TRUE(toggle("steady_aim", M::MSG_BUFF_APPLIED));
    EXPECT_EQ(link.last(M::MSG_BUFF_REMOVED).get_string("buff_id", ""), "battle_focus")
        << "one melee buff at a time";
    ASSERT_TRUE(toggle("eagle_eye", M::MSG_BUFF_APPLIED));
    ASSERT_TRUE(toggle("arcane_mind", M::MSG_BUFF_APPLIED));
    EXPECT_EQ(link.world.player().active_buffs.size(), 3u);

    // Three buffs drink three points a tick from the twenty held: seven ticks, the last one short.
    ASSERT_TRUE(
        link.until([&] { return link.last(M::MSG_BUFF_REMOVED).get_string("buff_id", "") == "__all__"; }));
    std::vector<int64_t> pool;
    for (const auto& [type, payload] : link.told)
        if (type == M::MSG_WILL_UPDATE) pool.push_back(payload.get_int("wp_current", -1));
    ASSERT_GE(pool.size(), 8u);
    EXPECT_EQ(std::vector<int64_t>(pool.end() - 7, pool.end()),
              (std::vector<int64_t>{17, 14, 11, 8, 5, 2, 0}));
    EXPECT_TRUE(link.world.player().active_buffs.empty());
    EXPECT_TRUE(toggle("eagle_eye", M::MSG_INSUFFICIENT_WP)) << "nothing left to feed it";
}

// The energy axe is refused until woodcutting unlocks it, then fells the standing trees in its
// reach (not the one beyond) for its Will points, and rests before the next sweep.
TEST_F(StubWorldTown, TheEnergyAxeFellsTheTreesInReach) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    EXPECT_TRUE(link.ask(M::MSG_ECHO_EQUIP, Dictionary{{"slot_index", 0}, {"echo_id", "energy_axe"}},
                         M::MSG_ECHO_EQUIP_FAILED))
        << "not yet unlocked";
    EXPECT_TRUE(link.ask(M::MSG_ECHO_ACTIVATE, Dictionary{{"slot_index", 0}}, M::MSG_ECHO_ACTIVATION_FAILED));
    link.send(M::MSG_CHOP, Dictionary{{"tile_x", TREES[0].x}, {"tile_y", TREES[0].y}});
    ASSERT_TRUE(link.until([&] { return link.count(M::MSG_ECHO_UNLOCKED) > 0; }));
    EXPECT_EQ(link.last(M::MSG_ECHO_UNLOCKED).get_string("echo_id", ""), "energy_axe");
    EXPECT_EQ(link.last(M::MSG_LEVEL_UP).get_int("new_level", 0), 10);
    EXPECT_TRUE(link.ask(M::MSG_ECHO_EQUIP, Dictionary{{"slot_index", 1}, {"echo_id", "energy_axe"}},
                         M::MSG_ECHO_EQUIP_FAILED))
        << "the second slot opens at rank 20";
    ASSERT_TRUE(link.ask(M::MSG_ECHO_EQUIP, Dictionary{{"slot_index", 0}, {"echo_id", "energy_axe"}},
                         M::MSG_ECHO_EQUIPPED));
    const int64_t logs = link.world.player().count_item("logs");
    const bool first_fell = link.count(M::MSG_RESOURCE_DEPLETED) > 0;
    ASSERT_TRUE(link.ask(M::MSG_ECHO_ACTIVATE, Dictionary{{"slot_index", 0}}, M::MSG_ENERGY_AXE_SWEEP));
    EXPECT_EQ(link.last(M::MSG_ECHO_ACTIVATED).get_int("wp_current", -1), 20 - 15);
    const Array& trees = link.last(M::MSG_ENERGY_AXE_SWEEP).get_array("trees");
    std::vector<Vector2i> felled;
    for (const Variant& t : trees)
        felled.push_back(Vector2i(static_cast<int>(t.as_dict().get_int("x", 0)),
                                  static_cast<int>(t.as_dict().get_int("y", 0))));
    const std::vector<Vector2i> standing =
        first_fell ? std::vector<Vector2i>{TREES[1]} : std::vector<Vector2i>{TREES[0], TREES[1]};
    EXPECT_EQ(felled, standing) << "the standing trees within four tiles";
    ASSERT_TRUE(link.until([&] {
        return link.world.player().count_item("logs") == logs + static_cast<int64_t>(standing.size());
    }));
    EXPECT_TRUE(link.ask(M::MSG_ECHO_ACTIVATE, Dictionary{{"slot_index", 0}}, M::MSG_ECHO_ACTIVATION_FAILED));
    EXPECT_EQ(link.last(M::MSG_ECHO_ACTIVATION_FAILED).get_string("reason", ""),
              "That echo is still recharging.");
    EXPECT_EQ(link.world.player().wp_current, 5);
}
