// Echoes, chat, the skull notices and a feedback report end to end: the client scene over a
// real WebSocket against the stand-in server's default and social scenarios on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/client.h"
#include "client/network_handler.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_select.h"
#include "client/ui/chat_panel.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/login_screen.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"
#include "platform/render/screen_source.h"
#include "platform/ui/button.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/rich_text_label.h"
#include "render/render_fixture.h"
#include "services/scene_transition.h"
#include "shared/net_msg.h"
#include "support/log_capture.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_social.h"
#include "support/stub_server.h"

namespace {

using namespace std::chrono_literals;

// A screen of 1600 x 900: green above, a white band below.
struct StubScreen : ScreenSource {
    // The two flat bands give the report test something to recognise after the picture has been
    // shrunk and encoded: rows 0 to 599 are green and rows 600 to 899 are white.
    Image capture_screen() override {
        Image frame(1600, 900, Color(0, 0.8f, 0, 1));
        for (int y = 600; y < 900; ++y)
            for (int x = 0; x < 1600; ++x) frame.set_pixel(x, y, Color(1, 1, 1, 1));
        return frame;
    }
    Vector2i get_screen_size() const override { return {1600, 900}; }
    double get_frames_per_second() const override { return 30.0; }
    std::string get_renderer_name() const override { return "software"; }
};

// The scenarios take the server by reference, so it is declared before them. Members are destroyed
// in reverse order, so the tree with its client goes before the scenarios and the server.
struct SocialSessionTest : ::testing::Test {
    StubServer server;
    StubScenario scenario{server};
    StubSocialScenario social{server};
    SceneTree tree;
    LogCapture logs;
    StubScreen screen;

    void SetUp() override {
        // The install takes a plain pointer to a member, which is why TearDown puts null back
        // before the fixture is destroyed.
        ScreenSource::install(&screen);
        Client::register_scenes();
        tree.get_root()->add_child(std::make_unique<SceneTransition>());
        tree.set_current_scene(std::make_unique<Client>());
        tree.step(0.0);
    }
    void TearDown() override { ScreenSource::install(nullptr); }

    // The cast gives null when the current scene is not a Client, and the helpers below use the
    // result unchecked.
    Client* client() const { return dynamic_cast<Client*>(tree.get_current_scene()); }
    ChatPanel* chat() const { return client()->get_panels().chat.get(); }
    // Frames at zero time, with both scenarios answering, until `done` holds (bounded).
    bool pump(const std::function<bool()>& done) {
        // On every pass both scenarios answer first, then the tree steps, and `done` sees the
        // state after that step. Real time passes in the 1 ms sleeps while the scene is told that
        // none has.
        return StubServer::pump_until(
            [&] {
                scenario.poll();
                social.poll();
                tree.step(0.0);
                return done();
            },
            [] { std::this_thread::sleep_for(1ms); });
    }
    void enter_world() {
        LoginScreen* login = client()->get_login_screen();
        ASSERT_NE(login, nullptr);
        login->get_address_field()->set_text(str_format("127.0.0.1:%d", server.port()));
        login->get_username_field()->set_text("alice");
        login->get_password_field()->set_text("hunter2");
        login->get_login_button()->pressed.emit();
        // The character screen depends on the server's answer to the login, so slot 0 must not be
        // touched before this wait succeeds.
        ASSERT_TRUE(pump([this] { return client()->get_character_select() != nullptr; }));
        client()->get_character_select()->get_slot(0)->get_play_button()->pressed.emit();
        ASSERT_TRUE(pump([this] { return client()->is_world_entered(); }));
    }
    bool game_log_has(const String& text) const {
        return chat()->get_game_log()->get_parsed_text().find(text) != String::npos;
    }
};

}  // namespace

TEST_F(SocialSessionTest, EchoesAreReportedEquippedAndActivatedOverTheWire) {
    enter_world();
    // Unlocked echoes arrive from the server. The slots are read right after this wait, so they
    // must be in place by the time both echoes are.
    ASSERT_TRUE(pump([this] { return client()->get_echoes_unlocked().size() == 2; }));
    EXPECT_EQ(client()->get_echo_slots(), (std::array<String, 2>{"relentless", ""}));

    client()->request_echo_equip(1, "grit");
    ASSERT_TRUE(pump([this] { return client()->get_echo_slots()[1] == "grit"; }));
    std::vector<std::pair<String, int>> activated;
    // Connected before the echo is used, so the answer cannot slip past the listener.
    client()->get_network_handler()->echo_activated_received.connect(
        [&](const String& id, int wp) { activated.emplace_back(id, wp); });
    client()->_on_use_echo_requested("grit");
    ASSERT_TRUE(pump([&] { return !activated.empty(); }));
    EXPECT_EQ(activated[0], std::make_pair(String("grit"), StubSocialScenario::WP_AFTER_ACTIVATION));

    client()->request_echo_equip(0, "moonwalk");
    // Waiting for the refusal gives the next check its meaning: read straight after the request,
    // slot 0 would still hold "relentless" whatever the server decided.
    ASSERT_TRUE(pump([this] { return game_log_has(StubSocialScenario::EQUIP_REFUSED); }));
    EXPECT_EQ(client()->get_echo_slots()[0], "relentless");
}

TEST_F(SocialSessionTest, ChatComesBackAndSkullNoticesShow) {
    enter_world();
    chat()->toggle_visible();
    chat()->get_input()->set_text("anyone for [b]fishing[/b]?");
    chat()->get_send_button()->pressed.emit();
    // The tags must come back as literal text. Had they been taken as markup, the parsed text
    // would read "anyone for fishing?" and the search would never match.
    ASSERT_TRUE(pump([this] {
        return chat()->get_local_log()->get_parsed_text().find("anyone for [b]fishing[/b]?") != String::npos;
    }));
    social.skull();
    ASSERT_TRUE(pump([this] { return game_log_has("You are now skulled!"); }));
    social.clear_skull();
    social.pvp_death(false);
    // The death notice is sent last, and one WebSocket delivers in order, so once it shows, the
    // cleared skull notice needs no wait of its own.
    ASSERT_TRUE(pump([this] { return game_log_has("You kept your 3 most valuable items."); }));
    EXPECT_TRUE(game_log_has("Skull cleared."));
}

TEST_F(SocialSessionTest, ABugTypedIntoTheChatReachesTheServerWithAScreenshot) {
    enter_world();
    chat()->toggle_visible();
    chat()->get_input()->set_text("/bug it froze");
    chat()->get_send_button()->pressed.emit();
    FeedbackPanel* form = client()->get_panels().feedback_panel.get();
    // There is no pump before this check: the command has to open the form within the button's own
    // signal.
    ASSERT_TRUE(form && form->is_open());
    form->get_send_button()->pressed.emit();
    ASSERT_TRUE(pump([this] { return !social.reports().empty(); }));
    ASSERT_TRUE(pump([this] { return game_log_has("Sending your report…"); }));

    const Dictionary report = social.reports()[0];
    EXPECT_EQ(report.get_string("kind"), "bug");
    EXPECT_EQ(report.get_string("text"), "it froze");
    const Dictionary context = report.get_dict("context");
    EXPECT_EQ(context.get_string("screen"), "1600x900");
    EXPECT_EQ(context.get_string("fps"), "30");
    // The report context must not carry the player's session token.
    EXPECT_FALSE(context.has("session_token"));
    ASSERT_TRUE(report.get("shot").is_bytes());
    const PackedByteArray& shot = report.get("shot").as_bytes();
    const Image back =
        Image::decode(std::string_view(reinterpret_cast<const char*>(shot.data()), shot.size()));
    // The 1600 x 900 capture arrives scaled by 0.6, which moves the edge between the bands from
    // row 600 to row 360. Row 100 is therefore well inside the green and row 500 well inside the
    // white.
    ASSERT_EQ(back.get_size(), Vector2i(960, 540));
    EXPECT_TRUE(near_color(back.get_pixel(480, 100), Color(0, 0.8f, 0, 1), 16));
    EXPECT_TRUE(near_color(back.get_pixel(480, 500), Color(1, 1, 1, 1), 16));
    // The "/bug" line has to be consumed by the client, so no call the server recorded may be a
    // chat message.
    for (const StubCall& call : server.calls())
        EXPECT_NE(call.msg_type(), NetMsg::MSG_CHAT) << "no chat went out";
}
