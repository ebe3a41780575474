// The client scene end to end over a real WebSocket against the stub server on 127.0.0.1:
// login, characters, world entry, refusals, reconnection and logout. The frame clock moves
// only when a test steps it; while waiting on the network the tree steps by zero.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/client.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/player/local_player.h"
#include "client/stub_login.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_create.h"
#include "client/ui/character_select.h"
#include "client/ui/echo_panel.h"
#include "client/ui/hud.h"
#include "client/ui/item_row.h"
#include "client/ui/login_screen.h"
#include "client/ui/skill_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/world_context_menu.h"
#include "client/world/props/station.h"
#include "client/world/zone_renderer.h"
#include "placeholder_world.h"
#include "platform/audio/audio_server.h"
#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/timer.h"
#include "platform/net/remote_calls.h"
#include "platform/render/camera_2d.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture_cache.h"
#include "platform/render/tile_map_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/popup_menu.h"
#include "render/render_fixture.h"
#include "services/audio_manager.h"
#include "services/scene_transition.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/station_db.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"
#include "support/fake_audio_backend.h"
#include "support/log_capture.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_progress.h"
#include "support/stub_scenario_puzzles.h"
#include "support/stub_scenario_social.h"
#include "support/stub_scenario_trees.h"
#include "support/stub_server.h"

namespace {

using namespace std::chrono_literals;
using M = NetMsg;

// Shared base of the tests here. Members are destroyed in reverse order, so the tree and the
// client in it go before the server they are connected to. The lookups below start from the
// current scene at every call, because a return to the login screen replaces the whole Client. A
// pointer a test saved earlier then serves for comparing addresses and must not be dereferenced.
struct SessionFixture : ::testing::Test {
    StubServer server;
    SceneTree tree;
    LogCapture logs;

    // Scenes are registered and the SceneTransition is in the root before the Client is made
    // current. The closing step runs one frame at zero time, so a test body starts with the login
    // screen up. Derived fixtures call this either first or last, depending on whether the client
    // must find their content already in place.
    void SetUp() override {
        Client::register_scenes();
        tree.get_root()->add_child(std::make_unique<SceneTransition>());
        tree.set_current_scene(std::make_unique<Client>());
        tree.step(0.0);
    }

    // Null when the current scene is not a Client. The three lookups below dereference the result
    // unchecked, so call them while a client scene stands.
    Client* client() const { return dynamic_cast<Client*>(tree.get_current_scene()); }
    NetworkHandler* nh() const { return client()->get_network_handler(); }
    LoginScreen* login() const { return client()->get_login_screen(); }
    CharacterSelect* select() const { return client()->get_character_select(); }

    // Frames at zero time until `done` holds (bounded).
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = StubServer::WAIT) {
        return StubServer::pump_until(
            done,
            [this] {
                // A frame of zero length handles network traffic without moving timers, fades or
                // retry delays. Wall time spent waiting therefore cannot trip a deadline that a
                // test wants to reach by its own steps.
                tree.step(0.0);
                std::this_thread::sleep_for(1ms);
            },
            timeout);
    }
    // Lets the network settle for a moment without moving the clock.
    void settle(std::chrono::milliseconds how_long = 100ms) {
        // The condition never holds, so the pump runs its whole timeout, and its false result is
        // expected and dropped. Used to prove that something did not happen: a stray message gets
        // time to arrive before the check.
        pump([] { return false; }, how_long);
    }
    // Moves the frame clock in steps of dt. The 1e-9 of slack absorbs the rounding of the repeated
    // addition, so 0.95 s is 19 steps and not sometimes 20. A time that is no multiple of dt is
    // rounded up: 0.12 s takes three steps and moves the clock by 0.15 s.
    void advance(double seconds, double dt = 0.05) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt) tree.step(dt);
    }

    // Copies out the matching calls in the order the server lists them. The result is empty when
    // there are none, so wait with got() before indexing into it.
    std::vector<StubCall> calls_of(int msg_type) const {
        std::vector<StubCall> out;
        for (const StubCall& c : server.calls())
            if (c.msg_type() == msg_type) out.push_back(c);
        return out;
    }
    // Counts over the whole test, not since the last wait. To wait for a second message of the
    // same type, pass a count of 2, or the earlier one satisfies it at once.
    bool got(int msg_type, size_t count = 1) const { return calls_of(msg_type).size() >= count; }
    // Login or character screens still under the interface layer (the panels of play are not).
    size_t account_screens_in_ui() const {
        size_t n = 0;
        for (const auto& c : client()->get_ui()->get_children())
            if (dynamic_cast<LoginScreen*>(c.get()) || dynamic_cast<CharacterSelect*>(c.get())) ++n;
        return n;
    }

    // Fills the form and emits the button's own signal, so the path from the screen to the network
    // is the one a user takes. Returns before a connection stands; the caller pumps for the
    // outcome. The invite field is overwritten in both modes, with an empty text by default.
    void submit_login(bool is_register = false, const String& invite = "") {
        ASSERT_NE(login(), nullptr);
        fill_stub_login(*login(), server.port());
        login()->get_invite_field()->set_text(invite);
        (is_register ? login()->get_register_button() : login()->get_login_button())->pressed.emit();
    }

    // The stand-in's scenarios, polled between the frames of pump_scenarios.
    std::vector<std::function<void()>> scenario_polls;
    // Runs the polls in list order before each look at the condition, so a scenario can answer
    // what the client sent in the frames before. Plain pump() leaves scenarios idle, and a wait on
    // their answers would time out.
    bool pump_scenarios(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = StubServer::WAIT) {
        return pump(
            [&] {
                for (const auto& poll : scenario_polls) poll();
                return done();
            },
            timeout);
    }
    // Logs in to the scenario's one character and plays it.
    void play_scenario_character() {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so they do not go on without a world.
        submit_login();
        ASSERT_TRUE(pump_scenarios([this] { return select() != nullptr; }));
        select()->get_slot(0)->get_play_button()->pressed.emit();
        ASSERT_TRUE(pump_scenarios([this] { return client()->is_world_entered(); }));
    }

    // Login answered by one character, selected, answered by world entry.
    void enter_world(const Dictionary& login_ok = Dictionary{{"session_token", "tok-1"}}) {
        // Both answers are set up before the login goes out, since the server replies as the
        // messages come in. The default LOGIN_OK carries nothing but a token, which leaves zone,
        // tile and vitals to the client's defaults. On return the world is entered, but the
        // account screens may still wait to be freed at the end of a frame.
        server.answer(M::MSG_LOGIN,
                      {{M::MSG_CHARACTER_LIST,
                        Dictionary{{"characters", Array{Dictionary{{"id", 5}, {"name", "Ann"}}}}}}});
        server.answer(M::MSG_SELECT_CHARACTER, {{M::MSG_LOGIN_OK, login_ok}});
        submit_login();
        ASSERT_TRUE(pump([this] { return select() != nullptr; }));
        select()->get_slot(0)->get_play_button()->pressed.emit();
        ASSERT_TRUE(pump([this] { return client()->is_world_entered(); }));
    }
};

}  // namespace

// The plain path from login to world, checked at both ends: what the server received and what the
// client kept. The other tests lean on this path through enter_world().
TEST_F(SessionFixture, LoginCharacterListSelectAndWorldEntryWithDefaults) {
    EXPECT_NE(login(), nullptr);
    EXPECT_EQ(client()->get_connection_status(), RemoteCalls::Status::DISCONNECTED);
    enter_world();
    EXPECT_EQ(client()->get_connection_status(), RemoteCalls::Status::CONNECTED);

    const auto logins = calls_of(M::MSG_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    const Dictionary& p = logins[0].payload();
    EXPECT_EQ(p.get_string("username"), "alice");
    EXPECT_EQ(p.get_string("password"), NetworkHandler::password_digest("hunter2"));
    // The fallback is the opposite of the expected value, so a payload without the key fails here
    // instead of passing by default. The "x" for the invite on the next line works the same way.
    EXPECT_FALSE(p.get_bool("register", true));
    EXPECT_EQ(p.get_string("invite", "x"), "");
    // Written out as a number, here and again in the reconnection payload further down, so a
    // protocol change has to be made on purpose in both places.
    EXPECT_EQ(p.get_int("protocol"), 96);
    EXPECT_EQ(logins[0].method, "receive_reliable");
    // The credentials are held just until they are sent. Once the login has gone out, nothing is
    // left that a later connection could send again.
    EXPECT_FALSE(client()->has_pending_login());

    const auto selects = calls_of(M::MSG_SELECT_CHARACTER);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].payload().get_int("character_id"), 5);

    tree.step(0.0);  // frees happen at the frame's end
    EXPECT_EQ(login(), nullptr);
    EXPECT_EQ(select(), nullptr);
    EXPECT_EQ(account_screens_in_ui(), 0u);
    EXPECT_EQ(nh()->get_session_token(), "tok-1");
    EXPECT_EQ(client()->get_local_peer_id(), 2);
    const WorldEntry& entry = client()->get_world_entry();
    // None of these came from the server: the payload held a session token alone. Town, tile (32,
    // 32), the vitals of 10 and Will level 1 are what the client falls back to.
    EXPECT_EQ(entry.zone, "town");
    EXPECT_EQ(entry.tile, Vector2i(32, 32));
    EXPECT_EQ(entry.hp_current, 10);
    EXPECT_EQ(entry.wp_max, 10);
    EXPECT_EQ(client()->get_will_level(), 1);
    EXPECT_TRUE(logs.has("[Client] Connected to server."));
    EXPECT_TRUE(logs.has(str_format("[Client] Connecting to ws://127.0.0.1:%d …", server.port())));
}

TEST_F(SessionFixture, WorldEntryReadsTheLoginPayload) {
    // Mixes good entries with ones to be tolerated: a mastery total that is text, and an inventory
    // whose first element is null. Neither may stop the rest of the payload from being read.
    const Dictionary ok{{"session_token", "t"},
                        {"zone", "northfields"},
                        {"tile", Dictionary{{"x", 70}, {"y", 12}}},
                        {"will_level", 21},
                        {"skills", Dictionary{{"melee", 1200}}},
                        {"mastery_xp", Dictionary{{"mining", 5}, {"fishing", "lots"}}},
                        {"inventory", Array{Variant(), Dictionary{{"slot", 1}, {"item_id", "bread"}}}}};
    enter_world(ok);
    const WorldEntry& entry = client()->get_world_entry();
    EXPECT_EQ(entry.zone, "northfields");
    EXPECT_EQ(entry.tile, Vector2i(70, 12));
    EXPECT_EQ(client()->get_will_level(), 21);
    EXPECT_EQ(client()->get_skill_xp().get("melee"), 1200);
    // A total that is not a number is not kept.
    EXPECT_EQ(client()->get_mastery_xp().entries(), (std::vector<XpTotals::Entry>{{"mining", 5}}));
    const InventoryList& inventory = client()->get_inventory();
    // Slot 0 is empty because its element was null, and slot 2 because the list ends before it.
    // Both read as empty instead of failing. Slot 1 keeps its item, with the second field unset
    // since the payload entry names nothing beyond slot and item.
    EXPECT_FALSE(inventory.slot(0));
    EXPECT_EQ(inventory.slot(1), (InventoryItem{"bread", std::nullopt}));
    EXPECT_FALSE(inventory.slot(2));
}

TEST_F(SessionFixture, RegisterCarriesTheInviteCode) {
    // The spaces around the code are deliberate: the client trims what was typed, so "  INV-42 "
    // reaches the server as "INV-42".
    submit_login(true, "  INV-42 ");
    ASSERT_TRUE(pump([this] { return got(M::MSG_LOGIN); }));
    // Held by value. The vector from calls_of() is a temporary that dies at the end of this
    // statement, so a reference into it would not be good to use on the next line.
    const Dictionary p = calls_of(M::MSG_LOGIN)[0].payload();
    EXPECT_TRUE(p.get_bool("register"));
    EXPECT_EQ(p.get_string("invite"), "INV-42");
}

TEST_F(SessionFixture, RefusalOnTheLoginScreen) {
    server.answer(M::MSG_LOGIN, {{M::MSG_LOGIN_FAIL, Dictionary{{"reason", "Wrong password."}}}});
    submit_login();
    // Checked with no frame in between: the form locks in the button's handler itself, before the
    // network has done anything, which keeps a second press from sending another login. The
    // refusal unlocks it again.
    EXPECT_FALSE(login()->is_interactable());
    ASSERT_TRUE(pump([this] { return login()->get_status() == "Wrong password."; }));
    EXPECT_TRUE(login()->is_interactable());
}

// Login, creation and selection are all refused with the same message, MSG_LOGIN_FAIL. The client
// tells them apart by its pending creation slot: with slot 1 pending the reason goes to the
// creation overlay, and with -1 it goes to the screen's status line.
TEST_F(SessionFixture, RefusalOnAPendingCreationSlotThenOnTheStatusLine) {
    server.answer(M::MSG_LOGIN, {{M::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{}}}}});
    server.answer(M::MSG_CREATE_CHARACTER, {{M::MSG_LOGIN_FAIL, Dictionary{{"reason", "Name taken."}}}});
    server.answer(M::MSG_SELECT_CHARACTER, {{M::MSG_LOGIN_FAIL, Dictionary{}}});
    submit_login();
    ASSERT_TRUE(pump([this] { return select() != nullptr; }));
    select()->get_slot(1)->get_create_button()->pressed.emit();
    CharacterCreate* create = select()->get_create_overlay();
    create->get_name_field()->set_text("Cara");
    // One step of the gender choice is what turns the appearance sent below into
    // "female/skin1/base". The payload is compared whole, so an extra key would fail too.
    create->step_gender(1);
    create->get_create_button()->pressed.emit();
    EXPECT_EQ(client()->get_pending_create_slot(), 1);
    ASSERT_TRUE(pump([this] { return select()->get_create_overlay()->get_status() == "Name taken."; }));
    EXPECT_EQ(client()->get_pending_create_slot(), -1);
    const auto creates = calls_of(M::MSG_CREATE_CHARACTER);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].payload(), (Dictionary{{"name", "Cara"}, {"appearance", "female/skin1/base"}}));

    // A later refusal, with no creation pending, goes to the status line.
    create->get_cancel_button()->pressed.emit();
    // Calls the handler directly, since the empty list offers no character to play. The refusal
    // set up for this message has no reason in it, and that is where the text "Unknown error."
    // comes from.
    client()->_on_character_selected(99);
    ASSERT_TRUE(pump([this] { return select()->get_status() == "Unknown error."; }));
    EXPECT_EQ(select()->get_slot(1)->get_status_text(), "");
}

TEST_F(SessionFixture, SecondCharacterListReplacesTheScreen) {
    server.answer(M::MSG_LOGIN, {{M::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{}}}}});
    submit_login();
    ASSERT_TRUE(pump([this] { return select() != nullptr; }));
    // Kept for its address alone. Once the second list has been handled, the screen behind this
    // pointer is on its way out.
    CharacterSelect* first = select();
    server.send(M::MSG_CHARACTER_LIST,
                Dictionary{{"characters", Array{Dictionary{{"id", 1}, {"name", "A"}}}}});
    ASSERT_TRUE(pump([&] { return select() != first; }));
    // The replaced screen is freed at the end of a frame, so the count of one child under the
    // interface holds after this step and not necessarily before it.
    tree.step(0.0);
    EXPECT_EQ(client()->get_ui()->get_child_count(), 1u);
    EXPECT_TRUE(select()->get_slot(0)->is_filled());
}

// A connection on its own must be silent: a login is sent when one is pending, a reconnection when
// a token is held, and here there is neither. The settle before the check gives an unwanted
// message time to arrive.
TEST_F(SessionFixture, ConnectedWithoutPendingLoginOrTokenSendsNothing) {
    client()->connect_to_server("127.0.0.1", server.port());
    ASSERT_TRUE(pump([this] { return logs.has("[Client] Connected to server."); }));
    settle();
    EXPECT_TRUE(server.calls().empty());
}

// Moves made too early are dropped, not queued. A queue would deliver (1, 2) or (3, 4) as well
// once the link stands, so the test wants exactly one move, the one to (5, 6).
TEST_F(SessionFixture, SendsWhileNotConnectedAreDropped) {
    nh()->send_move({1, 2});
    client()->connect_to_server("127.0.0.1", server.port());
    nh()->send_move({3, 4});  // still connecting
    ASSERT_TRUE(pump([this] { return logs.has("[Client] Connected to server."); }));
    nh()->send_move({5, 6});
    ASSERT_TRUE(pump([this] { return got(M::MSG_MOVE); }));
    settle();
    const auto moves = calls_of(M::MSG_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].payload().get_int("tile_x"), 5);
}

// Going back and logging in again must not leave the first connection open. Two connections
// accepted with one still open shows that the old one was closed. The login answer set at the top
// serves both logins.
TEST_F(SessionFixture, SecondLoginReplacesThePeer) {
    server.answer(M::MSG_LOGIN, {{M::MSG_CHARACTER_LIST, Dictionary{{"characters", Array{}}}}});
    submit_login();
    ASSERT_TRUE(pump([this] { return select() != nullptr; }));
    select()->get_back_button()->pressed.emit();
    tree.step(0.0);
    ASSERT_NE(login(), nullptr);
    EXPECT_EQ(select(), nullptr);
    submit_login();
    ASSERT_TRUE(pump([this] { return got(M::MSG_LOGIN, 2); }));
    ASSERT_TRUE(pump([this] { return server.open_connections() == 1; }));
    EXPECT_EQ(server.accepted_connections(), 2u);
    ASSERT_TRUE(pump([this] { return select() != nullptr; }));
}

// These two methods belong to the server's side of the protocol. The frames travel over one
// ordered connection, so once the second has been logged the first has been dealt with too, and
// its line can be checked without another wait.
TEST_F(SessionFixture, ServerEntryPointsCalledOnTheClientOnlyLog) {
    client()->connect_to_server("127.0.0.1", server.port());
    ASSERT_TRUE(pump([this] { return logs.has("[Client] Connected to server."); }));
    server.send_frame(Array{"receive_reliable", 0, Array{M::MSG_LOGIN, Dictionary{}}});
    server.send_frame(Array{"receive_unreliable", 1, Array{M::MSG_LOGIN, Dictionary{}}});
    ASSERT_TRUE(pump([this] {
        return logs.has(LogLevel::ERROR,
                        "[Client] receive_unreliable called on client — this should never happen.");
    }));
    EXPECT_TRUE(
        logs.has(LogLevel::ERROR, "[Client] receive_reliable called on client — this should never happen."));
}

TEST_F(SessionFixture, UnreliableMessagesAreHandledAlike) {
    client()->connect_to_server("127.0.0.1", server.port());
    ASSERT_TRUE(pump([this] { return logs.has("[Client] Connected to server."); }));
    int gained = 0;
    nh()->xp_gain_received.connect([&gained](const String&, int xp) { gained = xp; });
    // The last argument picks the unreliable path. The signal must fire with the total of 50 just
    // as it would for a reliable message.
    server.send(M::MSG_XP_GAIN, Dictionary{{"skill", "melee"}, {"total_xp", 50}}, false);
    ASSERT_TRUE(pump([&] { return gained == 50; }));
}

// Walks the whole retry schedule on the frame clock. Refusing is switched on before the drop, so
// no attempt can succeed by chance.
TEST_F(SessionFixture, DropWithTokenRetriesThreeTimesOneSecondApartThenReturns) {
    enter_world();
    Client* in_world = client();
    server.set_mode(StubServer::Mode::REFUSE);
    server.drop();
    ASSERT_TRUE(pump([this] { return logs.has(LogLevel::WARNING, "[Client] Disconnected from server."); }));
    for (int attempt = 1; attempt <= Constants::RECONNECT_ATTEMPTS; ++attempt) {
        SCOPED_TRACE(attempt);
        // The counter goes up when a retry is scheduled, not when it starts: it already reads 1
        // before the clock has moved at all.
        EXPECT_EQ(nh()->get_reconnect_attempts(), attempt);
        const size_t connecting = logs.count_containing("[Client] Connecting to");
        advance(0.95);
        EXPECT_EQ(logs.count_containing("[Client] Connecting to"), connecting);  // not before 1.0 s
        // Counted before the attempt starts: a refusal can already arrive inside the next steps.
        const size_t failures = logs.count_containing("[Client] Connection failed.");
        // With the 0.95 s above this makes 1.05 s, which brackets the one second delay from both
        // sides: no attempt at 0.95, exactly one more by 1.05.
        advance(0.1);
        EXPECT_EQ(logs.count_containing("[Client] Connecting to"), connecting + 1);
        ASSERT_TRUE(
            pump([&] { return logs.count_containing("[Client] Connection failed.") == failures + 1; }));
    }
    // After the last failure the token is dropped and the timer stopped. With either left in
    // place, the fresh login scene could still be followed by a retry for the old session.
    EXPECT_EQ(nh()->get_session_token(), "");
    EXPECT_TRUE(nh()->get_reconnect_timer()->is_stopped());
    advance(0.7);  // the fade out, the change, the fade back
    ASSERT_NE(client(), in_world);
    EXPECT_FALSE(client()->is_world_entered());
    EXPECT_NE(login(), nullptr);
}

// Here each connection succeeds and it is the token that is refused. If a mere connection reset
// the counter, the client would retry forever. The count has to go on rising until a RECONNECT_OK,
// and the loop checks that it does.
TEST_F(SessionFixture, RefusedTokenCountsAsAnAttemptSoRetriesEnd) {
    enter_world();
    Client* in_world = client();
    server.answer(M::MSG_RECONNECT, {{M::MSG_LOGIN_FAIL, Dictionary{{"reason", "Session expired."}}}});
    server.drop();
    for (int attempt = 1; attempt <= Constants::RECONNECT_ATTEMPTS; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(pump([&] { return nh()->get_reconnect_attempts() == attempt; }));
        advance(1.05);
        // The connection stands and the token goes out; the server refuses it and hangs up.
        ASSERT_TRUE(pump([&] { return got(M::MSG_RECONNECT, static_cast<size_t>(attempt)); }));
        EXPECT_EQ(calls_of(M::MSG_RECONNECT).back().payload().get_string("session_token"), "tok-1");
        // Gives the refusal time to reach the client before the server hangs up, so each round is
        // a refused token followed by a drop and not a drop alone.
        settle(50ms);
        server.drop();
    }
    ASSERT_TRUE(pump([this] { return nh()->get_session_token().empty(); }));
    advance(0.7);
    EXPECT_NE(client(), in_world);
    EXPECT_NE(login(), nullptr);
}

TEST_F(SessionFixture, ReconnectOkTakesTheNewPeerIdAndKeepsTheWorld) {
    enter_world();
    Client* in_world = client();
    // Set before the drop so the retry is given id 9, different from the 2 of the first
    // connection. With the same id the test could not tell a new id from one kept by mistake.
    server.set_assign_id(9);
    server.answer(M::MSG_RECONNECT, {{M::MSG_RECONNECT_OK, Dictionary{}}});
    server.drop();
    ASSERT_TRUE(pump([this] { return nh()->get_reconnect_attempts() == 1; }));
    advance(1.05);
    ASSERT_TRUE(pump([this] { return client()->get_local_peer_id() == 9; }));
    // Read without another pump: the log line and the counter's reset come together with the new
    // id. The client scene is the same object as before, so the world was kept and not rebuilt.
    EXPECT_TRUE(logs.has("[Client] Reconnected as peer 9"));
    EXPECT_EQ(nh()->get_reconnect_attempts(), 0);
    EXPECT_EQ(client(), in_world);
    EXPECT_TRUE(client()->is_world_entered());
    const auto reconnects = calls_of(M::MSG_RECONNECT);
    ASSERT_EQ(reconnects.size(), 1u);
    EXPECT_EQ(reconnects[0].payload(),
              (Dictionary{{"version", "0.9.0"}, {"protocol", 96}, {"session_token", "tok-1"}}));
}

// A broken or hung server in the world: the link fails and the session comes back through the
// reconnection, within 30 s of silence (or of a frame left unfinished while the server answers
// every ping inside it) plus the retry delay, on the frame clock alone.
TEST_F(SessionFixture, BrokenOrHungServerEndsInAReconnectionWithinTheBound) {
    // One way for a server to go wrong. The cases run in turn on one session, so each has to end
    // with the link restored before the next begins.
    struct Case {
        const char* what;
        PackedByteArray wire;
        bool hang;    // the loss needs the clock to move
        bool freeze;  // the server answers nothing, pings included
        // Frame time allowed from the fault to the retry, with the reconnection delay included.
        // With a delay of 1 s, 31.5 leaves 30.5 s for the loss to be noticed. The 1.0 of the first
        // case leaves nothing, so that loss must come without the clock moving.
        double bound_s;
    };
    const Case cases[] = {
        {"frame length with its top bit set", {0x82, 0x7f, 0x80, 0, 0, 0, 0, 0, 0, 0}, false, false, 1.0},
        {"half a frame, then nothing", {0x82, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, true, 31.5},
        {"half a frame, then only pongs", {0x82, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, false, 31.5},
    };
    enter_world();
    Client* in_world = client();
    server.answer(M::MSG_RECONNECT, {{M::MSG_RECONNECT_OK, Dictionary{}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Baselines, because the recorded calls and log lines pile up over all the cases. Each
        // round looks for growth past these numbers.
        const size_t reconnects = calls_of(M::MSG_RECONNECT).size();
        const size_t losses = logs.count_containing("[Client] Disconnected from server.");
        auto now = [this] { return static_cast<double>(tree.get_ticks_msec()) / 1000.0; };
        server.send_wire(c.wire);
        if (c.freeze) server.freeze();
        settle(200ms);  // the bytes arrive before the clock moves
        const double start = now();
        // The loss: a protocol error at once; a hung server only once the clock has moved on.
        auto lost = [&] { return logs.count_containing("[Client] Disconnected from server.") > losses; };
        if (c.hang) {
            // Big steps of frame time, with a short real pause after each so that pings and pongs
            // can cross the socket. The limit of 40 s ends the loop for a link that is never given
            // up, and the pump below then reports the failure.
            while (!lost() && now() - start < 40.0) {
                tree.step(0.5);
                settle(5ms);
            }
            // The server has to be awake again before the retry, or the new connection would get
            // no answer either.
            if (c.freeze) server.thaw();
        }
        ASSERT_TRUE(pump(lost));
        EXPECT_LE(now() - start, c.bound_s - Constants::RECONNECT_DELAY);
        // Then the retry, after its delay.
        advance(Constants::RECONNECT_DELAY + 0.05);
        // The first login logged one such line and each case adds one more: 2 after the first
        // case, 3 after the second, 4 after the third. A larger number would mean a retry that ran
        // twice.
        EXPECT_EQ(logs.count_containing("[Client] Connecting to"), static_cast<size_t>(2 + (&c - cases)));
        ASSERT_TRUE(pump([&] { return got(M::MSG_RECONNECT, reconnects + 1); }));
        // The counter returns to zero with RECONNECT_OK, so this also makes sure the next case
        // starts on a working link.
        ASSERT_TRUE(pump([this] { return nh()->get_reconnect_attempts() == 0; }));
        EXPECT_EQ(client(), in_world);
    }
    // 1002 is the WebSocket code for a protocol error. The broken frame of the first case must be
    // refused openly, with that code, and not by a silent hang-up.
    EXPECT_EQ(server.close_codes().front(), 1002);
    EXPECT_EQ(logs.count_containing("[Client] Disconnected from server."), 3u);
}

// This process's resident memory in KiB from /proc: the size now ("VmRSS:") or the peak since
// the last reset ("VmHWM:"); -1 when unreadable.
long resident_kib(const std::string& key) {
    // Finds the line that starts with the key, skips the padding and reads digits up to the first
    // character that is not one: "VmRSS:   5120 kB" gives 5120. A key without digits, a key that
    // is not there and a file that cannot be opened all give -1.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) continue;
        const std::string_view v = std::string_view(line).substr(key.size());
        const size_t digits = v.find_first_of("0123456789");
        long kib = -1;
        if (digits != std::string_view::npos) std::from_chars(v.data() + digits, v.data() + v.size(), kib);
        return kib;
    }
    return -1;
}

// A server's name of a million characters reaches the character screen and is drawn by the
// software renderer with this process's peak resident memory at most 64 MiB above where it
// stood (the unbounded text texture it once made took gigabytes). Under a sanitizer the
// allocator keeps freed memory, so only the showing is checked there.
TEST_F(SessionFixture, MillionCharacterNameIsShownWithinTheMemoryBound) {
    constexpr long BOUND_KIB = 64 * 1024;
    Offscreen screen({1280, 720});
    ASSERT_TRUE(screen.ok);
    const String name(1000000, 'W');
    server.answer(M::MSG_LOGIN, {{M::MSG_CHARACTER_LIST,
                                  Dictionary{{"characters", Array{Dictionary{{"id", 5}, {"name", name}}}}}}});
    // One frame is drawn before the baseline is taken, so what the renderer sets up for its first
    // frame is not counted against the name.
    screen.frame(tree.get_root());
    const long before = resident_kib("VmRSS:");
    // Writing 5 here asks Linux to reset the peak resident size to the present one. The temporary
    // stream closes at the end of the statement, so the reset is done before the login starts, and
    // VmHWM then covers this test's work and not that of earlier ones.
    const bool peak_reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
    submit_login();
    ASSERT_TRUE(pump([this] { return select() != nullptr; }));
    for (int i = 0; i < 3; ++i) {
        tree.step(0.0);
        screen.frame(tree.get_root());
    }
    // Read before the checks below, so that their own allocations do not count.
    const long peak = resident_kib("VmHWM:");
    const Label* label = select()->get_slot(0)->get_name_label();
    // The label keeps the whole text of a million characters. It is the layout that is cut, ending
    // in an ellipsis and staying within the renderer's widest line, which keeps the cost of
    // drawing bounded.
    EXPECT_EQ(label->get_text().size(), name.size());
    ASSERT_FALSE(label->get_layout().fragments.empty());
    EXPECT_TRUE(label->get_layout().fragments.back().text.ends_with("…"));
    EXPECT_LE(label->get_layout().width, TextRenderer::MAX_LINE_WIDTH);
#if defined(__SANITIZE_ADDRESS__)
    // Leaves the test here, after the checks on what is shown, so those still run under the
    // sanitizer.
    GTEST_SKIP() << "resident memory is not the program's own under AddressSanitizer";
#endif
    // A system where the peak cannot be reset or read fails the test. Passing over it would let a
    // lost measurement look like a kept bound.
    ASSERT_TRUE(peak_reset && before > 0 && peak > 0);
    RecordProperty("peak_growth_kib", static_cast<int>(peak - before));
    EXPECT_LT(peak - before, BOUND_KIB) << "peak " << peak << " KiB, before " << before << " KiB";
}

TEST_F(SessionFixture, LogoutReturnsToAFreshLoginScreen) {
    enter_world();
    Client* in_world = client();
    server.answer(M::MSG_LOGOUT, {{M::MSG_LOGGED_OUT, Dictionary{}}});
    nh()->send_logout();
    ASSERT_TRUE(pump([this] { return nh()->get_session_token().empty(); }));
    ASSERT_TRUE(pump([this] { return server.open_connections() == 0; }));
    // A close the client asked for must not be taken for a lost connection. That warning belongs
    // to the path that schedules retries.
    EXPECT_FALSE(logs.has(LogLevel::WARNING, "[Client] Disconnected from server."));
    ASSERT_TRUE(pump([this] { return !server.close_codes().empty(); }));
    EXPECT_EQ(server.close_codes(), std::vector<int>{1000});  // a logout is a normal close
    advance(0.7);
    ASSERT_NE(client(), in_world);
    EXPECT_NE(login(), nullptr);
    EXPECT_EQ(login()->get_status(), "");
    // Nothing else follows: no reconnection from the old scene, none from the new.
    settle();
    // Longer than the one second retry delay, so a retry left behind by the old scene would have
    // started by now and raised the count of accepted connections above one.
    advance(1.5);
    EXPECT_EQ(server.accepted_connections(), 1u);
}

TEST_F(SessionFixture, LoginOkStraightFromTheLoginScreenFreesItAndEntersOnce) {
    int players = 0;
    // Registered after SetUp has registered the real scenes, so world entry makes its player
    // through this factory and the count shows how often that happened.
    SceneRegistry::register_scene("client/player/LocalPlayer", [&players] {
        ++players;
        return std::make_unique<LocalPlayer>();
    });
    server.answer(M::MSG_LOGIN, {{M::MSG_LOGIN_OK, Dictionary{{"session_token", "t"}}}});
    submit_login();
    ASSERT_TRUE(pump([this] { return client()->is_world_entered(); }));
    tree.step(0.0);
    EXPECT_EQ(login(), nullptr);
    EXPECT_EQ(account_screens_in_ui(), 0u);
    const size_t panels = client()->get_ui()->get_child_count();
    // A second LOGIN_OK in the same scene. Its token is taken over, while the player and the
    // panels of the first entry stay as they are and are not made again.
    server.send(M::MSG_LOGIN_OK, Dictionary{{"session_token", "t2"}});
    ASSERT_TRUE(pump([this] { return nh()->get_session_token() == "t2"; }));
    tree.step(0.0);
    EXPECT_EQ(players, 1);
    EXPECT_EQ(client()->get_ui()->get_child_count(), panels) << "the panels are made once per client scene";
    // One player; debug builds also keep the path overlay in the entities layer.
    size_t entities = 0;
    for (const auto& child : client()->get_entities()->get_children())
        entities += child->get_name() != "PathDebugger";
    EXPECT_EQ(entities, 1u);
    // The factory holds a reference to a local of this test, so it must not stay registered after
    // the test returns. The next SetUp registers the scenes again.
    SceneRegistry::unregister_scene("client/player/LocalPlayer");
}

TEST_F(SessionFixture, FailedConnectionStatusSurvivesTheFadeBack) {
    server.set_mode(StubServer::Mode::REFUSE);
    submit_login();
    // The failure shows on this scene's login screen first. The fade then swaps in a new client,
    // and the second check proves that the text was carried over to a screen that did not exist
    // when it was written.
    Client* first = client();
    ASSERT_TRUE(pump([this] { return login()->get_status() == "Could not connect to server."; }));
    EXPECT_TRUE(login()->is_interactable());
    EXPECT_FALSE(client()->has_pending_login());
    advance(0.7);
    ASSERT_NE(client(), first);
    ASSERT_NE(login(), nullptr);
    EXPECT_EQ(login()->get_status(), "Could not connect to server.");
}

TEST_F(SessionFixture, ServerThatNeverNamesUsFailsAfterTenSecondsOfFrames) {
    // The socket opens but no id comes: the deadline runs on the tree's clock, not the wall's.
    server.set_assign_id(std::nullopt);
    submit_login();
    ASSERT_TRUE(pump([this] { return server.open_connections() == 1; }));
    settle();
    // 9.9 s of frames, and the 0.15 s further down makes 10.05, so the ten second limit is
    // bracketed from both sides. The settles between spend real time alone and must not bring the
    // limit closer.
    advance(9.9);
    settle();
    EXPECT_FALSE(logs.has(LogLevel::WARNING, "[Client] Connection failed."));
    EXPECT_EQ(client()->get_remote_calls()->get_status(), RemoteCalls::Status::CONNECTING);
    advance(0.15);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Connection failed."));
    EXPECT_EQ(login()->get_status(), "Could not connect to server.");
}

TEST_F(SessionFixture, RefusalReasonSurvivesTheFadeBack) {
    server.answer(M::MSG_LOGIN, {{M::MSG_LOGIN_FAIL, Dictionary{{"reason", "Banned."}}}});
    submit_login();
    Client* first = client();
    ASSERT_TRUE(pump([this] { return login()->get_status() == "Banned."; }));
    // The server hangs up after refusing, as a second event that could replace the reason with a
    // general message. There is no session token, so the client goes back to a fresh login screen
    // without retrying, and "Banned." has to be what it shows.
    server.drop();
    ASSERT_TRUE(pump([this] { return logs.has(LogLevel::WARNING, "[Client] Disconnected from server."); }));
    advance(0.7);
    ASSERT_NE(client(), first);
    EXPECT_EQ(login()->get_status(), "Banned.");
}

// ---- music ----

namespace {

// The content root and the audio server are shared by the whole process. SetUp saves the old ones
// and TearDown puts them back, so tests that run later in the same program are not affected.
struct MusicFixture : SessionFixture {
    std::filesystem::path dir;
    std::string old_root;
    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<AudioServer> previous;

    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place and returns a
        // pointer to this same buffer.
        char tmpl[] = "/tmp/clientmusicXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
        for (const char* f : {"audio/music/main_theme.ogg", "audio/music/northfields.ogg"}) {
            std::filesystem::create_directories((dir / f).parent_path());
            // Three letters are enough: the tests look at the path a voice plays from and never at
            // its sound.
            std::ofstream(dir / f) << "ogg";
        }
        old_root = ContentFiles::root();
        ContentFiles::set_root(dir.string());
        auto backend = std::make_unique<FakeAudioBackend>();
        // A plain pointer taken before the backend moves into the audio server, which owns it from
        // then on. It is good until TearDown installs the previous server.
        fake = backend.get();
        previous = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
        tree.get_root()->add_child(std::make_unique<AudioManager>());
        // Runs last, because the login screen starts its music as the client scene comes up. The
        // files, the audio server and the AudioManager all have to be there before that.
        SessionFixture::SetUp();
    }
    void TearDown() override {
        // The manager is freed at the end of the step below, while the fake audio server is still
        // installed. Swapping the servers first would let it shut down against a different one.
        tree.get_root()->get_node_or_null("AudioManager")->queue_free();
        tree.step(0.0);
        AudioServer::install(std::move(previous));
        ContentFiles::set_root(old_root);
        std::filesystem::remove_all(dir);
    }
    // The stem of the first voice found playing, or an empty text when all are silent. During a
    // cross-fade two voices may play at once and the answer depends on their order, so let the
    // fade finish before asking.
    String playing() const {
        for (const auto& [id, v] : fake->voices)
            if (v.playing) return std::filesystem::path(v.path).stem().string();
        return "";
    }
};

}  // namespace

TEST_F(MusicFixture, AccountScreensPlayTheMainThemeAndWorldEntryTheZoneTrack) {
    EXPECT_EQ(playing(), "main_theme");
    enter_world(Dictionary{{"session_token", "t"}, {"zone", "northfields"}});
    advance(3.2);  // the cross-fade
    EXPECT_EQ(playing(), "northfields");
}

// ---- the stand-in server's default scenario ----

TEST_F(SessionFixture, DefaultScenarioEntersTownAndWalksTheMove) {
    StubScenario scenario(server);
    std::vector<Vector2i> tiles;
    std::vector<bool> moving;
    // Records the player's own entry from each tick and skips the others. The tile and the moving
    // flag are pushed together, so the same index in both lists means the same tick.
    nh()->tick_state_received.connect([&](const Dictionary& tick) {
        for (const PlayerTickRecord& p : TickCodec::players(tick.get("p"))) {
            if (p.peer_id != StubScenario::PLAYER_PEER_ID) continue;
            tiles.push_back(p.tile);
            moving.push_back(p.moving);
        }
    });
    auto pump_scenario = [&](const std::function<bool()>& done) {
        return pump([&] {
            scenario.poll();
            return done();
        });
    };
    submit_login();
    ASSERT_TRUE(pump_scenario([this] { return select() != nullptr; }));
    EXPECT_EQ(select()->get_slot(0)->get_name_label()->get_text(), "Wanderer");
    select()->get_slot(0)->get_play_button()->pressed.emit();
    ASSERT_TRUE(pump_scenario([this] { return client()->is_world_entered(); }));
    EXPECT_EQ(client()->get_world_entry().zone, "town");
    const Vector2i start = client()->get_world_entry().tile;
    EXPECT_EQ(start, StubScenario::START_TILE);
    EXPECT_EQ(WorldMap::world_to_zone_id(start), "town");
    EXPECT_EQ(WorldMap::world_to_local(start), Constants::RESPAWN_TILE);

    // Two tiles east and one north takes two steps, the diagonal one first: (1, -1), then (2, -1).
    // The third record is needed to see the player standing still.
    nh()->send_move(start + Vector2i(2, -1));
    ASSERT_TRUE(pump_scenario([&] { return tiles.size() >= 3; }));
    EXPECT_EQ(tiles[0], start + Vector2i(1, -1));
    EXPECT_EQ(tiles[1], start + Vector2i(2, -1));
    // Moving means the tile changed this tick, the arrival too; the next tick stands still.
    EXPECT_EQ(tiles[2], start + Vector2i(2, -1));
    EXPECT_EQ(moving, (std::vector<bool>{true, true, false}));
}

TEST_F(SessionFixture, InCompanyASecondPlayerAppearsWalksAndLeavesAmongPacingEnemies) {
    StubScenario scenario(server, /*company=*/true);
    auto pump_scenario = [&](const std::function<bool()>& done) {
        return pump([&] {
            scenario.poll();
            tree.step(0.0);
            return done();
        });
    };
    submit_login();
    ASSERT_TRUE(pump_scenario([this] { return select() != nullptr; }));
    select()->get_slot(0)->get_play_button()->pressed.emit();
    ASSERT_TRUE(pump_scenario([this] { return client()->is_world_entered(); }));

    const int other = StubScenario::OTHER_PEER_ID;
    ASSERT_TRUE(pump_scenario([&] { return client()->get_remote_player(other) != nullptr; }));
    RemotePlayer* rowan = client()->get_remote_player(other);
    EXPECT_EQ(rowan->get_username(), "Rowan");
    EXPECT_EQ(rowan->get_hp_max(), StubScenario::OTHER_HP);
    const Vector2 first = rowan->get_target_position();
    ASSERT_TRUE(pump_scenario([&] {
        // Looked up again at each check, since the player may leave and be freed between frames.
        // Leaving ends this wait as well, and the ASSERT after it tells walking from leaving. The
        // earlier pointer must not be used past this point.
        RemotePlayer* now = client()->get_remote_player(other);
        return !now || now->get_target_position() != first;
    }));
    ASSERT_NE(client()->get_remote_player(other), nullptr) << "it walks before it leaves";
    EXPECT_EQ(client()->enemy_view_count(), StubScenario::ENEMY_IDS.size());
    EXPECT_NE(client()->get_enemy_view(StubScenario::ENEMY_IDS[1]), nullptr);

    ASSERT_TRUE(pump_scenario([&] { return client()->get_remote_player(other) == nullptr; }));
    // Leaving drops the stored information along with the view. The return below therefore depends
    // on the server sending the player's row again.
    EXPECT_FALSE(client()->has_player_info(other));
    // It comes back on the next cycle, with its row sent again.
    ASSERT_TRUE(pump_scenario([&] { return client()->get_remote_player(other) != nullptr; }));
}

namespace {

// The placeholder world with one more tree in town, its trunk two tiles east of the plaza and its
// crown drawn in the overlay alone, as the game's trees are.
struct TreeWorldFixture : SessionFixture {
    static constexpr Vector2i TRUNK_LOCAL = Constants::RESPAWN_TILE + Vector2i(2, 0);

    void SetUp() override {
        // Saved before anything that can fail, because GoogleTest calls TearDown even after a
        // fatal failure in SetUp, and TearDown sets the root back to this value.
        old_root = ContentFiles::root();
        char tmpl[] = "/tmp/tree_world_XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        ASSERT_TRUE(PlaceholderWorld::write(dir));
        // The files are changed before the root points at them and before the client exists, so
        // the zone is read with the new tree already in it.
        plant_tree();
        ContentFiles::set_root(dir);
        SessionFixture::SetUp();
    }
    void TearDown() override {
        ContentFiles::set_root(old_root);
        std::filesystem::remove_all(dir);
    }

    static Variant read_json(const std::filesystem::path& path) {
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Text that does not parse, such as that of a file that could not be opened, gives a null
        // Variant and no error here.
        return Json::parse(text).value_or(Variant());
    }
    // The crown copies the cells of the town's first tree, three by two above the trunk.
    void plant_tree() {
        const std::filesystem::path zone_path =
            std::filesystem::path(dir) / "client/world/zones/TownZone.tmj";
        const std::filesystem::path resources_path = std::filesystem::path(dir) / "data/resources_town.json";
        Variant zone = read_json(zone_path);
        Variant resources = read_json(resources_path);
        const int width = static_cast<int>(zone.as_dict().get_int("width", 0));
        Array& layers = zone.dict_mut()["layers"].array_mut();
        const Array& model = resources.as_array().get_dict(0).get_array("footprint");
        // One trunk and six crown cells. The loop below starts at 1 to skip the trunk and fills a
        // grid of three by two, so a model of another size would not fit the crown.
        ASSERT_EQ(model.size(), 7u);
        Array footprint{Array{TRUNK_LOCAL.x, TRUNK_LOCAL.y}};
        for (Variant& layer : layers) {
            if (layer.as_dict().get_string("name", "") != "OverlayLayer") continue;
            Array& cells = layer.dict_mut()["data"].array_mut();
            for (size_t i = 1; i < model.size(); ++i) {
                const Vector2i from(static_cast<int>(model[i].as_array().get_int(0)),
                                    static_cast<int>(model[i].as_array().get_int(1)));
                // Turns the index into a place in the crown, row by row from the top left. For i =
                // 1 the offset is (-1, -2), for i = 3 it is (1, -2), for i = 4 it starts the lower
                // row at (-1, -1), and for i = 6 it ends at (1, -1), just above and right of the
                // trunk.
                const Vector2i to =
                    TRUNK_LOCAL + Vector2i(static_cast<int>(i - 1) % 3 - 1, static_cast<int>(i - 1) / 3 - 2);
                // Layer cells are stored row by row, so a cell's index is y times the zone's width
                // plus x. The model's cell is copied, not moved, and the first tree stays whole.
                cells[static_cast<size_t>(to.y * width + to.x)] =
                    cells[static_cast<size_t>(from.y * width + from.x)];
                footprint.push_back(Array{to.x, to.y});
            }
        }
        // The resource entry is what makes the cells one tree: its footprint lists the trunk first
        // and then the crown, in the same order as the model's. Without it the copied tiles would
        // be mere decoration.
        resources.array_mut().push_back(Dictionary{{"x", TRUNK_LOCAL.x},
                                                   {"y", TRUNK_LOCAL.y},
                                                   {"type", "tree"},
                                                   {"kind", "tree"},
                                                   {"footprint", footprint}});
        // Each temporary stream is flushed and closed at the end of its statement, so both files
        // are complete before the client reads them.
        std::ofstream(zone_path) << Json::stringify(zone);
        std::ofstream(resources_path) << Json::stringify(resources);
    }

    // Null until the town's zone root exists. The two helpers below use the zone unchecked, so a
    // test waits for this to be set before it calls them.
    TileMapLayer* overlay() const {
        Node2D* root = client()->get_world()->get_zone_root("town");
        return root ? root->get_node_as<TileMapLayer>("OverlayLayer") : nullptr;
    }
    int crown_cells() const {
        int n = 0;
        // Looks at the same three by two block that plant_tree() filled. A source id below zero
        // means an empty cell, so a whole crown counts 6 and a felled one 0.
        for (int dy = -2; dy < 0; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                n += overlay()->get_cell_source_id(TRUNK_LOCAL + Vector2i(dx, dy)) >= 0;
        return n;
    }
    bool anything_shaking_or_falling() const {
        const Node2D* root = client()->get_world()->get_zone_root("town");
        // The zone's own layers are not effects; a shake or a fall adds a layer of its own.
        for (const auto& child : root->get_children())
            if (child.get() != overlay() && dynamic_cast<const TileMapLayer*>(child.get()) &&
                child->get_name() != "GroundLayer" && child->get_name() != "CombatZoneLayer")
                return true;
        return false;
    }

    std::string dir;
    std::string old_root;
};

}  // namespace

TEST_F(TreeWorldFixture, ClickingATreeWalksThereChopsItAndTheCanopyFallsThenGrowsBack) {
    StubScenario scenario(server);
    StubTreeScenario trees(server);
    // The lambdas refer to locals of this test, while the list belongs to the fixture and outlives
    // them. That holds because the polls run inside pump_scenarios() and nowhere later.
    scenario_polls = {[&] { scenario.poll(); }, [&] { trees.poll(); }};
    ASSERT_NO_FATAL_FAILURE(play_scenario_character());
    ASSERT_TRUE(pump_scenarios([this] { return overlay() != nullptr; }));
    ASSERT_EQ(crown_cells(), 6);
    // The rest of the canopy, taken now so that the felling can be checked against it: removing
    // the crown must not take cells of other trees.
    const int other_cells = static_cast<int>(overlay()->get_used_cells().size()) - 6;

    // A click on the crown chops from the trunk, two tiles off: the player walks there first.
    const Vector2i trunk = WorldMap::local_to_world("town", TRUNK_LOCAL);
    const Vector2i crown = trunk + Vector2i(0, -1);
    // The handler wants the tile and also the point in world pixels. Tiles are 32 pixels wide, and
    // adding 16 gives the centre: tile 10 becomes pixel 336.
    client()->get_click_handler()->left_click(crown, Vector2(crown.x * 32.0 + 16.0, crown.y * 32.0 + 16.0));
    ASSERT_TRUE(pump_scenarios([&] { return got(M::MSG_MOVE); }));
    // Checked as soon as the move has arrived. A chop sent together with the move, from two tiles
    // away, would be caught here.
    EXPECT_TRUE(calls_of(M::MSG_CHOP).empty());
    ASSERT_TRUE(pump_scenarios([&] { return got(M::MSG_CHOP); }));
    EXPECT_EQ(calls_of(M::MSG_MOVE).size(), 1u);
    EXPECT_EQ(client()->get_local_tile(), trunk);
    const Dictionary chop = calls_of(M::MSG_CHOP)[0].payload();
    EXPECT_EQ(Vector2i(static_cast<int>(chop.get_int("tile_x")), static_cast<int>(chop.get_int("tile_y"))),
              trunk);
    const String node_id = StubTreeScenario::node_id_of(trunk);
    EXPECT_EQ(client()->get_chopping_node(), node_id);
    EXPECT_TRUE(anything_shaking_or_falling()) << "the crown shakes while it is chopped";

    // The server fells it: the crown topples and is gone, the rest of the canopy stays.
    ASSERT_TRUE(pump_scenarios([&] { return client()->get_world()->is_depleted(node_id); }));
    EXPECT_EQ(client()->get_chopping_node(), "");
    // Lets the fall play out, as effects run on the frame clock and the waits above do not move
    // it. After that the extra layer must be gone as well as the six cells.
    advance(1.0);
    EXPECT_EQ(crown_cells(), 0);
    EXPECT_FALSE(anything_shaking_or_falling());
    EXPECT_EQ(static_cast<int>(overlay()->get_used_cells().size()), other_cells);

    // And it grows back as it stood.
    ASSERT_TRUE(pump_scenarios([&] { return !client()->get_world()->is_depleted(node_id); }));
    EXPECT_EQ(crown_cells(), 6);
}

TEST_F(SessionFixture, TheProgressWindowsShowWhatTheServerSaysAndTheEchoWindowEquipsThroughIt) {
    StubScenario scenario(server);
    StubSocialScenario social(server);
    StubProgressScenario progress(server);
    auto pump_scenario = [&](const std::function<bool()>& done) {
        return pump([&] {
            scenario.poll();
            social.poll();
            progress.poll();
            return done();
        });
    };
    submit_login();
    ASSERT_TRUE(pump_scenario([this] { return select() != nullptr; }));
    select()->get_slot(0)->get_play_button()->pressed.emit();
    const InterfacePanels& p = client()->get_panels();
    // The panels do not exist until the world is entered, so the pointer is tested before it is
    // used. The reference p is to the client's own set, which fills in while this waits.
    ASSERT_TRUE(
        pump_scenario([&] { return p.echo_panel.get() && p.echo_panel->get_unlocked().size() == 2; }));
    ASSERT_TRUE(pump_scenario([&] {
        return p.skills->get_row("cooking")->get_node_as<Label>("Bottom/XPLabel")->get_text() == "0 / 397";
    }));
    EXPECT_EQ(p.skills->get_row("melee")->get_node_as<Label>("Bottom/XPLabel")->get_text(), "17 / 91");
    EXPECT_EQ(p.will_bar->get_wp_label()->get_text(), "24/30");

    // The echo window asks; what it then shows is the server's answer.
    p.hud->get_button("EchoButton")->pressed.emit();
    ASSERT_TRUE(p.echo_panel->is_open());
    ASSERT_EQ(p.echo_panel->get_equipped()[0], "relentless");
    // Found by the start of its text, so whatever follows the name in the row does not matter
    // here. It stays null when no line matches, and the ASSERT below stops the test before the
    // press.
    ItemRow* grit = nullptr;
    for (Control* line : p.echo_panel->get_lines())
        if (auto* row = dynamic_cast<ItemRow*>(line); row && row->get_label()->get_text().starts_with("Grit"))
            grit = row;
    ASSERT_NE(grit, nullptr);
    grit->get_button()->pressed.emit();
    ASSERT_TRUE(pump_scenario([&] { return p.echo_panel->get_equipped()[0] == "grit"; }));
    const auto equips = calls_of(M::MSG_ECHO_EQUIP);
    ASSERT_EQ(equips.size(), 1u);
    EXPECT_EQ(equips[0].payload().get_int("slot_index", -1), 0) << "one slot open: the first is replaced";

    // On the Will bar and pressed, it is activated from the slot the server equipped it in.
    p.will_bar->set_slot(0, "echo", "grit");
    p.will_bar->press_slot(0);
    ASSERT_TRUE(pump_scenario([&] { return got(M::MSG_ECHO_ACTIVATE); }));
    EXPECT_EQ(calls_of(M::MSG_ECHO_ACTIVATE)[0].payload().get_int("slot_index", -1), 0);
}

TEST_F(SessionFixture, NoPeerAtAllIsAFailedConnection) {
    // The handler is called directly on the next line, so the lock a real press would have set is
    // made by hand. Otherwise the check that the form is unlocked again would prove nothing.
    login()->set_interactable(false);
    client()->_on_login_submitted("127.0.0.1", 0, "alice", "pw", false);  // no port: no peer can be made
    // No pump before this check: with no peer to wait for, the failure is reported inside the call
    // itself and not by a later frame.
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Connection failed."));
    EXPECT_EQ(login()->get_status(), "Could not connect to server.");
    EXPECT_TRUE(login()->is_interactable());
    EXPECT_FALSE(client()->get_remote_calls()->has_peer());
    // The typed password is not kept for a connection that will never stand.
    EXPECT_FALSE(client()->has_pending_login());
}

TEST_F(SessionFixture, EndPointCallsOfAnotherShapeAreDropped) {
    client()->connect_to_server("127.0.0.1", server.port());
    ASSERT_TRUE(pump([this] { return logs.has("[Client] Connected to server."); }));
    int failures = 0;
    nh()->login_failed.connect([&failures](const String&) { ++failures; });
    server.send_frame(Array{"_recv_reliable", 0, Array{M::MSG_LOGIN_FAIL, "not a map"}});
    server.send_frame(Array{"_recv_reliable", 0, Array{M::MSG_LOGIN_FAIL}});
    // The one well-formed call comes last. Frames arrive in order, so once it has raised the count
    // the two malformed ones before it have already been handled, and a total of 1 means both were
    // dropped.
    server.send_frame(Array{"_recv_reliable", 0, Array{M::MSG_LOGIN_FAIL, Dictionary{{"reason", "Shown."}}}});
    ASSERT_TRUE(pump([&] { return failures > 0; }));
    settle(50ms);
    EXPECT_EQ(failures, 1);
}

// The program's end (the window closed, a quit, SIGINT or SIGTERM) takes the tree and the client
// with it: the server is told 1001 going away, not left to find a dead connection.
TEST(ClientQuit, TheServerHearsGoingAwayWhenTheProgramEnds) {
    // Declared outside the inner scope so that it outlives the tree and can still receive the
    // close that the client sends while it is being destroyed.
    StubServer server;
    {
        SceneTree tree;
        Client::register_scenes();
        tree.set_current_scene(std::make_unique<Client>());
        tree.step(0.0);
        auto* client = dynamic_cast<Client*>(tree.get_current_scene());
        ASSERT_NE(client, nullptr);
        client->connect_to_server("127.0.0.1", server.port());
        ASSERT_TRUE(StubServer::pump_until(
            [&] { return client->get_remote_calls()->get_status() == RemoteCalls::Status::CONNECTED; },
            [&] { tree.step(0.0); }));
        tree.quit(0);
    }
    // The tree is gone by now, so there is no frame to run between the checks and the step
    // function is left empty. 1001 is the WebSocket code for an endpoint going away, as opposed to
    // the 1000 of a logout.
    ASSERT_TRUE(StubServer::pump_until([&] { return !server.close_codes().empty(); }, {}));
    EXPECT_EQ(server.close_codes(), std::vector<int>{1001});
}

namespace {

// A vault dial one tile east of the plaza's neighbour, with its station row and its prop.
struct DialFixture : SessionFixture {
    static constexpr Vector2i DIAL_LOCAL = Constants::RESPAWN_TILE + Vector2i(2, 0);

    // Presses reach the menu through the interface, as in the game.
    void SetUp() override {
        // The base comes first here, because the Gui is built on a tree that already holds the
        // client. The viewport size matters for the presses in choose(), which are given as screen
        // positions.
        SessionFixture::SetUp();
        gui = std::make_unique<Gui>(tree);
        gui->set_viewport_size({1280, 720});
    }
    void TearDown() override {
        gui.reset();
        // The station rows and the textures are cached for the whole process. Without clearing
        // them, the injected dial and its test image would still be there for tests that run
        // later.
        StationDB::clear_cache();
        TextureCache::clear();
    }
    // Sets up both halves of a dial: the database row that the menu and the walk go by, and the
    // prop that is drawn. Call it once the world is entered. The entities layer owns the prop, and
    // the returned pointer lasts as long as the prop stays in it.
    Station* place_dial() {
        StationRecord row;
        row.type = "puzzle";
        row.x = DIAL_LOCAL.x;
        row.y = DIAL_LOCAL.y;
        row.id = "town_dial_a";
        row.verb = "Turn";
        StationDB::inject_zone("town", {row});
        // 128 by 32 pixels cut into the four frames set below gives one 32 pixel square for each
        // position of the dial. The tests read the frame number, so the pixels themselves do not
        // matter.
        TextureCache::add("test/dial_strip.png", Image(128, 32));
        auto prop = std::make_unique<Station>("DialA");
        prop->type = "puzzle";
        prop->puzzle_id = "vault_dials";
        prop->piece_id = "a";
        prop->set_texture("test/dial_strip.png");
        prop->set_frames(4);
        return client()->get_entities()->add_child(std::move(prop));
    }
    // A right click on the tile, then a click on the menu's entry with that label.
    void choose(Vector2i tile, const String& label) {
        Camera2D* camera = Camera2D::find_current(tree.get_root());
        ASSERT_NE(camera, nullptr);
        const Vector2 world(tile.x * 32.0 + 16.0, tile.y * 32.0 + 16.0);
        // Goes through the camera, since input arrives in screen positions while tiles lie in the
        // world. The press alone opens the menu, as the check right after it expects.
        tree.push_input(InputEvent::mouse_button(camera->world_to_screen(world), MouseButton::RIGHT, true));
        WorldContextMenu* menu = client()->get_panels().context_menu.get();
        ASSERT_TRUE(menu && menu->is_open());
        PopupMenu* popup = menu->get_popup();
        int index = -1;
        for (int i = 0; i < popup->get_item_count(); ++i)
            if (popup->get_item_text(i) == label) index = i;
        ASSERT_GE(index, 0) << label.c_str();
        // The menu has just opened, and its entries have no settled places until the pending
        // layouts are done. The rectangle read below would otherwise be out of date and the click
        // could miss.
        Gui::flush_layouts();
        const Rect2 r = popup->get_item_rect(index);
        // The entry's rectangle is relative to the popup, so the two positions are added, then
        // half the size for the middle. A popup at (100, 50) with an entry at (0, 20) of size (80,
        // 20) is clicked at (140, 80).
        const Vector2 at = popup->get_global_rect().position + r.position + r.size * 0.5;
        tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
    }

    std::unique_ptr<Gui> gui;
};

}  // namespace

TEST_F(DialFixture, TurningADialFromTheMenuWalksThereAndTheServersAnswerTurnsIt) {
    StubScenario scenario(server);
    StubPuzzleScenario puzzles(server, {{"town_dial_a", "vault_dials", "a"}});
    scenario_polls = {[&] { scenario.poll(); }, [&] { puzzles.poll(); }};
    ASSERT_NO_FATAL_FAILURE(play_scenario_character());
    // Placed after the character has entered the world, as it goes into that client's entities
    // layer.
    Station* dial = place_dial();
    const Vector2i dial_tile = WorldMap::local_to_world("town", DIAL_LOCAL);

    // Two tiles off: the player walks up to the dial first, and it is turned on arrival.
    choose(dial_tile, "Turn");
    ASSERT_TRUE(pump_scenarios([&] { return got(M::MSG_MOVE); }));
    // No turn may go out while the player is still on the way. The server would otherwise be asked
    // to turn a dial that is out of reach.
    EXPECT_TRUE(calls_of(M::MSG_PUZZLE_INTERACT).empty());
    ASSERT_TRUE(pump_scenarios([&] { return got(M::MSG_PUZZLE_INTERACT); }));
    EXPECT_EQ(calls_of(M::MSG_PUZZLE_INTERACT)[0].payload().get_string("station_id", ""), "town_dial_a");
    // The frame changes with the server's answer, so this waits for the round trip. The second
    // turn below takes it from 1 to 2, and the single move in total shows that no further walk was
    // made.
    ASSERT_TRUE(pump_scenarios([&] { return dial->get_sprite()->get_frame() == 1; }));

    // Now in reach, the next turn goes out at once.
    choose(dial_tile, "Turn");
    ASSERT_TRUE(pump_scenarios([&] { return dial->get_sprite()->get_frame() == 2; }));
    EXPECT_EQ(calls_of(M::MSG_MOVE).size(), 1u);
}
