// The client's story handlers over a recording transport: Will and XP messages, level-ups,
// quest states and the first quest's flow with the clock stepped, dialogue pages, wisps,
// companions and dropped items, the world windows closing, and a logout inside the morning hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "client/client.h"
#include "client/cutscenes/cutscene_db_test_scope.h"
#include "client/entities/ground_item.h"
#include "client/entities/tutorial_wisp.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/ui/cutscene_player.h"
#include "client/ui/dialogue_box.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/panel_fixture.h"
#include "client/ui/quest_journal.h"
#include "client/ui/quest_tracker.h"
#include "client/ui/skill_panel.h"
#include "client/ui/trade_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_picker.h"
#include "client/ui/will_tutorial.h"
#include "client/ui/xp_drops.h"
#include "client/vfx/wisp_orb.h"
#include "client/world/props/zone_prop.h"
#include "platform/core/input_event.h"
#include "platform/core/scene_registry.h"
#include "platform/render/camera_2d.h"
#include "platform/render/label_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "services/haptics.h"
#include "services/settings_manager.h"
#include "services/vibration_device.h"
#include "shared/farming_db.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

namespace {

using M = NetMsg;

// The registry key of the avatar's scene. enter_world() and the destructor both unregister by it,
// so it has to match the name under which Client::register_scenes() adds that scene.
constexpr const char* LOCAL_PLAYER_SCENE = "client/player/LocalPlayer";

// One outgoing message as the recording sender got it, kept in order of sending, so tests can
// check both what went out and what went out first.
struct Sent {
    int32_t type;
    Dictionary payload;
};

// Builds a payload inline from key and value pairs. Entries are assigned one by one, so a repeated
// key keeps its last value, and nested dict() calls make nested payloads.
Dictionary dict(std::initializer_list<std::pair<const char*, Variant>> entries) {
    Dictionary d;
    for (const auto& [k, v] : entries) d[k] = v;
    return d;
}

// Counts pulses through an int that the test owns. Haptics takes the motor over as a unique_ptr,
// so the test could not read a counter kept inside it. The int must stay alive while Haptics can
// still vibrate.
class FakeMotor : public VibrationDevice {
public:
    explicit FakeMotor(int* count) : _count(count) {}
    void vibrate(int, double) override { ++*_count; }

private:
    int* _count;
};

// Runs a real Client whose outgoing messages and posted lines are recorded instead of delivered.
// Tests call the client's handlers directly, as if the server's message had just been decoded,
// then compare sent, messages and the panels.
class StoryTest : public PanelTest {
protected:
    // Scenes are registered before the client exists, since world entry builds the avatar and
    // panels from the registry. The settings node also goes in first, ahead of the client that
    // reads and changes it.
    StoryTest() {
        Client::register_scenes();
        settings = add_settings();
        client = add(std::make_unique<Client>());
        // The sender returns true to report each message as accepted. It captures the fixture, so
        // a test that replaces the client must install a sender on the new one as well.
        client->get_network_handler()->set_sender([this](int32_t type, const Dictionary& payload) {
            sent.push_back({type, payload});
            return true;
        });
        client->game_message_posted.connect([this](const String& m) { messages.push_back(m); });
    }
    // The registry is static and outlives the fixture, so the avatar's scene is taken out here and
    // does not carry over into other tests of the same process.
    ~StoryTest() override { SceneRegistry::unregister_scene(LOCAL_PLAYER_SCENE); }

    // The guardian follows the local avatar; without its scene there is none.
    void enter_world(bool with_player = true) {
        // This has to come before the login: once the world has been entered the avatar already
        // exists, and removing its scene would change nothing.
        if (!with_player) SceneRegistry::unregister_scene(LOCAL_PLAYER_SCENE);
        client->_on_login_succeeded({});
        frame();
        // Whatever entry itself sends is dropped, so tests can count from zero. The posted
        // messages are not cleared, so an exact comparison of messages also proves that entry
        // posted none.
        sent.clear();
    }
    // Advances the clock in steps of at most 0.05 s, so timers and tweens see ordinary frames
    // instead of one jump: 0.12 runs as 0.05, 0.05 and 0.02. The 1e-9 limit stops rounding
    // residue, such as the few 1e-17 left of 0.2 after four steps, from adding another frame.
    void run_for(double seconds) {
        for (; seconds > 1e-9; seconds -= 0.05) frame(std::min(0.05, seconds));
    }
    // Drops the payloads so that one comparison covers the number, order and types of the
    // messages.
    std::vector<int32_t> sent_types() const {
        std::vector<int32_t> out;
        for (const Sent& s : sent) out.push_back(s.type);
        return out;
    }
    const InterfacePanels& panels() const { return client->get_panels(); }
    // Feeds a state change with no objective counts straight into the handler. The default id is
    // the first quest, the one that drives the story state, the guardian and the cutscene.
    void quest(const String& state, const String& id = "the_awakening") {
        client->_on_quest_update(id, state, {});
    }

    SettingsManager* settings = nullptr;
    Client* client = nullptr;
    std::vector<Sent> sent;
    std::vector<String> messages;
};

// The same server message has two outcomes, decided by whether a spell is active when it arrives.
// The first call clears the spell and says so; the second finds none and gives the plain refusal.
TEST_F(StoryTest, OutOfWillDropsTheSpellOnceThenOnlySaysSo) {
    enter_world();
    client->_on_use_spell_requested("spark");
    client->_on_insufficient_wp();
    EXPECT_EQ(client->get_active_spell(), "");
    client->_on_insufficient_wp();
    // Comparing the whole list also shows that choosing the spell posted nothing.
    EXPECT_EQ(messages, (std::vector<String>{"Out of Will Points. Switched to melee.",
                                             "You don't have enough Will Points."}));
}

TEST_F(StoryTest, TheWillButtonNeedsBothTheWillBarAndThePicker) {
    // The bar's scene is removed before entry, when the panels are built, so the client ends up
    // with a picker but no bar. That is the half-built state the button handler has to refuse.
    SceneRegistry::unregister_scene(WillHotbarPanel::SCENE);
    enter_world();
    ASSERT_NE(panels().will_picker.get(), nullptr);
    client->_on_will_button_pressed();
    EXPECT_FALSE(panels().will_picker->is_visible());
    EXPECT_TRUE(
        logs.has(LogLevel::WARNING, "[Client] Will button pressed before the Will hotbar/picker exist"));
    // Registers the scenes again, because the bar's absence would otherwise last beyond this test
    // in the static registry.
    Client::register_scenes();
}

TEST_F(StoryTest, ACastNeedsAnActiveSpellAndTheAltarFlashesTheGuardian) {
    enter_world();
    // Target 7 is requested twice, before and after a spell is chosen, so the active spell is the
    // only difference between sending nothing and sending a cast.
    client->request_cast_spell(7);
    EXPECT_TRUE(sent.empty()) << "melee casts nothing";
    client->_on_use_spell_requested("spark");
    client->request_cast_spell(7);
    // A count of exactly one also shows that choosing a spell is local and sends no message of its
    // own.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, M::MSG_CAST_SPELL);
    // The altar has no message type of its own: it goes out as a talk request whose npc_id is
    // will_altar.
    client->request_altar();
    EXPECT_EQ(sent.back().type, M::MSG_TALK_NPC);
    EXPECT_EQ(sent.back().payload.get_string("npc_id", ""), "will_altar");
}

TEST_F(StoryTest, XpDropsShowOnlyGainsOverAKnownTotal) {
    enter_world();
    XpDrops* drops = panels().xp_drops.get();
    ASSERT_NE(drops, nullptr);
    struct Case {
        const char* skill;
        int total;
        // Drops counted since the test began, not per row, so an unchanged 1 means that the row
        // added none. No frame runs between rows, so an earlier drop has no time to expire.
        int drops_after;
    };
    // "will" unseen: stored, no drop. Then +50, then a lower total (no loss shown), then equal.
    const Case cases[] = {{"will", 100, 0}, {"will", 150, 1}, {"will", 120, 1}, {"will", 120, 1}};
    for (const Case& c : cases) {
        client->_on_xp_gain(c.skill, c.total);
        EXPECT_EQ(drops->get_recent_count(), c.drops_after) << c.skill << " " << c.total;
        // The total is stored even when it falls. After 150 then 120 the client holds 120, so a
        // later gain is measured from 120.
        EXPECT_EQ(client->get_skill_xp().get(c.skill), c.total);
    }
}

TEST_F(StoryTest, ALevelUpToastsTheSkillsWordsAndItsLogCopyIsEscaped) {
    enter_world();
    client->_on_level_up("fire_making", 12);
    // The skill id becomes words: the underscore turns into a space and each word gets a capital.
    EXPECT_EQ(panels().hud->get_toast()->get_text(), "Fire Making reached level 12!");
    // A skill name that looks like a colour tag. The log line must not contain the opening tag as
    // written, or the name could restyle the text after it.
    client->_on_level_up("[color=red]x", 3);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().find("[color"), String::npos) << messages.back();
    // The Will skill's level is also kept on the client itself, apart from the toast and the log
    // line.
    client->_on_level_up("will", 20);
    EXPECT_EQ(client->get_will_level(), 20);
}

TEST_F(StoryTest, WillPointsReachTheBarAndDashAndAnEmptyWillMakesTheGuardianFlicker) {
    enter_world();
    // Spawned directly, so the test needs no quest states to bring the guardian in.
    client->_spawn_guardian();
    auto* guardian = dynamic_cast<GuardianVisual*>(client->get_guardian());
    ASSERT_NE(guardian, nullptr);
    Button* dash = panels().hud->get_dash_button();
    struct Case {
        int wp;
        bool dash_enabled;
        bool flickers;
    };
    // The rows sit on both sides of two limits. Exactly the dash cost enables the button and one
    // point less disables it, while the flicker starts only at 0 and below. Row two expects no
    // flicker, which holds only while the dash costs at least 2.
    const Case cases[] = {{Constants::DASH_WP_COST, true, false},
                          {Constants::DASH_WP_COST - 1, false, false},
                          {0, false, true},
                          {-3, false, true}};
    for (const Case& c : cases) {
        // Back to white before each row. Otherwise the empty colour left by the 0 row would make
        // the -3 row pass without a new flicker.
        guardian->get_orb()->set_color(Color(1, 1, 1));
        // Emitted on the network handler instead of calling a client method, so the client's
        // signal connection is under test too.
        client->get_network_handler()->will_update_received.emit(c.wp, 30);
        EXPECT_EQ(panels().will_bar->get_wp_label()->get_text(), str_format("%d/30", c.wp));
        EXPECT_EQ(!dash->is_disabled(), c.dash_enabled) << c.wp;
        EXPECT_EQ(guardian->get_orb()->color == GuardianVisual::EMPTY_WILL_COLOR, c.flickers) << c.wp;
    }
}

TEST_F(StoryTest, XpAndLevelUpsReachTheSkillsAndMasteriesWindows) {
    enter_world();
    SkillPanel* skills = panels().skills.get();
    MasteryPanel* masteries = panels().masteries.get();
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(masteries, nullptr);
    // The XP name and the row name differ: provisioning totals belong to the row keyed cooking.
    // Without that mapping the update would find no row to change.
    client->_on_xp_gain("provisioning", 345);
    EXPECT_EQ(skills->get_row("cooking")->get_node_as<Label>("Top/LevelLabel")->get_text(), "2");
    client->_on_xp_gain("melee", 100);
    // The label shows progress inside the current level, not the total: 100 XP is 17 past a level
    // that began at 83, and the next one begins 91 after that start, at 174.
    EXPECT_EQ(skills->get_row("melee")->get_node_as<Label>("Bottom/XPLabel")->get_text(), "17 / 91");

    client->_on_level_up("swordplay", 12);
    EXPECT_EQ(masteries->get_level("swordplay"), 12);
    // Level-ups of skills and masteries arrive through one handler. One for a skill must leave the
    // masteries alone, and asking the panel for a name it does not list gives level 1.
    client->_on_level_up("melee", 30);
    EXPECT_EQ(masteries->get_level("melee"), 1) << "a skill is no mastery";
}

TEST_F(StoryTest, TheMKeyTogglesTheMasteriesWindowWithoutClosingTheMenus) {
    enter_world();
    MasteryPanel* masteries = panels().masteries.get();
    // The journal is opened first, so that a key press which closed the menus would show up in the
    // check below.
    panels().quest_journal->toggle();
    tree.push_input(InputEvent::key_event(Key::M, true));
    frame();
    EXPECT_TRUE(masteries->is_visible());
    EXPECT_TRUE(panels().quest_journal->is_visible()) << "the masteries window is not one of the menus";
    // A held key sends repeats. If they counted as presses, the window would flip open and shut
    // for as long as M was down.
    tree.push_input(InputEvent::key_event(Key::M, true, /*repeat=*/true));
    frame();
    EXPECT_TRUE(masteries->is_visible()) << "a repeat is not a press";
    // A second real press closes the window. No release is pushed in between, so the toggle
    // depends on the press event alone.
    tree.push_input(InputEvent::key_event(Key::M, true));
    frame();
    EXPECT_FALSE(masteries->is_visible());
}

// Three events trace the whole rule: the press opens the journal, the repeat leaves it open and
// the next press closes it.
TEST_F(StoryTest, TheJKeyTogglesTheJournalAsItsButtonDoes) {
    enter_world();
    tree.push_input(InputEvent::key_event(Key::J, true));
    frame();
    EXPECT_TRUE(panels().quest_journal->is_visible());
    tree.push_input(InputEvent::key_event(Key::J, true, /*repeat=*/true));
    frame();
    EXPECT_TRUE(panels().quest_journal->is_visible()) << "a repeat is not a press";
    tree.push_input(InputEvent::key_event(Key::J, true));
    frame();
    EXPECT_FALSE(panels().quest_journal->is_visible());
}

TEST_F(StoryTest, QuestStatesReachTheJournalTrackerAndProps) {
    enter_world();
    // A prop bound to the first quest and shown from BONFIRE on. DUSK comes earlier in the quest,
    // so the first update has to hide it and the second has to show it.
    auto prop = std::make_unique<ZoneProp>();
    prop->quest = "the_awakening";
    prop->shown_from = "BONFIRE";
    // The entities node takes ownership. The raw pointer stays usable because nothing in this test
    // removes the prop.
    ZoneProp* p = client->get_entities()->add_child(std::move(prop));
    p->add_to_group("quest_prop");
    quest("DUSK");
    EXPECT_FALSE(p->is_visible());
    client->_on_quest_update("the_awakening", "BONFIRE", dict({{"logs", 5}}));
    EXPECT_TRUE(p->is_visible());
    EXPECT_EQ(client->get_story_quest_state(), "BONFIRE");
    EXPECT_EQ(panels().quest_journal->get_state("the_awakening"), "BONFIRE");
    EXPECT_EQ(panels().quest_tracker->get_tracked_quest(), "the_awakening");
    // Another quest's state is recorded with the rest but must not replace the story state, or a
    // side quest could set off the first quest's scenes.
    client->_on_quest_update("other_quest", "STARTED", {});
    EXPECT_EQ(client->get_story_quest_state(), "BONFIRE") << "only the first quest is the story's";
    EXPECT_EQ(client->get_quest_states().get_string("other_quest", ""), "STARTED");
}

TEST_F(StoryTest, OnlyAKnownStateChangingToAnotherVibrates) {
    int buzzes = 0;
    // Haptics is put in the tree before world entry with the counting motor in place of a real
    // device, so the client's pulses end up in buzzes.
    add(std::make_unique<Haptics>(std::make_unique<FakeMotor>(&buzzes), false, /*web_touch=*/true));
    enter_world();
    struct Case {
        const char* state;
        bool vibrates;
    };
    // Unknown -> first state, a repeat, a real change, and a change to "" (reset) are told apart.
    const Case cases[] = {{"DUSK", false}, {"DUSK", false}, {"BONFIRE", true}, {"", false}, {"DUSK", false}};
    for (const Case& c : cases) {
        buzzes = 0;
        client->_on_quest_update("side_quest", c.state, {});
        // Time has to pass before counting, so that a pulse which waits for a frame is not missed.
        run_for(0.2);
        EXPECT_EQ(buzzes > 0, c.vibrates) << c.state;
    }
}

TEST_F(StoryTest, TheBonfireIsReportedOncePerDusk) {
    enter_world();
    // The bonfire's town tile converted to world coordinates, the ones the reach check works in.
    const Vector2i fire = WorldMap::local_to_world("town", {55, 45});
    client->_check_bonfire_reached(fire);
    EXPECT_TRUE(sent.empty()) << "not before dusk";
    quest("DUSK");
    // Reach is measured on the larger axis. (5, 0) is refused while (4, -4) is accepted, although
    // in a straight line the second is farther, about 5.7 tiles.
    client->_check_bonfire_reached(fire + Vector2i(5, 0));
    EXPECT_TRUE(sent.empty()) << "5 tiles is out of range";
    client->_check_bonfire_reached(fire + Vector2i(4, -4));
    // Closer than the step before, yet nothing is sent: the first report within reach uses up this
    // dusk.
    client->_check_bonfire_reached(fire);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, M::MSG_QUEST_INTERACT);
    EXPECT_EQ(sent[0].payload.get_string("target", ""), "bonfire");
    // The state repeats its old value, so the report is re-armed by the update arriving and not by
    // a change of state.
    quest("DUSK");
    client->_check_bonfire_reached(fire);
    EXPECT_EQ(sent.size(), 2u) << "a new dusk re-arms the report";
}

// Swaps the cutscene table for a single scene under the id that the BONFIRE state plays. It only
// waits two seconds, which keeps the timing of these tests easy to work out.
class FirstQuestTest : public StoryTest {
protected:
    static constexpr CutsceneStep STEPS[] = {{.op = "wait", .secs = 2.0}};
    static constexpr CutsceneDefinition SCENES[] = {
        {.id = "awakening_bonfire", .zone = "town", .steps = STEPS}};
    // Built after the base fixture but before the test body, so the table is in place by the time
    // a quest update looks for a scene. It is also destroyed before the base class.
    CutsceneDBTestScope scope{SCENES};
};

TEST_F(FirstQuestTest, CutsceneGuardianAndTrackerSwitchOffWithTheClockStepped) {
    enter_world();
    quest("DUSK");
    quest("BONFIRE");
    ASSERT_TRUE(panels().cutscene_player->is_playing());
    // The short scene sets no tint, so one is set by hand. What is tested is that the hold after
    // the scene keeps it for a while and then clears it.
    client->set_world_tint(Color(1, 0.5, 0.2));
    // The scene lasts 2.0 s, so about 0.5 s of the morning hold has passed when this returns. The
    // next run brings that to half a second short of its end, and the last one to half a second
    // past it.
    run_for(2.5);
    EXPECT_FALSE(panels().cutscene_player->is_playing());
    run_for(Client::MORNING_HOLD_SECS - 1.0);
    EXPECT_TRUE(client->get_world_tint().has_value()) << "the morning hold is still on";
    run_for(1.0);
    EXPECT_FALSE(client->get_world_tint().has_value());

    EXPECT_EQ(client->get_guardian(), nullptr);
    quest("MORNING");
    // This pointer is kept to prove identity: COMPLETE also brings a guardian when there is none,
    // so it must notice this one instead of making a second.
    Node* guardian = client->get_guardian();
    ASSERT_NE(guardian, nullptr);
    quest("COMPLETE");
    EXPECT_EQ(client->get_guardian(), guardian) << "one guardian";
    EXPECT_TRUE(panels().will_tutorial->is_visible()) << "the quest was completed during this stay";

    // Completing the quest turns the tracker off and marks the choice as made. That mark is what
    // keeps a later completion or login from switching it again.
    EXPECT_FALSE(settings->show_quest_tracker());
    EXPECT_TRUE(settings->quest_tracker_chosen);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), String(Client::TRACKER_OFF_MESSAGE)), 1);
    // A second manager reads the same settings file, which shows that the change reached the disk
    // and not just the live object.
    SettingsManager reloaded(settings_path());
    reloaded.load_settings();
    EXPECT_FALSE(reloaded.show_quest_tracker());
    EXPECT_TRUE(reloaded.quest_tracker_chosen) << "the next start keeps the tracker off";
}

TEST_F(FirstQuestTest, TheWillTutorialComesOnlyWhenTheQuestIsCompletedDuringThisStay) {
    struct Case {
        std::vector<const char*> states;
        bool shown;
    };
    // The tutorial needs a known, unfinished state followed by COMPLETE. A lone COMPLETE is what a
    // login with the quest already done looks like, a repeated one changes nothing, and an empty
    // state does not count as a known earlier one.
    const Case cases[] = {
        {{"MORNING", "COMPLETE"}, true},
        {{"COMPLETE"}, false},
        {{"COMPLETE", "COMPLETE"}, false},
        {{"", "COMPLETE"}, false},
    };
    for (const Case& c : cases) {
        enter_world();
        WillTutorial* tutorial = panels().will_tutorial.get();
        ASSERT_NE(tutorial, nullptr);
        for (const char* state : c.states) quest(state);
        EXPECT_EQ(tutorial->is_visible(), c.shown) << c.states.size() << " updates, first " << c.states[0];
        tutorial->hide();
        // A new stay in the world starts from nothing.
        client->queue_free();
        frame();
        client = add(std::make_unique<Client>());
        // The new client needs its own sender. Its posted lines are not connected to messages, so
        // this test cannot check them after the first row.
        client->get_network_handler()->set_sender([this](int32_t type, const Dictionary& payload) {
            sent.push_back({type, payload});
            return true;
        });
    }
}

TEST_F(FirstQuestTest, AUserWhoChoseTheTrackerIsNeverOverridden) {
    // Set before entry, as if loaded from an earlier session. The tracker then stays on after
    // COMPLETE and no message about it is posted.
    settings->quest_tracker_chosen = true;
    enter_world();
    quest("COMPLETE");
    EXPECT_TRUE(settings->show_quest_tracker());
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(client->get_guardian(), nullptr) << "a login with the quest done still brings the guardian";
}

TEST_F(FirstQuestTest, NoGuardianWithoutALocalPlayer) {
    enter_world(/*with_player=*/false);
    // MORNING brings the guardian in when there is an avatar, as the flow test above shows. Here
    // the update must go through with nobody to follow.
    quest("MORNING");
    EXPECT_EQ(client->get_guardian(), nullptr);
}

TEST_F(FirstQuestTest, ALogoutInsideTheMorningHoldCallsIntoNothingFreed) {
    enter_world();
    quest("BONFIRE");
    // Past the two-second scene and about one second into the hold, so the hold's timer is pending
    // when the client goes. The assertion below confirms that the scene has ended.
    run_for(3.0);
    ASSERT_FALSE(panels().cutscene_player->is_playing());
    client->queue_free();
    frame();
    // Runs beyond the moment the hold would have ended, so a callback still pointing at the freed
    // client would get its chance to fire.
    run_for(Client::MORNING_HOLD_SECS + 1.0);
    SUCCEED() << "the sanitizer build reads freed memory here if the timer outlived the client";
}

// The real client's camera through a cutscene: every pan after the first still finds it off the
// player, and the clean-up puts it back, so it follows, zooms and keeps to zone bounds again.
class StoryCameraTest : public StoryTest {
protected:
    // Each step finishes before the next begins. The pans end at 0.2 and 0.4 s, following starts
    // at 1.0, the last pan runs from 1.6 to 1.8 and the scene ends at 2.4. The test looks at 0.7,
    // 1.3, 2.2 and 3.2 s, each well clear of a step boundary.
    static constexpr CutsceneStep STEPS[] = {
        {.op = "camera", .camera_on = "player", .secs = 0.2},
        {.op = "camera", .tile = Vector2i{10, 10}, .secs = 0.2},
        {.op = "wait", .secs = 0.6},
        {.op = "camera_follow"},
        {.op = "wait", .secs = 0.6},
        {.op = "camera", .tile = Vector2i{20, 20}, .secs = 0.2},
        {.op = "wait", .secs = 0.6},
    };
    static constexpr CutsceneDefinition SCENES[] = {
        {.id = "awakening_bonfire", .zone = "town", .steps = STEPS}};
    CutsceneDBTestScope scope{SCENES};
};

TEST_F(StoryCameraTest, EveryPanFindsTheCameraAndTheEndPutsItBackOnThePlayer) {
    // Declared before world entry, so it covers the whole scene for the check that no pan failed
    // to find the camera. It hides the fixture's own logs member.
    LogCapture logs;
    enter_world();
    Node2D* player = client->get_local_player();
    Camera2D* camera = client->get_local_camera();
    ASSERT_TRUE(player && camera);
    // Zone origins are in tiles and a tile is 32 pixels wide, so this is the pixel position of the
    // town's first tile.
    const Vector2 town = Vector2(WorldMap::get_zone_origin("town")) * 32.0;
    quest("DUSK");
    quest("BONFIRE");
    ASSERT_TRUE(panels().cutscene_player->is_playing());
    run_for(0.7);
    EXPECT_EQ(client->get_local_camera(), camera) << "the camera is known off the player too";
    EXPECT_NE(camera->get_parent(), player);
    // A pan aims at the centre of a tile: tile 10 lies 10 * 32 + 16 = 336 pixels from the town's
    // edge.
    EXPECT_NEAR(camera->get_global_position().x, town.x + 10 * 32 + 16, 1e-6) << "the second pan moved it";
    run_for(0.6);
    EXPECT_EQ(camera->get_parent(), player) << "camera_follow attaches it again";
    run_for(0.9);
    EXPECT_NEAR(camera->get_global_position().y, town.y + 20 * 32 + 16, 1e-6) << "a pan after following";
    run_for(1.0);
    ASSERT_FALSE(panels().cutscene_player->is_playing());
    EXPECT_EQ(logs.count_containing("no local camera to pan"), 0u);
    EXPECT_EQ(client->get_local_camera(), camera);
    EXPECT_EQ(camera->get_parent(), player) << "the clean-up lets it follow again";
    // Attached again is not enough. A leftover offset from the pan would keep the avatar off
    // centre, so the local position has to be back at zero.
    EXPECT_EQ(camera->position, Vector2());

    // Following again, it takes the zone's bounds and the wheel's zoom once more.
    client->_update_camera_bounds(WorldMap::get_zone_origin("northfields") + Vector2i(5, 5));
    // Bounds from a different zone prove that the limits are applied again and are not just the
    // town's old values.
    EXPECT_EQ(camera->limit_left, WorldMap::camera_bounds("northfields").position.x);
    const double zoom = camera->zoom.x;
    // No frame is run: the zoom changes while the event is being pushed.
    tree.push_input(InputEvent::mouse_button(Vector2(640, 200), MouseButton::WHEEL_UP, true));
    EXPECT_GT(camera->zoom.x, zoom);
}

TEST_F(StoryTest, DialoguePagesReadEveryKeyWithItsDefault) {
    enter_world();
    DialogueBox* box = panels().dialogue_box.get();
    struct Case {
        const char* name;
        Dictionary page;
        // An empty page_label means that the row does not check that label.
        String speaker, text, page_label;
    };
    // Pages arrive counted from zero and are shown from one, so page 1 of 3 reads 2 / 3 and an
    // empty payload falls back to 1 / 1. In the hostile row a number and an array where text
    // belongs are read as empty text, and the box still opens.
    const Case cases[] = {
        {"empty", {}, "", "", "1 / 1"},
        {"full", dict({{"speaker", "Mara"}, {"text", "Logs."}, {"page", 1}, {"total", 3}}), "Mara", "Logs.",
         "2 / 3"},
        {"hostile", dict({{"speaker", 5}, {"text", Array()}, {"page", "x"}, {"total", -9}}), "", "", ""},
    };
    for (const Case& c : cases) {
        client->_on_dialogue_start(c.page);
        EXPECT_TRUE(box->is_visible()) << c.name;
        EXPECT_EQ(box->get_speaker_label()->get_text(), c.speaker) << c.name;
        EXPECT_EQ(box->get_text_label()->get_text(), c.text) << c.name;
        if (!c.page_label.empty()) {
            EXPECT_EQ(box->get_page_label()->get_text(), c.page_label) << c.name;
        }
    }
    EXPECT_TRUE(messages.empty());
    client->_on_dialogue_end();
    EXPECT_FALSE(box->is_visible());
}

TEST_F(StoryTest, TheForkRingMakesTheGuardianShudderAndThePlayerGasp) {
    enter_world();
    client->_spawn_guardian();
    ASSERT_NE(client->get_guardian(), nullptr);
    client->_on_dialogue_start(dict({{"text", "..."}, {"effect", "fork_ring"}}));
    EXPECT_EQ(messages, std::vector<String>{"You gasp."});
    // An effect name the client does not know is ignored: the page is taken as usual and the
    // message count stays at one.
    client->_on_dialogue_start(dict({{"effect", "unknown"}}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StoryTest, AWispSpawnsOnceLeavesWhenClickedAndDespawns) {
    enter_world();
    client->_on_entity_spawn(dict({{"type", "wisp"}, {"tile_x", 3}, {"tile_y", 4}}));
    Node* first = client->get_tutorial_wisp();
    ASSERT_NE(first, nullptr);
    // A second spawn replaces the first wisp. After the frame, first may point at freed memory, so
    // it is not used again.
    client->_on_entity_spawn(dict({{"type", "wisp"}, {"tile_x", 5}, {"tile_y", 5}}));
    frame();
    Node* second = client->get_tutorial_wisp();
    ASSERT_NE(second, nullptr);
    // Counts the wisps in the world itself. The getter only gives the latest one and would not
    // reveal an old wisp left behind.
    int wisps = 0;
    for (const auto& child : client->get_entities()->get_children())
        wisps += dynamic_cast<TutorialWisp*>(child.get()) != nullptr;
    EXPECT_EQ(wisps, 1) << "the old wisp is freed";

    // A click both sends the message and makes the client let go of the wisp at once, with no wait
    // for a despawn or a frame.
    static_cast<TutorialWisp*>(second)->wisp_clicked.emit();
    EXPECT_EQ(sent_types(), std::vector<int32_t>{M::MSG_INTERACT_WISP});
    EXPECT_EQ(client->get_tutorial_wisp(), nullptr);

    // The tile keys are missing, yet the wisp is still made, and its despawn needs nothing but the
    // type.
    client->_on_entity_spawn(dict({{"type", "wisp"}}));
    ASSERT_NE(client->get_tutorial_wisp(), nullptr);
    client->_on_entity_despawn(dict({{"type", "wisp"}}));
    EXPECT_EQ(client->get_tutorial_wisp(), nullptr);
}

TEST_F(StoryTest, SableStandsOnHerTileAndLeaves) {
    // A bare Node2D stands in for her scene, so only the placing and removal are tested. It is
    // registered before entry and taken out at the end, since the fixture removes only the
    // avatar's scene.
    SceneRegistry::register_scene(String(Client::SABLE_SCENE),
                                  [] { return std::make_unique<Node2D>("Sable"); });
    enter_world();
    client->_on_entity_spawn(dict({{"type", "sable"}, {"tile_x", 2}, {"tile_y", 1}}));
    auto* sable = dynamic_cast<Node2D*>(client->get_sable());
    ASSERT_NE(sable, nullptr);
    // Tile (2, 1) gives x = 2 * 32 + 16 = 80 and y = 1 * 32 + 24 = 56: centred across the tile and
    // 8 pixels below its middle.
    EXPECT_EQ(sable->position, Vector2(80, 56));
    client->_on_entity_despawn(dict({{"type", "sable"}}));
    EXPECT_EQ(client->get_sable(), nullptr);
    SceneRegistry::unregister_scene(String(Client::SABLE_SCENE));
}

TEST_F(StoryTest, FullSpawnAndDropPayloadsPlaceEachViewAndTheirDespawnsFreeOnlyIt) {
    SceneRegistry::register_scene(String(Client::SABLE_SCENE),
                                  [] { return std::make_unique<Node2D>("Sable"); });
    enter_world();
    client->_on_entity_spawn(
        dict({{"type", "wisp"}, {"tile_x", 210}, {"tile_y", 415}, {"extra", "ignored"}}));
    client->_on_entity_spawn(dict({{"type", "sable"}, {"tile_x", 211}, {"tile_y", 416}}));
    // Two stacks share everything but the ground id, so a despawn that went by tile or by item
    // would remove the wrong one or both.
    for (int id : {41, 42})
        client->_on_item_drop(dict({{"ground_id", id},
                                    {"item_id", "copper_ore"},
                                    {"quantity", 3},
                                    {"tile", dict({{"x", 212}, {"y", 417}})}}));
    auto* wisp = dynamic_cast<Node2D*>(client->get_tutorial_wisp());
    auto* sable = dynamic_cast<Node2D*>(client->get_sable());
    auto* ore = dynamic_cast<GroundItem*>(client->get_ground_item(41));
    ASSERT_NE(wisp, nullptr);
    ASSERT_NE(sable, nullptr);
    ASSERT_NE(ore, nullptr);
    // Each kind of view has its own anchor in the tile: the wisp at (16, 16), Sable at (16, 24)
    // and a ground item at (8, 8).
    EXPECT_EQ(wisp->position, Vector2(32 * 210 + 16, 32 * 415 + 16)) << "the tile's centre";
    EXPECT_EQ(sable->position, Vector2(32 * 211 + 16, 32 * 416 + 24));
    EXPECT_EQ(ore->position, Vector2(32 * 212 + 8, 32 * 417 + 8));
    EXPECT_EQ(ore->item_id, "copper_ore");
    EXPECT_EQ(ore->get_label()->text, "Copper Ore×3");
    for (Node* n : {static_cast<Node*>(wisp), static_cast<Node*>(sable), static_cast<Node*>(ore)})
        EXPECT_EQ(n->get_parent(), client->get_entities());

    struct Case {
        Dictionary despawn;
        // Asks the client again after the despawn. The views' pointers taken above may no longer
        // be valid by then.
        std::function<bool()> gone;
    };
    const Case cases[] = {
        {dict({{"type", "ground_item"}, {"ground_id", 41}}), [&] { return !client->get_ground_item(41); }},
        {dict({{"type", "wisp"}, {"tile_x", 1}}), [&] { return !client->get_tutorial_wisp(); }},
        {dict({{"type", "sable"}}), [&] { return !client->get_sable(); }},
    };
    for (const Case& c : cases) {
        client->_on_entity_despawn(c.despawn);
        EXPECT_TRUE(c.gone()) << c.despawn.get_string("type", "");
    }
    EXPECT_NE(client->get_ground_item(42), nullptr) << "the other stack stays";
    // Despawned nodes leave the tree when the frame runs, so the children can be counted only
    // after it.
    frame();
    // Only stack 42 may remain. Sable has no class of her own here and is recognised by the name
    // her factory gave the node.
    size_t left = 0;
    for (const auto& child : client->get_entities()->get_children())
        left += dynamic_cast<GroundItem*>(child.get()) || dynamic_cast<TutorialWisp*>(child.get()) ||
                child->get_name() == "Sable";
    EXPECT_EQ(left, 1u) << "despawned views leave the world";
    EXPECT_TRUE(sent.empty());
    SceneRegistry::unregister_scene(String(Client::SABLE_SCENE));
}

TEST_F(StoryTest, HostileSpawnAndDespawnPayloadsChangeNothing) {
    enter_world();
    // No type, a type that is not text, an unknown type, and a known type with an unusable id.
    // Each goes through both spawn and despawn, which must ignore it without a reply.
    const Dictionary payloads[] = {{},
                                   dict({{"type", 3}}),
                                   dict({{"type", "dragon"}}),
                                   dict({{"type", "ground_item"}, {"ground_id", "x"}})};
    for (const Dictionary& p : payloads) {
        client->_on_entity_spawn(p);
        client->_on_entity_despawn(p);
    }
    EXPECT_EQ(client->get_tutorial_wisp(), nullptr);
    EXPECT_EQ(client->get_sable(), nullptr);
    EXPECT_TRUE(sent.empty());
}

TEST_F(StoryTest, AnItemDropLandsOnceAndIsLootedOrDespawned) {
    enter_world();
    // An item id that looks like a file path and names no item. The stack still lands with its
    // quantity, so an unknown id does not stop a drop.
    const Dictionary drop = dict({{"ground_id", 9},
                                  {"item_id", "../../etc/passwd"},
                                  {"quantity", 2},
                                  {"tile", dict({{"x", 3}, {"y", 4}})}});
    client->_on_item_drop(drop);
    auto* item = dynamic_cast<GroundItem*>(client->get_ground_item(9));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->quantity, 2);
    // Same ground id with another item and no tile. The same pointer afterwards shows that the
    // existing stack was neither replaced nor rebuilt.
    client->_on_item_drop(dict({{"ground_id", 9}, {"item_id", "copper_ore"}}));
    EXPECT_EQ(client->get_ground_item(9), item) << "a known ground id is ignored";
    item->loot_requested.emit(9);
    EXPECT_EQ(sent_types(), std::vector<int32_t>{M::MSG_LOOT});
    client->_on_entity_despawn(dict({{"type", "ground_item"}, {"ground_id", 9}}));
    EXPECT_EQ(client->get_ground_item(9), nullptr);
}

TEST_F(StoryTest, ClosingTheWorldWindowsCancelsAnOpenTrade) {
    enter_world();
    TradePanel* trade = panels().trade_window.get();
    // Called first with nothing open, because a cancel sent each time would reach the server
    // whenever the player walked.
    client->_close_world_windows();
    EXPECT_TRUE(sent.empty()) << "no trade open, nothing to cancel";
    trade->show_trade("Bob");
    client->_on_dialogue_start(dict({{"text", "hi"}}));
    client->_close_world_windows();
    EXPECT_FALSE(trade->is_visible());
    EXPECT_FALSE(panels().dialogue_box->is_visible());
    ASSERT_EQ(sent.size(), 1u);
    // Cancelling has no message type of its own: it is an open-trade message, and the movement
    // test below shows that its target is peer 0.
    EXPECT_EQ(sent[0].type, M::MSG_OPEN_TRADE);
}

TEST_F(StoryTest, WalkingDashingAndWalkingToAFarmPatchCloseTheWorldWindows) {
    // A 3 x 2 town patch away from the player, so the farm request walks.
    const Vector2i home{200, 420};
    const Vector2i patch{210, 420};
    // The patch file is per zone and holds zone-local coordinates, while the request further down
    // takes the world tile.
    const Vector2i local = WorldMap::world_to_local(patch);
    std::filesystem::create_directories(std::filesystem::path(content_dir()) / "data");
    std::ofstream(std::filesystem::path(content_dir()) / "data/farm_patches_town.json")
        << str_format(R"([{"id": "plot", "x": %d, "y": %d}])", local.x, local.y);
    // The patches are cached statically. Clearing makes the database read the file just written,
    // and the clear at the end keeps this plot from reaching other tests.
    FarmingDB::clear_cache();
    enter_world();
    PackedInt32Array tick;
    // Puts the player at home through an ordinary tick, standing still with 10 hp, so the three
    // requests have a known starting tile.
    TickCodec::put_player(tick, client->get_local_peer_id(), home, 10, false, false);
    client->_on_tick_state(Dictionary{{"p", tick}, {"e", PackedInt32Array{}}});
    struct Case {
        const char* name;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"walk", [&] { client->request_move(home + Vector2i(1, 0)); }},
        {"dash", [&] { client->request_dash(home + Vector2i(2, 0)); }},
        {"farm", [&] { client->request_farm(patch, "Hoe"); }},
    };
    for (const Case& c : cases) {
        panels().trade_window->show_trade("Bob");
        client->_on_dialogue_start(dict({{"text", "hi"}}));
        // Cleared after the windows are opened, so the first recorded message belongs to the
        // request itself.
        sent.clear();
        c.request();
        EXPECT_FALSE(panels().trade_window->is_visible()) << c.name;
        EXPECT_FALSE(panels().dialogue_box->is_visible()) << c.name;
        ASSERT_FALSE(sent.empty()) << c.name;
        EXPECT_EQ(sent[0].type, M::MSG_OPEN_TRADE) << c.name << ": the trade is cancelled first";
        // The default of -1 tells a missing key from a real 0, the value that marks the cancel.
        EXPECT_EQ(sent[0].payload.get_int("target_peer_id", -1), 0) << c.name;
    }
    FarmingDB::clear_cache();
}

}  // namespace
