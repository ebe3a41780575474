// The stand-in server's default world refuses what a server refuses: purchases beyond the coins
// held, withdrawals beyond the bank, offers of items not held, attacks on a player outside the
// ring, talk, shops and pockets out of reach, fishing without the tools, the bait, the level or
// the reach, and cooking away from a fire or with nothing raw; and it skulls a player who attacks
// one inside it. A plain WebSocket client speaks to it, in a town of a few NPCs written for the
// test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/net/msgpack_codec.h"
#include "platform/net/web_socket_peer.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/station_db.h"
#include "shared/tick_codec.h"
#include "support/log_capture.h"
#include "support/stub_scenario_world.h"

namespace {

namespace fs = std::filesystem;
using M = NetMsg;
constexpr Vector2i S = StubWorldScenario::START;

// A client of the stand-in: the messages it sends and the ones it has been told, by type.
struct WorldLink {
    explicit WorldLink(uint64_t seed = 41) : world(server, seed) {}

    StubServer server;
    StubWorldScenario world;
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
    // Walks the player toward `to` and waits until a tick shows them standing on `ends`.
    ::testing::AssertionResult walk(Vector2i to, std::optional<Vector2i> ends = std::nullopt) {
        const Vector2i end = ends.value_or(to);
        send(M::MSG_MOVE, Dictionary{{"tile_x", to.x}, {"tile_y", to.y}});
        if (until([&] {
                for (const PlayerTickRecord& r : TickCodec::players(last(M::MSG_TICK_STATE).get("p")))
                    if (r.peer_id == StubScenario::PLAYER_PEER_ID) return r.tile == end && !r.moving;
                return false;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the walk did not end on " << end.x << ", " << end.y;
    }
    // The game lines told since the `from`th message.
    std::vector<String> lines(size_t from = 0) const {
        std::vector<String> out;
        for (size_t i = from; i < told.size(); ++i)
            if (told[i].first == M::MSG_CHAT_MESSAGE) out.push_back(told[i].second.get_string("message", ""));
        return out;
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
    const String bought = shelf.get_string("item_id", "");
    EXPECT_EQ(link.world.player().count_item(bought),
              StubWorldScenario::starting_character().count_item(bought) + 1);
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

// A player who banked the axe is told the tool is missing, in English: "an Axe", not "a Axe".
TEST_F(StubWorldTown, AChopWithoutTheAxeNamesTheToolWithItsArticle) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    ASSERT_EQ(link.world.player().count_item("woodcutting_axe"), 1);
    ASSERT_TRUE(link.ask(M::MSG_DEPOSIT, Dictionary{{"slot", 1}, {"quantity", 1}}, M::MSG_BANK_DATA));
    ASSERT_EQ(link.world.player().count_item("woodcutting_axe"), 0) << "the axe sat in the second slot";
    const size_t from = link.told.size();
    ASSERT_TRUE(link.ask(M::MSG_CHOP, Dictionary{{"tile_x", TREES[0].x}, {"tile_y", TREES[0].y}},
                         M::MSG_CHAT_MESSAGE));
    EXPECT_EQ(link.lines(from), std::vector<String>{"You need an Axe to do that."});
    EXPECT_EQ(link.count(M::MSG_XP_GAIN), 0u);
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

namespace {

// The town with water and a fire beside the Banker, whose talk's answer tells that every call
// before it was taken: the shallows three tiles south-west of the start (over two tiles of
// water), a sea spot up the west side and a campfire two tiles south.
class StubWorldWaterside : public StubWorldTown {
protected:
    static constexpr Vector2i SHALLOWS = S + Vector2i(-3, 3);
    static constexpr Vector2i SEA = S + Vector2i(-4, -2);
    static constexpr Vector2i FIRE = S + Vector2i(0, 2);

    void SetUp() override {
        StubWorldTown::SetUp();
        const Vector2i shallows = local(SHALLOWS), sea = local(SEA), fire = local(FIRE);
        Variant resources =
            Json::parse(read_text(_dir / "data/resources_town.json")).value_or(Variant(Array{}));
        resources.array_mut().push_back(Dictionary{
            {"x", shallows.x},
            {"y", shallows.y},
            {"type", "fishing_spot"},
            {"kind", "shrimp_shallows"},
            {"footprint", Array{Array{shallows.x, shallows.y}, Array{shallows.x - 1, shallows.y}}}});
        resources.array_mut().push_back(
            Dictionary{{"x", sea.x}, {"y", sea.y}, {"type", "fishing_spot"}, {"kind", "sea_spot"}});
        std::ofstream(_dir / "data/resources_town.json") << Json::stringify(resources);
        std::ofstream(_dir / "data/stations_town.json") << Json::stringify(
            Variant(Array{Dictionary{{"type", "cook_fire"}, {"x", fire.x}, {"y", fire.y}}}));
        StationDB::clear_cache();
    }
    void TearDown() override {
        StationDB::clear_cache();
        StubWorldTown::TearDown();
    }
    static std::string read_text(const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static Vector2i local(Vector2i world) { return WorldMap::world_to_local(world); }
    static Dictionary at(Vector2i t, const char* method = "") {
        return Dictionary{{"tile_x", t.x}, {"tile_y", t.y}, {"method", method}};
    }
};

// Cooks every raw shrimp held at the fire beside the player: each turns cooked, with provisioning
// XP, or burnt, with a line and none. Gives how many were cooked.
size_t cook_all(WorldLink& link) {
    const PlayerData& p = link.world.player();
    const int64_t raw = p.count_item("raw_shrimp"), burnt_before = p.count_item("burnt_shrimp");
    const int64_t cooked_before = p.count_item("cooked_shrimp");
    const size_t from = link.told.size();
    link.send(M::MSG_COOK_START, Dictionary{});
    EXPECT_TRUE(link.until([&] { return p.count_item("raw_shrimp") == 0; }));
    // Whatever the cooking sent before its end has come in by the answer to a later call.
    EXPECT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    const int64_t cooked = p.count_item("cooked_shrimp") - cooked_before;
    const int64_t burnt = p.count_item("burnt_shrimp") - burnt_before;
    EXPECT_EQ(cooked + burnt, raw);
    size_t xp = 0;
    for (size_t i = from; i < link.told.size(); ++i)
        xp += link.told[i].first == M::MSG_XP_GAIN &&
              link.told[i].second.get_string("skill", "") == "provisioning";
    EXPECT_EQ(static_cast<int64_t>(xp), cooked);
    EXPECT_EQ(link.lines(from),
              std::vector<String>(static_cast<size_t>(burnt), "You accidentally burn the Raw Shrimp."));
    return static_cast<size_t>(std::max<int64_t>(0, cooked));
}

}  // namespace

TEST_F(StubWorldWaterside, FishingNeedsTheSpotInReachEveryToolItsBaitAndTheLevel) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    // Three tiles off the shallows nothing starts: the next answer comes with no line before it.
    size_t from = link.told.size();
    link.send(M::MSG_FISH_START, at(SHALLOWS));
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    EXPECT_TRUE(link.lines(from).empty());

    // Beside the sea spot: its bait method wants a rod, then bait, then fishing level 15.
    ASSERT_TRUE(link.walk(SEA + Vector2i(1, 1)));
    const struct {
        const char* buy;
        int quantity;
        const char* line;
    } steps[] = {{"", 0, "You need a Fishing Rod to fish here."},
                 {"fishing_rod", 1, "You don't have any Fishing Bait."},
                 {"bait", 5, "You need level 15 fishing for this fishing spot."}};
    for (const auto& step : steps) {
        if (step.quantity > 0) {
            ASSERT_TRUE(link.ask(M::MSG_BUY_ITEM,
                                 Dictionary{{"shop_id", StubWorldScenario::SHOP_ID},
                                            {"item_id", step.buy},
                                            {"quantity", step.quantity}},
                                 M::MSG_SHOP_DATA));
        }
        from = link.told.size();
        ASSERT_TRUE(link.ask(M::MSG_FISH_START, at(SEA, "Bait"), M::MSG_CHAT_MESSAGE)) << step.line;
        EXPECT_EQ(link.lines(from), std::vector<String>{step.line});
    }
    // A method the spot does not have is no fishing at all; nothing was caught or spent.
    from = link.told.size();
    link.send(M::MSG_FISH_START, at(SEA, "Fly"));
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    EXPECT_TRUE(link.lines(from).empty());
    EXPECT_EQ(link.count(M::MSG_XP_GAIN), 0u);
    EXPECT_EQ(link.world.player().count_item("bait"), 5);
}

TEST_F(StubWorldWaterside, ShrimpNettedFromTheBankCookAtTheFireForXpAndALevel) {
    WorldLink link;
    ASSERT_TRUE(link.enter());
    // Two tiles off the fire nothing cooks; beside it, with nothing raw, the player is told.
    size_t from = link.told.size();
    link.send(M::MSG_COOK_START, Dictionary{});
    ASSERT_TRUE(
        link.ask(M::MSG_TALK_NPC, Dictionary{{"npc_id", StubWorldScenario::BANKER}}, M::MSG_BANK_DATA));
    EXPECT_TRUE(link.lines(from).empty());
    ASSERT_TRUE(link.walk(FIRE + Vector2i(0, -1)));
    ASSERT_TRUE(link.ask(M::MSG_COOK_START, Dictionary{}, M::MSG_CHAT_MESSAGE));
    EXPECT_EQ(link.lines(from), std::vector<String>{"You have nothing to cook."});

    // A walk to the shallows' far water ends on the bank beside the spot, not in the water; the
    // net lands a shrimp and fishing's next level.
    ASSERT_TRUE(link.walk(SHALLOWS + Vector2i(-1, 0), SHALLOWS + Vector2i(0, -1)));
    from = link.told.size();
    ASSERT_TRUE(link.ask(M::MSG_FISH_START, at(SHALLOWS), M::MSG_LEVEL_UP));
    EXPECT_EQ(link.lines(from), std::vector<String>{"You wade into the shallows and sweep your net..."});
    EXPECT_EQ(link.last(M::MSG_LEVEL_UP).get_string("skill", ""), "fishing");
    ASSERT_GE(link.world.player().count_item("raw_shrimp"), 1);

    ASSERT_TRUE(link.walk(FIRE + Vector2i(0, -1)));
    const size_t cooked = cook_all(link);
    EXPECT_GE(cooked, 1u) << "this run's first shrimp does not burn";
    EXPECT_EQ(link.last(M::MSG_LEVEL_UP).get_string("skill", ""), "provisioning");
}

TEST_F(StubWorldWaterside, FoodBurnsNowAndThenForNoXp) {
    WorldLink link(54);  // a run whose first two rolls burn
    ASSERT_TRUE(link.enter());
    // Rowan's three shrimp, traded for nothing, cooked beside the fire.
    ASSERT_TRUE(link.ask(M::MSG_OPEN_TRADE, Dictionary{{"target_peer_id", StubWorldScenario::OTHER_PEER_ID}},
                         M::MSG_TRADE_UPDATE));
    ASSERT_TRUE(link.ask(M::MSG_TRADE_CONFIRM, Dictionary{}, M::MSG_INVENTORY_UPDATE));
    ASSERT_EQ(link.world.player().count_item("raw_shrimp"), StubWorldScenario::TRADE_QUANTITY);
    ASSERT_TRUE(link.walk(FIRE + Vector2i(0, -1)));
    const size_t cooked = cook_all(link);
    EXPECT_LE(cooked, static_cast<size_t>(StubWorldScenario::TRADE_QUANTITY) - 2) << "two of three burnt";
}
