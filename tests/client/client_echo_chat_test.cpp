// The client's echo handlers with the echo and masteries windows, chat both ways and
// the feedback commands, the skull and player-versus-player notices, and the feedback form's
// opening: its screenshot from a scripted screen and its context.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "client/client.h"
#include "client/client_fixture.h"
#include "client/network_handler.h"
#include "client/recorded_sends.h"
#include "client/ui/chat_panel.h"
#include "client/ui/echo_panel.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/settings_panel.h"
#include "client/world/day_night.h"
#include "client/world/zone_renderer.h"
#include "platform/audio/audio_server.h"
#include "platform/core/json.h"
#include "platform/core/scene_registry.h"
#include "platform/render/screen_source.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/option_button.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/text_edit.h"
#include "render/render_fixture.h"
#include "services/audio_manager.h"
#include "support/fake_audio_backend.h"

namespace {

// Scripted screen with a fixed size, rate and renderer name, so the feedback context can be
// compared as exact strings. The rate of 59.6 is deliberately not whole: the context must show it
// rounded, as "60". Captures are counted so a test can tell how often opening the form reads the
// screen.
struct FakeScreen : ScreenSource {
    Image frame;
    Image capture_screen() override {
        ++captures;
        return frame;
    }
    Vector2i get_screen_size() const override { return {1280, 720}; }
    double get_frames_per_second() const override { return 59.6; }
    std::string get_renderer_name() const override { return "software"; }
    int captures = 0;
};

class EchoChatTest : public ClientTest {
protected:
    // ScreenSource keeps a plain pointer to the member, so the destructor has to take it out again
    // before the member goes away.
    EchoChatTest() { ScreenSource::install(&screen); }
    // Runs after a failed ASSERT too, so no test leaks its setup into the next. The screen is
    // uninstalled while the member still exists, and the scenes are registered again because some
    // tests remove entries from the registry, which outlives the fixture.
    ~EchoChatTest() override {
        ScreenSource::install(nullptr);
        Client::register_scenes();
    }
    // Logs in with an empty payload and runs one frame. What the login itself sent and logged is
    // then dropped, so that tests can compare the whole of `sent` and `messages` with what their
    // own steps caused.
    void enter_world() {
        client->_on_login_succeeded({});
        frame();
        sent.clear();
        messages.clear();
    }
    NetworkHandler* nh() const { return client->get_network_handler(); }
    const InterfacePanels& panels() const { return client->get_panels(); }

    FakeScreen screen;
};

using Slots = std::array<String, 2>;
using Ids = std::vector<String>;

// The cases form one sequence, not independent rows: each starts from the state the one before it
// left. Moving or removing a row changes what the later rows must expect.
TEST_F(EchoChatTest, EchoMessagesKeepTheEchoStateAndReachTheirWindows) {
    enter_world();
    EchoPanel* echoes = panels().echo_panel.get();
    MasteryPanel* masteries = panels().masteries.get();
    ASSERT_TRUE(echoes && masteries);
    struct Case {
        const char* what;
        std::function<void()> message;
        Slots slots;
        Ids unlocked;
        std::vector<String> posted;
        Slots window_slots;  // what the echo window shows: a short list leaves its slots as they were
    };
    const Ids three = {"relentless", "grit", "ironclad"};
    const Ids four = {"relentless", "grit", "ironclad", "moonwalk"};
    const Case cases[] = {
        {"state: one equipped entry, a number among the unlocked",
         [&] {
             // A single equipped entry is padded for the client's slots, giving "relentless" and
             // an empty second slot, while the window ignores the short list and stays empty. The
             // 4 among the unlocked ids is skipped rather than turned into text, which leaves
             // "relentless" and "grit".
             nh()->echo_state_received.emit(Dictionary{{"echo_slots_equipped", Array{"relentless"}},
                                                       {"echo_slots_available", 2},
                                                       {"echoes_unlocked", Array{"relentless", 4, "grit"}}});
         },
         {"relentless", ""},
         {"relentless", "grit"},
         {},
         {"", ""}},
        {"a known echo unlocked",
         [&] { nh()->echo_unlocked_received.emit("ironclad"); },
         {"relentless", ""},
         three,
         {"Echo unlocked: Ironclad. Assign it from the Will hotbar."},
         {"", ""}},
        {"the same again: listed once",
         [&] { nh()->echo_unlocked_received.emit("ironclad"); },
         {"relentless", ""},
         three,
         {"Echo unlocked: Ironclad. Assign it from the Will hotbar."},
         {"", ""}},
        {"an unknown echo: no notice, still kept",
         [&] { nh()->echo_unlocked_received.emit("moonwalk"); },
         {"relentless", ""},
         four,
         {},
         {"", ""}},
        {"equipped in slot 1",
         [&] { nh()->echo_equipped_received.emit(1, "grit"); },
         {"relentless", "grit"},
         four,
         {},
         {"", "grit"}},
        {"equipped in slot 5: no slot changes",
         [&] { nh()->echo_equipped_received.emit(5, "ironclad"); },
         {"relentless", "grit"},
         four,
         {},
         {"", "grit"}},
        {"equip refused: the server's reason, as plain text",
         [&] { nh()->echo_equip_failed_received.emit("Not [b]yours[/b]."); },
         {"relentless", "grit"},
         four,
         {"Not [lb]b]yours[lb]/b]."},
         {"", "grit"}},
        {"activation refused",
         [&] { nh()->echo_activation_failed_received.emit("grit", "Not below 40% HP."); },
         {"relentless", "grit"},
         four,
         {"Not below 40% HP."},
         {"", "grit"}},
        {"a second state replaces the slots and the list",
         [&] {
             // This list has both slots, so client and window agree again. The payload has no
             // "echo_slots_available", so the count falls from the 2 of the first case to the
             // default 1 that is checked after the loop.
             nh()->echo_state_received.emit(
                 Dictionary{{"echo_slots_equipped", Array{"", "grit"}}, {"echoes_unlocked", Array{"grit"}}});
         },
         {"", "grit"},
         {"grit"},
         {},
         {"", "grit"}},
    };
    for (const Case& c : cases) {
        // Only the log is cleared for each case. `sent` keeps growing, so the single check after
        // the loop proves that none of these messages made the client answer the server.
        messages.clear();
        c.message();
        EXPECT_EQ(client->get_echo_slots(), c.slots) << c.what;
        EXPECT_EQ(client->get_echoes_unlocked(), c.unlocked) << c.what;
        EXPECT_EQ(messages, c.posted) << c.what;
        // The window's slots are compared with their own column because they can lag behind the
        // client's: after the first case it still lacks "relentless" in slot 0, and the later
        // equip fills only slot 1.
        EXPECT_EQ(echoes->get_equipped(), c.window_slots) << c.what;
        EXPECT_EQ(echoes->get_unlocked(), c.unlocked) << c.what;
        EXPECT_EQ(masteries->get_echoes_unlocked(), c.unlocked) << c.what;
    }
    EXPECT_EQ(client->get_echo_slots_available(), 1);
    EXPECT_TRUE(sent.empty());
    client->request_echo_equip(1, "grit");
    // The expected traffic is recorded by making the same call on a handler, so the test doesn't
    // repeat the wire format and follows it if it changes.
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_echo_equip(1, "grit"); }));
}

// The client's copy defaults what the payload leaves out; the echo window keeps its own.
TEST_F(EchoChatTest, AStateWithoutAnUnlockedListEmptiesOnlyTheClientsCopy) {
    enter_world();
    EchoPanel* echoes = panels().echo_panel.get();
    ASSERT_NE(echoes, nullptr);
    // Fills both slots, the list and the count on both sides first, so that the second state has
    // something to replace or to leave alone.
    nh()->echo_state_received.emit(Dictionary{{"echo_slots_equipped", Array{"grit", "relentless"}},
                                              {"echo_slots_available", 2},
                                              {"echoes_unlocked", Array{"grit", "relentless"}}});
    // One slot entry and nothing else. The client pads the slots to "ironclad" and empty, and its
    // list empties. The window keeps both old slots and its old list, yet takes the default count
    // of 1, so the count is the one value on which the two still agree.
    nh()->echo_state_received.emit(Dictionary{{"echo_slots_equipped", Array{"ironclad"}}});
    EXPECT_EQ(client->get_echo_slots(), (Slots{"ironclad", ""}));
    EXPECT_TRUE(client->get_echoes_unlocked().empty());
    EXPECT_EQ(client->get_echo_slots_available(), 1);
    EXPECT_EQ(echoes->get_equipped(), (Slots{"grit", "relentless"}));
    EXPECT_EQ(echoes->get_unlocked(), (Ids{"grit", "relentless"}));
    EXPECT_EQ(echoes->get_slots_available(), 1);
}

TEST_F(EchoChatTest, TheLoginsUnlockedEchoesReachTheMasteriesWindowBeforeAnyEchoMessage) {
    // No frame is run and no echo message is sent before the checks, so the list has to be handed
    // to the window during the login call itself. The number 3 is dropped, as it is from a state
    // message.
    client->_on_login_succeeded(Dictionary{{"echoes_unlocked", Array{"grit", 3, "relentless"}}});
    const Ids unlocked{"grit", "relentless"};
    EXPECT_EQ(client->get_echoes_unlocked(), unlocked);
    ASSERT_NE(panels().masteries.get(), nullptr);
    EXPECT_EQ(panels().masteries->get_echoes_unlocked(), unlocked);

    // A login payload without the list keeps the empty start.
    Client* other = add(std::make_unique<Client>());
    // The key is present but holds a string instead of an array. That counts as no list and must
    // not become a list with "grit" in it. A second client is used because the first already has
    // unlocked echoes.
    other->_on_login_succeeded(Dictionary{{"echoes_unlocked", "grit"}});
    EXPECT_TRUE(other->get_echoes_unlocked().empty());
}

TEST_F(EchoChatTest, WithoutTheirWindowsEchoMessagesOnlyKeepTheState) {
    // The scenes must be gone before the login, since that is when the panels are made. The
    // fixture's destructor registers them again.
    SceneRegistry::unregister_scene(EchoPanel::SCENE);
    SceneRegistry::unregister_scene(MasteryPanel::SCENE);
    enter_world();
    ASSERT_EQ(panels().echo_panel.get(), nullptr);
    // Without an unlocked list in this state, the client's list starts empty and gets "grit" only
    // from the next message. The equip into slot 0 then replaces "grit" there and leaves
    // "relentless" in slot 1.
    nh()->echo_state_received.emit(Dictionary{{"echo_slots_equipped", Array{"grit", "relentless"}}});
    nh()->echo_unlocked_received.emit("grit");
    nh()->echo_equipped_received.emit(0, "ironclad");
    EXPECT_EQ(client->get_echo_slots(), (Slots{"ironclad", "relentless"}));
    EXPECT_EQ(client->get_echoes_unlocked(), Ids{"grit"});
}

TEST_F(EchoChatTest, AFeedbackCommandOpensTheFormAndEverythingElseIsChat) {
    enter_world();
    FeedbackPanel* form = panels().feedback_panel.get();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* line;
        const char* form_text;  // nullptr: sent as chat
    };
    // The command counts only as the first word of the line, in any letter case and after any
    // leading spaces. It must end at whitespace, a tab included, or at the end of the line, so
    // "/bugs" and "/ideas" stay chat. The text after it loses its outer spaces but keeps the inner
    // ones, as in "The bridge   is gone.".
    const Case cases[] = {
        {"/bug it froze", "it froze"},
        {"   /BUG    The bridge   is gone.  ", "The bridge   is gone."},
        {"/Feedback more fish", "more fish"},
        {"/idea\tboats", "boats"},
        {"/bug", ""},
        {"/bugs are everywhere", nullptr},
        {"hello /bug", nullptr},
        {"bug it froze", nullptr},
        {"/ideas", nullptr},
    };
    for (const Case& c : cases) {
        sent.clear();
        // Closed before each line, or a form left open by an earlier command would make a later
        // chat line look like a command.
        form->close();
        panels().chat->chat_sent.emit(c.line, "global", "");
        if (c.form_text) {
            EXPECT_TRUE(sent.empty()) << c.line;
            EXPECT_TRUE(form->is_open()) << c.line;
            EXPECT_EQ(form->get_text_edit()->get_text(), c.form_text) << c.line;
        } else {
            EXPECT_FALSE(form->is_open()) << c.line;
            // A chat line goes out exactly as typed, with its channel.
            EXPECT_EQ(sent, written_by([&](NetworkHandler& n) { n.send_chat(c.line, "global", ""); }))
                << c.line;
        }
    }
}

// Goes through the real input and send button, where the test above emits the panel's signal
// itself.
TEST_F(EchoChatTest, TypedIntoTheChatAFeedbackCommandNeverReachesTheServer) {
    enter_world();
    ChatPanel* chat = panels().chat.get();
    chat->toggle_visible();
    type_into(chat->get_input(), "/idea  a ferry to the north");
    click(chat->get_send_button());
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(panels().feedback_panel->is_open());
    EXPECT_EQ(panels().feedback_panel->get_text_edit()->get_text(), "a ferry to the north");
    // The command word only opens the form; "/idea" doesn't preselect a matching kind.
    EXPECT_EQ(panels().feedback_panel->get_kind_option()->get_selected(), 0) << "always opens on \"bug\"";
}

TEST_F(EchoChatTest, ChatFromTheServerReachesTheLogAsPlainText) {
    // Sent before any login. It must be tolerated without a panel, and it is dropped rather than
    // kept for later, which the "too early" check below confirms.
    nh()->chat_message_received.emit(Dictionary{{"message", "too early"}});  // no panel yet: nothing
    enter_world();
    ChatPanel* chat = panels().chat.get();
    nh()->chat_message_received.emit(
        Dictionary{{"channel", "global"}, {"username", "Rowan"}, {"message", "[b]hi[/b]"}});
    // A message without a channel lands in the local log.
    nh()->chat_message_received.emit(Dictionary{{"message", "no channel"}});
    // The game channel is the client's own; a server line there is still only text.
    nh()->chat_message_received.emit(Dictionary{{"channel", "game"}, {"message", "[color=#ff0000]x"}});
    // The parsed text has its markup removed, so finding the literal tags in it shows that they
    // were escaped and not applied as formatting.
    EXPECT_NE(chat->get_global_log()->get_parsed_text().find("[b]hi[/b]"), String::npos);
    EXPECT_NE(chat->get_local_log()->get_parsed_text().find("no channel"), String::npos);
    EXPECT_EQ(chat->get_local_log()->get_parsed_text().find("too early"), String::npos);
    EXPECT_NE(chat->get_game_log()->get_parsed_text().find("[color=#ff0000]x"), String::npos);
}

TEST_F(EchoChatTest, SkullAndPvpNotices) {
    auto backend = std::make_unique<FakeAudioBackend>();
    // The server takes ownership of the backend, so this plain pointer is valid only until the
    // previous server is put back at the end of the test.
    FakeAudioBackend* fake = backend.get();
    std::unique_ptr<AudioServer> previous =
        AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
    AudioManager* audio = add(std::make_unique<AudioManager>());
    write_png("audio/sfx/death.ogg", Image(1, 1));  // any bytes: the fake backend reads none
    enter_world();
    HUD* hud = panels().hud.get();
    nh()->skulled_received.emit();
    EXPECT_EQ(messages, std::vector<String>{"You are now skulled! You will drop all items on death."})
        << "the toast is copied into the log";
    nh()->skull_cleared_received.emit();
    EXPECT_EQ(messages.back(), "Skull cleared.");
    nh()->pvp_death_received.emit(Dictionary{{"skulled", true}});
    EXPECT_EQ(messages.back(), "You were killed in PvP and lost all your items.");
    // A payload without "skulled" counts as not skulled, which selects the message about the kept
    // items.
    nh()->pvp_death_received.emit(Dictionary{});
    EXPECT_EQ(messages.back(), "You were killed in PvP. You kept your 3 most valuable items.");
    EXPECT_TRUE(hud->is_inside_tree());
    size_t deaths = 0;
    // Matches the end part of the path, as the loads may be recorded with a directory in front.
    for (const std::string& path : fake->loads)
        deaths += path.find("audio/sfx/death.ogg") != std::string::npos;
    EXPECT_EQ(deaths, 1u) << "loaded once, then cached";
    EXPECT_EQ(fake->voices.size(), 2u) << "played for each death";
    // Deletion is deferred, so a frame is run to remove the manager while the fake server is still
    // installed. Only then is the previous server restored, which destroys the fake one.
    audio->queue_free();
    frame();
    AudioServer::install(std::move(previous));
}

TEST_F(EchoChatTest, TheFormOpensWithTheScreenAndAContextOfTheMachineOnly) {
    // The token and the name are given here so that the search at the end has real values to look
    // for in the context.
    client->_on_login_succeeded(Dictionary{{"session_token", "secret-token"}, {"username", "alice"}});
    frame();
    auto* day_night = dynamic_cast<DayNight*>(client->get_world()->get_node_or_null("DayNight"));
    ASSERT_NE(day_night, nullptr);
    // Holds the clock still; otherwise the time could move on between opening the form and the
    // second reading of the context.
    day_night->hold_time(0.25);
    screen.frame = Image(1920, 1080, Color(0, 1, 0, 1));

    client->open_feedback("The well is dry");
    FeedbackPanel* form = panels().feedback_panel.get();
    ASSERT_TRUE(form->is_open());
    EXPECT_EQ(screen.captures, 1);
    const PackedByteArray& shot = form->get_screenshot();
    const Image back =
        Image::decode(std::string_view(reinterpret_cast<const char*>(shot.data()), shot.size()));
    // The 1920x1080 frame is attached at half its width and height, with its proportions kept.
    EXPECT_EQ(back.get_size(), Vector2i(960, 540));
    // The tolerance leaves room for small colour shifts from scaling and encoding.
    EXPECT_TRUE(near_color(back.get_pixel(480, 270), Color(0, 1, 0, 1), 12));
    EXPECT_TRUE(form->get_shot_check()->is_pressed());
    EXPECT_FALSE(form->get_shot_check()->is_disabled());

    // Every value is text. "screen" comes from the reported screen size, not from the captured
    // frame, which is why it differs from 1920x1080.
    const Dictionary expected{{"version", "0.9.0"}, {"platform", "linux"},   {"screen", "1280x720"},
                              {"fps", "60"},        {"time of day", "0.25"}, {"renderer", "software"}};
    EXPECT_EQ(form->get_context(), expected);
    EXPECT_EQ(client->feedback_context(), expected);
    // Searches the whole context as JSON, so a leak would show up in any key or value.
    for (const char* secret : {"secret-token", "alice", "127.0.0.1"})
        EXPECT_EQ(Json::stringify(Variant(form->get_context())).find(secret), String::npos) << secret;
}

TEST_F(EchoChatTest, WithoutADayNightNodeOrAScreenTheContextSaysSo) {
    SceneRegistry::unregister_scene(DayNight::SCENE);
    enter_world();
    // With no node to ask, the time is -1, printed with two decimals like a real one.
    EXPECT_EQ(client->feedback_context().get_string("time of day"), "-1.00");
    // Without a source the form must still open: there is no screenshot, its check box is off and
    // can't be ticked, and size and renderer fall back to fixed texts.
    ScreenSource::install(nullptr);
    client->open_feedback("");
    FeedbackPanel* form = panels().feedback_panel.get();
    ASSERT_TRUE(form->is_open());
    EXPECT_TRUE(form->get_screenshot().empty());
    EXPECT_TRUE(form->get_shot_check()->is_disabled());
    EXPECT_FALSE(form->get_shot_check()->is_pressed());
    EXPECT_EQ(form->get_context().get_string("screen"), "0x0");
    EXPECT_EQ(form->get_context().get_string("renderer"), "headless");
}

TEST_F(EchoChatTest, TheSettingsFeedbackButtonSwapsTheSettingsForAnEmptyForm) {
    enter_world();
    SettingsPanel* settings = panels().settings_panel.get();
    FeedbackPanel* form = panels().feedback_panel.get();
    click(panels().hud->get_button("SettingsButton"));
    ASSERT_TRUE(settings->is_visible());
    screen.frame = Image(320, 200, Color(1, 1, 1, 1));
    click(settings->get_feedback_button());
    EXPECT_FALSE(settings->is_visible());
    ASSERT_TRUE(form->is_open());
    EXPECT_EQ(form->get_text_edit()->get_text(), "");
    EXPECT_FALSE(form->get_screenshot().empty());

    // Filled in and sent through its own controls: the report leaves and the log says so.
    tree.push_input(InputEvent::text_event("The lamp flickers"));
    click(form->get_send_button());
    // Exactly one message: opening the settings and swapping them for the form sends nothing.
    ASSERT_EQ(sent.size(), 1u);
    const Dictionary& report = sent[0].payload;
    EXPECT_EQ(report.get_string("kind"), "bug");
    EXPECT_EQ(report.get_string("text"), "The lamp flickers");
    EXPECT_EQ(report.get("context"), Variant(client->feedback_context()));
    EXPECT_TRUE(report.get("shot").is_bytes());
    EXPECT_EQ(messages, std::vector<String>{"Sending your report…"});
}

}  // namespace
