// The request side of the client over a recording network handler: what walking, dashing,
// attacking and approaching an NPC send and which pending requests they set or drop; dash mode
// on the avatar and the HUD; the one way a talk opens; enemies and ground items found, named
// and examined; deaths and buffs.
#include <gtest/gtest.h>

#include <functional>

#include "client/client.h"
#include "client/entities/ground_item.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/ui/chat_panel.h"
#include "client/ui/hud.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/spell_slot_button.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/vfx/wisp_orb.h"
#include "client/world_tick_fixture.h"
#include "platform/audio/audio_server.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/image.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/vibration_device.h"
#include "shared/buff_db.h"
#include "shared/world_map.h"
#include "support/fake_audio_backend.h"
#include "support/log_capture.h"

namespace {

// Compared with the dash button's modulate by exact equality, so a change to the HUD's armed tint
// has to be repeated here.
constexpr Color DASH_ARMED{0.4f, 0.85f, 1.0f, 1.0f};
constexpr Color WHITE{1, 1, 1, 1};

// Appends each buzz to a list that belongs to the test. The second argument is dropped, so tests
// can check how long a buzz was and how many there were, nothing more.
class RecordingMotor : public VibrationDevice {
public:
    explicit RecordingMotor(std::vector<int>* log) : _log(log) {}
    void vibrate(int duration_ms, double) override { _log->push_back(duration_ms); }

private:
    // Not owned: the list has to outlive any call to vibrate.
    std::vector<int>* _log;
};

class RequestsTest : public WorldTickTest {
protected:
    // Enemies by id and type, standing on their tiles beside the player at HOME.
    void place_enemies(const std::vector<std::tuple<int, const char*, Vector2i>>& rows) {
        // An enemy takes two messages: the info row gives an id its type, and the tick record with
        // the same id gives its tile. Both lists are built from the same rows so the ids cannot
        // drift apart.
        Array rows_of_info;
        std::vector<Rec> recs;
        for (const auto& [id, type, tile] : rows) {
            rows_of_info.push_back(Array{id, type, 10});
            recs.push_back({id, tile});
        }
        // The info goes first, so each id already has a type when the tick places it. The tick
        // also puts the local player on HOME.
        info(Array{}, rows_of_info);
        tick({{me, HOME}}, recs);
    }
    // Calls the client's handler directly with a dictionary, the tile being a nested dictionary of
    // x and y. No tick is needed for the item to be found afterwards.
    void drop(int ground_id, const char* item_id, int quantity, Vector2i tile) {
        client->_on_item_drop(Dictionary{{"ground_id", ground_id},
                                         {"item_id", item_id},
                                         {"quantity", quantity},
                                         {"tile", Dictionary{{"x", tile.x}, {"y", tile.y}}}});
    }
    const InterfacePanels& panels() const { return client->get_panels(); }
    // Dash mode is held by the client and the avatar and shown by the button's tint. This is true
    // only when all three agree.
    bool dash_shown() const {
        return client->is_in_dash_mode() && client->get_local_avatar()->is_in_dash_mode() &&
               panels().hud->get_dash_button()->modulate == DASH_ARMED;
    }
    // Not the negation of dash_shown: if the client has left dash mode but the button is still
    // tinted, both helpers return false. Tests therefore check the one they expect to be true,
    // never the other one to be false.
    bool dash_off_everywhere() const {
        return !client->is_in_dash_mode() && !client->get_local_avatar()->is_in_dash_mode() &&
               panels().hud->get_dash_button()->modulate == WHITE;
    }
};

// Which pending requests are held, by name, with the NPC's id for a shop or a talk.
std::vector<String> held(const PendingRequests& r) {
    // The result follows the order of these checks, and it is compared as a vector, so expected
    // lists must name the requests in this same order.
    std::vector<String> out;
    if (r.shop) out.push_back("shop " + r.shop->npc_id);
    if (r.dialogue) out.push_back("talk " + r.dialogue->npc_id);
    if (r.fish) out.push_back("fish");
    if (r.chop) out.push_back("chop");
    if (r.mine) out.push_back("mine");
    if (r.pick) out.push_back("pick");
    if (r.pickpocket) out.push_back("pickpocket");
    if (r.station) out.push_back("station");
    if (r.farm) out.push_back("farm");
    return out;
}

}  // namespace

// enter_world is deliberately not called, so there is no avatar to act for. The three requests
// must return without sending.
TEST_F(RequestsTest, WithoutALocalPlayerNothingIsSent) {
    client->request_move(HOME);
    client->request_dash(HOME);
    client->request_attack(4);
    EXPECT_TRUE(sent.empty());
}

// One row per request, from a still player at HOME with dash mode armed and a pending request of
// every kind (the shop and the talk each alone, as the requests keep only one of the two).
TEST_F(RequestsTest, EachRequestSendsItsMessageAndSetsOrDropsThePendingOnes) {
    struct Row {
        const char* name;
        bool pending_shop;  // else a pending talk
        bool moving;
        std::function<void(Client&)> request;
        // Run through written_by on a NetworkHandler, so the expectation is produced by the
        // handler's own send methods and no row has to spell out the message format.
        std::function<void(NetworkHandler&)> expected;
        // What held() must return after the request, in its order.
        std::vector<String> held_after;
        // True if dash mode must still be armed everywhere, false if it must be off everywhere.
        bool dash_after;
    };
    // Two off on both axes yet counted as two tiles away: distance here is the larger of the two
    // axis offsets, not their sum, which would be 4. By the same measure far_npc is 4 away.
    const Vector2i near_npc = HOME + Vector2i(2, -2);
    const Vector2i far_npc = HOME + Vector2i(4, 1);
    // What stays when nothing is dropped from a row that starts with a pending shop; such a row
    // never had a talk to lose.
    const std::vector<String> everything_but_talk = {"shop general", "fish",       "chop",    "mine",
                                                     "pick",         "pickpocket", "station", "farm"};
    // The shop rows start with a pending talk and the talk rows with a pending shop, so each also
    // proves that the new request replaces the other kind. Opening at once leaves neither of the
    // two pending, keeps the gathering requests and leaves dash mode armed, since no walk was
    // made. Walking to the NPC goes the other way: only the new request is kept and dash mode
    // ends.
    const std::vector<Row> rows = {
        {"a walk keeps the shop and drops the rest",
         true,
         false,
         [](Client& c) {
             c.request_move({210, 430});
         },
         [](NetworkHandler& n) {
             n.send_move({210, 430});
         },
         {"shop general"},
         false},
        {"a walk keeps the talk too",
         false,
         false,
         [](Client& c) {
             c.request_move({210, 430});
         },
         [](NetworkHandler& n) {
             n.send_move({210, 430});
         },
         {"talk elder"},
         false},
        {"a dash drops nothing", true, false,
         [](Client& c) {
             c.request_dash({203, 420});
         },
         [](NetworkHandler& n) {
             n.send_dash({203, 420});
         },
         everything_but_talk, false},
        {"an attack drops nothing", true, false, [](Client& c) { c.request_attack(9); },
         [](NetworkHandler& n) { n.send_attack("enemy", 9); }, everything_but_talk, false},
        {"a shop two tiles away opens at once",
         false,
         false,
         [&](Client& c) { c.request_walk_to_shop(near_npc, "general"); },
         [](NetworkHandler& n) { n.send_open_shop("general"); },
         {"fish", "chop", "mine", "pick", "pickpocket", "station", "farm"},
         true},
        {"a shop two tiles away while walking is walked to",
         false,
         true,
         [&](Client& c) { c.request_walk_to_shop(near_npc, "general"); },
         [&](NetworkHandler& n) { n.send_move(near_npc); },
         {"shop general"},
         false},
        {"a shop four tiles away is walked to",
         false,
         false,
         [&](Client& c) { c.request_walk_to_shop(far_npc, "general"); },
         [&](NetworkHandler& n) { n.send_move(far_npc); },
         {"shop general"},
         false},
        {"a talk two tiles away opens at once",
         true,
         false,
         [&](Client& c) { c._on_npc_talk_requested(near_npc, "elder"); },
         [](NetworkHandler& n) { n.send_talk_npc("elder"); },
         {"fish", "chop", "mine", "pick", "pickpocket", "station", "farm"},
         true},
        {"a talk two tiles away while walking is walked to",
         true,
         true,
         [&](Client& c) { c._on_npc_talk_requested(near_npc, "elder"); },
         [&](NetworkHandler& n) { n.send_move(near_npc); },
         {"talk elder"},
         false},
        {"a talk four tiles away is walked to",
         true,
         false,
         [&](Client& c) { c._on_npc_talk_requested(far_npc, "elder"); },
         [&](NetworkHandler& n) { n.send_move(far_npc); },
         {"talk elder"},
         false},
    };
    enter_world();
    // A pending pickpocket holds a node, and any child of the entities will do. The entities own
    // it; this pointer is only borrowed.
    Node* villager = client->get_entities()->add_child(std::make_unique<Node2D>("Villager"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stand(HOME);
        // Activation toggles dash mode while the player is still, so it needs the stand before it
        // and a previous row that left the mode off.
        client->_on_dash_activated();
        ASSERT_TRUE(dash_shown());
        // Walking starts only after arming: activated during a walk, the client would dash along
        // the path instead of arming.
        if (row.moving) walk(HOME);
        PendingRequests& r = client->pending_requests();
        r.clear();
        if (row.pending_shop)
            r.shop = NpcRequest{"general", far_npc};
        else
            r.dialogue = NpcRequest{"elder", far_npc};
        // Only the presence of these requests matters, because held() does not look at their tiles
        // or contents.
        r.fish = FishRequest{HOME + Vector2i(1, 0), "Net"};
        r.chop = r.mine = r.pick = HOME + Vector2i(0, 1);
        r.pickpocket = villager;
        r.station = StationRequest{};
        r.farm = FarmRequest{};
        // Cleared last, so that nothing sent while setting up the row counts as sent by the
        // request.
        sent.clear();

        row.request(*client);
        EXPECT_EQ(sent, written_by(row.expected));
        EXPECT_EQ(held(client->get_pending_requests()), row.held_after);
        EXPECT_EQ(row.dash_after ? dash_shown() : dash_off_everywhere(), true);
        // Cleared before standing still again, because standing can carry out a pending request,
        // as the chopping test below relies on.
        client->pending_requests().clear();
        stand(HOME);
        // Rows that open at once leave dash mode armed. Without this, the next row's activation
        // would switch it off and its first assertion would fail.
        if (client->is_in_dash_mode()) client->_on_dash_activated();
    }
}

TEST_F(RequestsTest, TheDashButtonArmsDashModeWhileStillAndDashesAlongThePathWhileWalking) {
    enter_world();
    stand(HOME);
    Button* dash = panels().hud->get_dash_button();
    dash->pressed.emit();
    EXPECT_TRUE(dash_shown());
    // Arming is local to the client; a message goes out only when a dash is really made.
    EXPECT_TRUE(sent.empty());
    dash->pressed.emit();
    EXPECT_TRUE(dash_off_everywhere());

    walk(HOME + Vector2i(1, 0));
    dash->pressed.emit();
    // A dash along the current path names no destination: it is sent with the tile (-1, -1),
    // unlike request_dash, which sends the tile it was given.
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_dash({-1, -1}); }));
    EXPECT_TRUE(dash_off_everywhere()) << "walking, the button does not arm dash mode";

    // Armed, the next request ends it: the walk, the dash and the attack alike.
    stand(HOME);
    dash->pressed.emit();
    // Only the walk is tried here. The dash and the attack are covered by the rows of the table
    // above whose dash_after is false.
    client->request_move(HOME + Vector2i(3, 0));
    EXPECT_TRUE(dash_off_everywhere());
}

TEST_F(RequestsTest, ADashedPlayerJumpsToItsDestinationAndTheLocalOneLeavesDashMode) {
    enter_world();
    info(Array{Array{OTHER, "ann", "", 10}});
    // The info alone gives the other player a name; this tick gives both players a tile, and the
    // assertion below needs the remote avatar to exist.
    tick({{me, HOME}, {OTHER, HOME + Vector2i(0, 2)}});
    ASSERT_NE(client->get_remote_player(OTHER), nullptr);
    client->_on_dash_activated();
    ASSERT_TRUE(dash_shown());

    const Vector2i to = HOME + Vector2i(3, 0);
    client->get_network_handler()->player_dashed_received.emit(me, HOME, to);
    // No frame runs between the signal and this check, so the handler itself must set the
    // position; an avatar gliding towards the tile would fail.
    EXPECT_EQ(client->get_local_avatar()->position, WorldMap::tile_center(to));
    EXPECT_TRUE(dash_off_everywhere());

    const Vector2i other_to = HOME + Vector2i(0, 5);
    // The other player stands two tiles below HOME, not on the start tile given here, so the
    // result must depend on the destination alone.
    client->get_network_handler()->player_dashed_received.emit(OTHER, HOME, other_to);
    EXPECT_EQ(client->get_remote_player(OTHER)->position, WorldMap::tile_center(other_to));
    client->get_network_handler()->player_dashed_received.emit(4242, HOME, other_to);  // no avatar
}

TEST_F(RequestsTest, TalkOpensOneWayAtOnceAndOnArrival) {
    struct Row {
        const char* name;
        const char* npc_id;
        bool on_arrival;
        // True if the client shows the NPC's choices itself, in which case nothing may be sent.
        bool local_dialogue;
    };
    const std::vector<Row> rows = {
        {"a villager without a dialogue of its own, at once", "elder", false, false},
        {"a villager without a dialogue of its own, on arrival", "elder", true, false},
        {"a villager with its own dialogue, at once", "michael", false, true},
        {"a villager with its own dialogue, on arrival", "michael", true, true},
    };
    enter_world();
    ChatPanel* chat = panels().chat.get();
    ShopPanel* shop = panels().shop_window.get();
    NpcDialoguePanel* choices = panels().npc_dialogue.get();
    ASSERT_TRUE(chat && shop && choices);
    // Five tiles away, so the talk has to wait for a walk. The branch for opening at once uses
    // three tiles, and the table above walks to an NPC four tiles away, so together the tests put
    // the reach at three.
    const Vector2i npc = HOME + Vector2i(5, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stand(HOME);
        // The chat and the shop must be open beforehand, or the checks that opening a talk closes
        // them would pass without proving anything.
        if (!chat->is_visible()) chat->toggle_visible();
        shop->show_shop("general", Array{});
        choices->hide_dialogue();
        sent.clear();
        if (row.on_arrival) {
            client->_on_npc_talk_requested(npc, row.npc_id);
            // Drops the move message, so that what is compared at the end is only what arrival
            // sends.
            sent.clear();
            EXPECT_TRUE(chat->is_visible()) << "nothing opens before arrival";
            // Two steps, because a walking player does not open a talk even within reach; the
            // standing step on the same tile is what counts as arrival.
            walk(npc - Vector2i(2, 0));
            stand(npc - Vector2i(2, 0));
        } else {
            client->_on_npc_talk_requested(HOME + Vector2i(3, 0), row.npc_id);
        }
        EXPECT_FALSE(chat->is_visible());
        EXPECT_FALSE(shop->is_visible());
        EXPECT_EQ(choices->is_visible(), row.local_dialogue);
        const String id = row.npc_id;
        EXPECT_EQ(sent, row.local_dialogue ? std::vector<Sent>{}
                                           : written_by([&](NetworkHandler& n) { n.send_talk_npc(id); }));
        // Holds in both branches: a talk opened at once never stays pending, and one opened on
        // arrival is used up, so it cannot open a second time.
        EXPECT_FALSE(client->get_pending_requests().dialogue.has_value());
    }
    // Reads what the last row left on the panel, so a row added at the end with another speaker
    // would need a new name here.
    EXPECT_EQ(choices->get_speaker_label()->get_text(), "Michael");
}

TEST_F(RequestsTest, AWalkStopsTheShakeOfTheTreeBeingChopped) {
    enter_world();
    client->pending_requests().chop = HOME + Vector2i(1, 0);
    // Standing beside the pending tree starts the chopping, which sets the chopping node; the
    // assertion makes sure there is a shake to stop.
    stand(HOME);
    ASSERT_NE(client->get_chopping_node(), "");
    client->request_move(HOME + Vector2i(4, 4));
    EXPECT_EQ(client->get_chopping_node(), "");
}

// ---- targeting and examine ----

TEST_F(RequestsTest, EnemiesAreFoundByTileAndByTheirSpriteAndNamedByLevel) {
    enter_world();
    const Vector2i rat_tile = HOME + Vector2i(1, 0);
    const Vector2i dummy_tile = HOME + Vector2i(3, 0);
    // Enemy 7 has an unknown type and shares the rat's tile. It tests both several enemies on one
    // tile and the fallback name further down.
    place_enemies({{5, "rat", rat_tile}, {6, "training_dummy", dummy_tile}, {7, "not_a_beast", rat_tile}});
    EXPECT_EQ(client->get_enemy_at_tile(rat_tile), 5);
    EXPECT_EQ(client->get_enemies_at_tile(rat_tile), (std::vector<int>{5, 7}));
    EXPECT_EQ(client->get_enemy_at_tile(HOME), -1);

    // A 32 px cell of a wider sheet, drawn at twice its size and 16 px above the view: the hit box
    // is 64 x 64 centred 32 px above the dummy's tile centre.
    Goblin* dummy = client->get_enemy_view(6);
    // The sheet is 96 px wide but the frame is its middle 32 px cell. A hit box taken from the
    // whole texture would be 192 px wide at this scale instead of 64.
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("idle_down");
    frames->add_frame("idle_down", Texture::from_image(Image(96, 32, Color(1, 1, 1, 1))), 1.0, -1,
                      Rect2(32, 0, 32, 32));
    AnimatedSprite2D* sprite = dummy->get_sprite();
    sprite->set_sprite_frames(frames);
    sprite->play("idle_down");
    // The negative x scale mirrors the sprite. The hit box must use its absolute size, or its
    // width would come out as -64 and nothing would be hit.
    sprite->scale = Vector2(-2, 2);
    // The offset is scaled with the sprite: -16 at twice the size moves the picture 32 px up,
    // which is where the centre below comes from.
    sprite->offset = Vector2(0, -16);
    const Vector2 centre = WorldMap::tile_center(dummy_tile) + Vector2(0, -32);
    // Half of 64 is 32, so 31 px from the centre on both axes is still inside, while the 33 px
    // points below are just outside.
    EXPECT_EQ(client->get_enemies_at_point(centre + Vector2(31, -31)), std::vector<int>{6});
    EXPECT_TRUE(client->get_enemies_at_point(centre + Vector2(33, 0)).empty());
    EXPECT_TRUE(client->get_enemies_at_point(centre + Vector2(0, 33)).empty());
    // On the tile first, then under the point, each once.
    EXPECT_EQ(client->get_enemies_clicked(rat_tile, centre), (std::vector<int>{5, 7, 6}));
    // The dummy is both on this tile and under the point, but must be listed once.
    EXPECT_EQ(client->get_enemies_clicked(dummy_tile, centre), (std::vector<int>{6}));
    // Without a frame the view draws its stand-in body (24 x 36 above the sprite's feet), and
    // that is what is hit: the scale and offset of the absent art no longer count.
    sprite->set_sprite_frames(std::make_shared<SpriteFrames>());
    const Vector2 feet = sprite->get_global_position();
    struct Case {
        Vector2 from_feet;
        bool hit;
    };
    // The body spans x from -12 to 12 and y from -34 to 2, edges included, so both corners hit and
    // one pixel further misses. If the scale of 2 still counted, the half width would be 24 and
    // (13, -10) would hit.
    const Case cases[] = {
        {{0, -10}, true},    {{-12, -34}, true}, {{12, 2}, true}, {{13, -10}, false},
        {{-13, -10}, false}, {{0, -35}, false},  {{0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_feet.x << "," << c.from_feet.y);
        EXPECT_EQ(client->get_enemies_at_point(feet + c.from_feet),
                  c.hit ? std::vector<int>{6} : std::vector<int>{});
    }

    EXPECT_EQ(client->enemy_label(5), "Rat (level 1)");
    EXPECT_EQ(client->enemy_label(6), "Training dummy (level 1)");
    // An unknown type falls back to the goblin's name with level 0.
    EXPECT_EQ(client->enemy_label(7), "Goblin") << "level 0 shows the name alone";
    EXPECT_NE(client->enemy_examine(5), "");
    // Captures start here, before the failing lookups: an unknown id must give an empty text and
    // also log an error naming the call and the id.
    LogCapture logs;
    EXPECT_EQ(client->enemy_label(99), "");
    EXPECT_EQ(client->enemy_examine(99), "");
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Client] enemy_label: no enemy 99"));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Client] enemy_examine: no enemy 99"));
}

TEST_F(RequestsTest, GroundItemsAreFoundByTileAndLabelledWithTheirQuantity) {
    enter_world();
    const Vector2i tile = HOME + Vector2i(1, 1);
    // Item 12 is dropped before 11, yet the lists below begin with 11: the items come ordered by
    // id, not by arrival, and the single lookup returns the lowest id.
    drop(12, "bread", 1, tile);
    drop(11, "bread", 5, tile);
    drop(13, "not_an_item", 1, HOME);
    EXPECT_EQ(client->get_ground_items_at_tile(tile), (std::vector<int>{11, 12}));
    EXPECT_EQ(client->get_ground_item_at_tile(tile), 11);
    EXPECT_EQ(client->get_ground_item_at_tile(HOME + Vector2i(2, 2)), -1);
    // The quantity is added only to a stack; a single item, like 12 below, shows its bare name.
    EXPECT_EQ(client->ground_item_label(11), "Bread (5)");
    EXPECT_EQ(client->ground_item_label(12), "Bread");
    EXPECT_EQ(client->ground_item_label(13), "not_an_item") << "an unknown item shows its id";
    EXPECT_NE(client->ground_item_examine(12), "");
    LogCapture logs;
    EXPECT_EQ(client->ground_item_label(99), "");
    EXPECT_EQ(client->ground_item_examine(99), "");
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Client] ground_item_label: no ground item 99"));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Client] ground_item_examine: no ground item 99"));
}

// ---- deaths and buffs ----

class WorldEventsTest : public RequestsTest {
protected:
    WorldEventsTest() {
        auto backend = std::make_unique<FakeAudioBackend>();
        // The fake backend is installed before the AudioManager is added, and install hands back
        // the server it replaced, which is kept for the destructor.
        previous_audio = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
        add(std::make_unique<AudioManager>());
        add(std::make_unique<Haptics>(std::make_unique<RecordingMotor>(&buzzes), false, /*web_touch=*/true));
    }
    // Puts the earlier server back, so that tests run later in the same process do not inherit the
    // fake one.
    ~WorldEventsTest() override { AudioServer::install(std::move(previous_audio)); }
    // The sound asked for: the content root has none, so each one asked for is named missing.
    bool played(const char* name) const {
        return logs.has(str_format("[AudioManager] SFX not found: %s", name));
    }

    std::unique_ptr<AudioServer> previous_audio;
    std::vector<int> buzzes;
    // Captures from before the constructor body and over the whole test. Since it is never
    // emptied, played() stays true once a sound was asked for, so a check that a sound was not
    // played must come before the event that plays it.
    LogCapture logs;
};

TEST_F(WorldEventsTest, ADeadEnemyLeavesEveryQueryAtOnceWhileItsViewFadesOut) {
    enter_world();
    const Vector2i tile = HOME + Vector2i(1, 0);
    place_enemies({{5, "rat", tile}});
    Goblin* view = client->get_enemy_view(5);
    // Follows the node's life and turns null when it is freed. The plain pointer may be used only
    // while this is not null.
    NodeRef<Goblin> ref(view);
    client->get_network_handler()->enemy_died_received.emit(5);
    EXPECT_TRUE(played("death"));
    // The enemy is forgotten by the lookups before its node is gone; otherwise a fading corpse
    // could still be clicked, counted or drawn on the minimap.
    EXPECT_EQ(client->get_enemy_view(5), nullptr);
    EXPECT_EQ(client->get_enemy_at_tile(tile), -1);
    EXPECT_TRUE(client->get_enemies_clicked(tile, WorldMap::tile_center(tile)).empty());
    EXPECT_EQ(client->enemy_view_count(), 0u);
    const std::optional<MinimapView> map = client->_minimap_view();
    ASSERT_TRUE(map.has_value());
    for (const MinimapDot& dot : map->dots) EXPECT_NE(dot.kind, "enemy");
    ASSERT_NE(ref.get(), nullptr) << "the view is still fading";
    EXPECT_TRUE(view->is_dying());
    // 120 frames of 0.05 s are 6 s, so a fade made longer than that needs more frames here.
    for (int i = 0; i < 120; ++i) frame(0.05);
    EXPECT_EQ(ref.get(), nullptr);
    client->_on_enemy_died(5);  // once more: nothing left to do
}

TEST_F(WorldEventsTest, OnlyTheLocalPlayersDeathSoundsVibratesAndLogs) {
    enter_world();
    // The other player's death comes first, while the log holds no death sound yet.
    client->get_network_handler()->player_died_received.emit(OTHER);
    EXPECT_FALSE(played("death"));
    EXPECT_TRUE(buzzes.empty());
    client->get_network_handler()->player_died_received.emit(me);
    EXPECT_TRUE(played("death"));
    // Compares the whole list, so a second buzz for the same death would fail too.
    EXPECT_EQ(buzzes, std::vector<int>{Haptics::DEATH_MS});
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Local player died — next tick will restore HP."));
}

TEST_F(WorldEventsTest, TheGuardianGlowsByTheBuffsFamily) {
    enter_world();
    // The guardian is fetched only once this quest is complete; the assertion below ends the test
    // if there is none.
    client->_on_quest_update("the_awakening", "COMPLETE", {});
    auto* guardian = dynamic_cast<GuardianVisual*>(client->get_guardian());
    ASSERT_NE(guardian, nullptr);
    struct Row {
        const char* buff_id;
        int category;
    };
    // Category 2 is also the fallback: the empty id lands there, and so does Eagle_eye with a
    // capital, because ids are matched by case.
    const std::vector<Row> rows = {
        {"steady_aim", 0}, {"iron_skin_2", 0}, {"battle_cry", 0}, {"unbreakable", 0},  {"eagle_eye", 1},
        {"swiftness", 1},  {"arrow_storm", 1}, {"deadeye", 1},    {"arcane_focus", 2}, {"", 2},
        {"Eagle_eye", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buff_id);
        EXPECT_EQ(Client::buff_glow_category(row.buff_id), row.category);
    }
    client->get_network_handler()->buff_applied_received.emit("eagle_eye");
    EXPECT_TRUE(played("buff_on"));
    // Follows one buff from the signal to the orb: eagle_eye is in category 1, so the orb must
    // have the colour of 1 right after the signal, with no frame in between.
    EXPECT_EQ(guardian->get_orb()->color, GuardianVisual::buff_color(1));
}

TEST_F(WorldEventsTest, BuffsAreMarkedOnTheWillBarAndAllOfThemOffAtOnce) {
    enter_world();
    WillHotbarPanel* will = panels().will_bar.get();
    ASSERT_NE(will, nullptr);
    // The two ends of the buff table. They must differ, or removing the first would unmark both
    // slots.
    const String first(BuffDB::BUFFS[0].id);
    const String last(BuffDB::BUFFS.back().id);
    will->set_slot(0, "buff", first);
    will->set_slot(1, "buff", last);
    // A marked buff's slot is tinted green.
    const auto marked = [&](int slot) { return will->get_slot_button(slot)->modulate.g == 1.0f; };
    NetworkHandler* nh = client->get_network_handler();
    nh->buff_applied_received.emit(first);
    nh->buff_applied_received.emit(last);
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(marked(1));
    nh->buff_removed_received.emit(first);
    // The mark is read from the green channel alone, which is exactly 1 when marked, so an
    // unmarked slot must have a lower green and not be plain white.
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    // A reserved id that removes every buff. The first slot is already unmarked, so it is the
    // second one that shows the effect.
    nh->buff_removed_received.emit("__all__");
    EXPECT_FALSE(marked(1));
}
