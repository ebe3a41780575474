// The cutscene player against a fake client, the clock stepped in exact 1/64 s frames: every op,
// its waits, the failures it logs and skips, the catcher and the bonfire scene end to end.
#include "client/ui/cutscene_player.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "client/cutscenes/cutscene_actors.h"
#include "client/cutscenes/cutscene_db.h"
#include "client/cutscenes/cutscene_host.h"
#include "client/entities/shop_npc.h"
#include "client/entities/talk_npc.h"
#include "client/ui/panel_fixture.h"
#include "cutscene_db_test_scope.h"
#include "platform/core/rng.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/text_metrics.h"
#include "render/render_fixture.h"
#include "shared/world_map.h"

namespace {

// A power of two, so sums of frames stay exact in binary floating point: 0.5 s is 32 frames with
// no drift. A time that is no multiple of it ends on the next frame: 0.8 s is 51.2 frames and so
// takes 52, which is 0.8125 s. That is why many expectations allow one DT.
constexpr double DT = 1.0 / 64.0;

// Cutscene steps name tiles local to their zone, while the host is asked and answers in world
// tiles. Expected values pass through here to be comparable.
Vector2i town(Vector2i local) {
    return WorldMap::local_to_world("town", local);
}
// World pixels of a tile's middle at 32 px a tile: world tile (3, 2) gives (112, 80).
Vector2 centre_of(Vector2i local) {
    const Vector2i t = town(local);
    return Vector2(t.x * 32 + 16.0, t.y * 32 + 16.0);
}

// The client as the player sees it: records what it is asked, walks the player one tile per
// `walk_secs` once asked (never, when negative).
class FakeHost : public Node, public CutsceneHost {
public:
    // The camera hangs under the player, so it follows until something reparents it. The player is
    // the entity layer's only child at first, and the tests' child counts start from that one.
    // Without `set_process` a requested walk would never advance.
    FakeHost() : Node("FakeHost") {
        entities = add_child(std::make_unique<Node2D>("Entities"));
        player = entities->add_child(std::make_unique<Node2D>("LocalPlayer"));
        camera = player->add_child(std::make_unique<Camera2D>("Camera"));
        set_process(true);
    }
    void set_world_tint(const Color& colour) override { tints.push_back(colour); }
    void clear_world_tint() override { ++clears; }
    Node* get_entities_layer() override { return entities; }
    void post_game_message(const String& text) override { messages.push_back(text); }
    // Each call is recorded, repeats included, and restarts the walk's clock. `walk_secs` is read
    // here only, so a test must set it before the step that asks.
    void request_move(Vector2i to) override {
        moves.push_back(to);
        _walk_left = walk_secs;
        _target = to;
    }
    Vector2i get_local_tile() const override { return tile; }
    // Turning `with_camera` off hides the camera from the caller only; the node stays in the tree.
    Camera2D* get_local_camera() override { return with_camera ? camera : nullptr; }
    Node2D* get_local_player() override { return player; }

    std::vector<Color> tints;
    int clears = 0;
    std::vector<String> messages;
    std::vector<Vector2i> moves;
    // A world tile, not tied to `player->position` until a walk ends and sets both. A test that
    // places the player by position leaves this untouched, and the other way round.
    Vector2i tile{0, 0};
    double walk_secs = 0.5;
    bool with_camera = true;
    Node2D* entities = nullptr;
    Node2D* player = nullptr;
    Camera2D* camera = nullptr;

protected:
    // The tile does not change on the way: it jumps to the target on the frame that uses up the
    // time, the 32nd for 0.5 s. A negative `walk_secs` leaves `_walk_left` below zero from the
    // start, so the first check returns each time and the player never arrives.
    void _process(double delta) override {
        if (_walk_left < 0.0 || tile == _target) return;
        _walk_left -= delta;
        if (_walk_left <= 0.0) {
            tile = _target;
            player->position = Vector2(tile.x * 32 + 16.0, tile.y * 32 + 16.0);
        }
    }

private:
    double _walk_left = -1.0;
    Vector2i _target{-1, -1};
};

// A town NPC as the group sees it.
class FakeNpc : public Node2D, public ShopNpc {
public:
    // The base is built before `_id`, so the name is made from `id` while it still holds its text;
    // the move comes after. The sprite must stay the first child, since the bonfire test reads its
    // flip through `get_child(0)`.
    explicit FakeNpc(String id) : Node2D("Npc_" + id), _id(std::move(id)) {
        add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
        add_to_group(ShopNpc::GROUP);
    }
    std::string_view get_npc_id() const override { return _id; }
    std::string_view get_shop_id() const override { return {}; }

private:
    String _id;
};

// An actor scene builds an NPC figure, which joins the group as every NPC view does.
std::unique_ptr<Node> make_actor() {
    return std::make_unique<FakeNpc>("actor");
}

class ScenesScope {
public:
    ScenesScope() {
        for (const char* path : ACTORS) SceneRegistry::register_scene(path, make_actor);
        SceneRegistry::register_scene(CutscenePlayer::WISP_SCENE,
                                      [] { return std::make_unique<Node2D>("Wisp"); });
    }
    ~ScenesScope() {
        for (const char* path : ACTORS) SceneRegistry::unregister_scene(path);
        SceneRegistry::unregister_scene(CutscenePlayer::WISP_SCENE);
    }
    // `client/entities/Ghost` must stay out of this list: the test of a missing actor relies on it
    // not being registered.
    static constexpr std::array<const char*, 5> ACTORS = {
        "client/entities/Elder", "client/entities/Mara", "client/entities/Patron",
        "client/entities/FishingTutor", "client/entities/Innkeeper"};
};

// `run` plays a scene to its end and returns its length; `start` leaves it playing, to be stepped
// with `advance` and finished with `run_playing`. Both put a single scene, `test_scene`, in place
// of the game's table, and both use the same storage for it.
class CutscenePlayerTest : public PanelTest {
protected:
    CutscenePlayerTest() {
        host = add(std::make_unique<FakeHost>());
        ui = add(std::make_unique<Control>("UI"));
        ui->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
        player = ui->add_child(std::make_unique<CutscenePlayer>());
        // Scripted numbers in place of chance make the wisp's movements the same on each run.
        player->set_rng(&rng);
        player->cutscene_event_fired.connect([this](const String& name) { events.push_back(name); });
        player->cutscene_finished.connect([this](const String& id) { finished.push_back(id); });
        Gui::flush_layouts();
    }

    // Plays a one-off cutscene in the town and returns the seconds until it finished.
    double run(std::vector<CutsceneStep> steps, double limit = 60.0) {
        // The table is swapped for this call only, which is enough because the scene normally ends
        // within it. A scene that hangs stops at `limit` and returns about that many seconds, so
        // the caller's check of the time fails instead of the test never ending.
        _steps = std::move(steps);
        _scenes[0] = {.id = "test_scene", .zone = "town", .steps = _steps};
        CutsceneDBTestScope scope(_scenes);
        player->play("test_scene", host);
        return run_playing(limit);
    }
    // Returns 0 when the scene is already over, as it can be after steps that need no time: `play`
    // runs the first steps itself, before any frame.
    double run_playing(double limit = 120.0) {
        double t = 0.0;
        while (player->is_playing() && t < limit) {
            tree.step(DT);
            t += DT;
        }
        return t;
    }
    // Rounds up to whole frames: 0.125 s is 8 of them, 0.1 s is 7. The small margin keeps a time a
    // hair above a whole frame from costing one more.
    void advance(double secs) {
        for (double t = 0.0; t < secs - 1e-9; t += DT) tree.step(DT);
    }
    // Starts a scene, leaving it playing for the test to step.
    void start(std::vector<CutsceneStep> steps) {
        _steps = std::move(steps);
        // The old scope must go before the new one is made. Otherwise the new one would save the
        // test's table as the one to restore, and the old one's destructor would then put the
        // game's table back while the new scene is meant to be in force.
        _scope.reset();
        _scenes[0] = {.id = "test_scene", .zone = "town", .steps = _steps};
        _scope = std::make_unique<CutsceneDBTestScope>(_scenes);
        player->play("test_scene", host);
    }

    ScriptedRng rng{0.0, 1.0, 0.5, 0.25, 0.75, 1.0, 0.0, 0.5, 0.9, 0.1, 0.3, 0.6, 0.2, 0.8};
    ScenesScope scenes;
    FakeHost* host = nullptr;
    Control* ui = nullptr;
    CutscenePlayer* player = nullptr;
    std::vector<String> events;
    std::vector<String> finished;

private:
    // The definition only views its steps, so they are kept here, where they outlive the call that
    // starts the scene.
    std::vector<CutsceneStep> _steps;
    std::array<CutsceneDefinition, 1> _scenes{};
    // Declared last and so destroyed first: the game's table is back before the scenes and steps
    // it would otherwise point to are gone.
    std::unique_ptr<CutsceneDBTestScope> _scope;
};

TEST_F(CutscenePlayerTest, StepsWaitAsLongAsTheirOpSays) {
    struct Case {
        const char* what;
        CutsceneStep step;
        double secs;
    };
    // The two captions show the rule for their length: each fade takes 0.6 s and the hold is what
    // is left, never below zero. 2.5 s is 0.6 + 1.3 + 0.6, while 1.0 s leaves no hold and lasts
    // 0.6 + 0.6 = 1.2 s.
    const std::vector<Case> cases = {
        {"bars slide", {.op = "bars"}, 0.8},
        {"wait default", {.op = "wait"}, 1.0},
        {"wait", {.op = "wait", .secs = 2.5}, 2.5},
        {"chat", {.op = "chat", .secs = 2.2, .text = "hi"}, 2.2},
        {"chat default", {.op = "chat"}, 2.0},
        {"flash", {.op = "flash", .secs = 1.2}, 1.2},
        {"fade", {.op = "fade", .secs = 1.5, .to = 1.0}, 1.5},
        {"caption holds secs less both fades", {.op = "caption", .secs = 2.5}, 2.5},
        {"short caption still fades in and out", {.op = "caption", .secs = 1.0}, 1.2},
        {"camera default pan", {.op = "camera", .camera_on = "player"}, 1.5},
        {"dance without a wisp only waits", {.op = "wisp_dance", .secs = 3.5}, 3.5},
        {"glide without a wisp does nothing", {.op = "wisp_to", .tile = Vector2i{3, 3}, .secs = 4.0}, 0.0},
        {"tint", {.op = "tint", .mode = "dusk"}, 0.0},
        {"event", {.op = "event", .name = "x"}, 0.0},
        {"camera_follow", {.op = "camera_follow"}, 0.0},
    };
    for (const Case& c : cases) {
        // One frame of slack covers the whole step, not each of its parts. Two 0.6 s fades, each
        // rounded up to 39 frames, would last 1.21875 s and fail against 1.2 s.
        EXPECT_NEAR(run({c.step}), c.secs, DT + 1e-9) << c.what;
        EXPECT_FALSE(player->is_playing()) << c.what;
    }
    // Each scene reports its end exactly once, those that take no time included.
    EXPECT_EQ(finished.size(), cases.size());
}

TEST_F(CutscenePlayerTest, TintsPickTheirColourAndAnyOtherModeClears) {
    run({{.op = "tint", .mode = "dusk"},
         {.op = "tint", .mode = "morning"},
         {.op = "tint", .mode = "noon"},
         {.op = "tint"}});
    ASSERT_EQ(host->tints.size(), 2u);
    EXPECT_EQ(host->tints[0], Color(0.42f, 0.36f, 0.55f));
    EXPECT_EQ(host->tints[1], Color(1.0f, 0.9f, 0.78f));
    // One clear comes from the unknown mode `noon`, the other from the step that gives no mode.
    EXPECT_EQ(host->clears, 2);
}

TEST_F(CutscenePlayerTest, ASpokenLineWaitsForAPressOrItsTime) {
    // No press: the line stays the whole 12 s.
    start({{.op = "say", .speaker = "Elder", .text = "Sit."}});
    advance(11.9);
    EXPECT_TRUE(player->is_playing());
    EXPECT_TRUE(player->get_caption()->is_visible());
    EXPECT_EQ(player->get_speaker_label()->get_text(), "Elder");
    EXPECT_EQ(player->get_text_label()->get_text(), "Sit.");
    // The first advance is 762 frames, 11.90625 s; these 8 more reach 12.03125 s, just past the
    // limit.
    advance(0.125);
    EXPECT_FALSE(player->is_playing());
    EXPECT_FALSE(player->get_caption()->is_visible());

    // A press anywhere ends it at the next check, and ends only that line.
    player->caption_auto_secs = 5.0;
    // The second line begins between 1.0 and 1.125 s. After the next 4.5 s it is at most 4.625 s
    // old and still up; the last 0.6 s takes it past 5 s.
    start({{.op = "say", .text = "one"}, {.op = "say", .text = "two"}});
    advance(1.0);
    press_at({640, 300});
    advance(0.125);
    EXPECT_EQ(player->get_text_label()->get_text(), "two");
    advance(4.5);
    EXPECT_TRUE(player->is_playing()) << "the press counted for the first line only";
    advance(0.6);
    EXPECT_FALSE(player->is_playing());
}

TEST_F(CutscenePlayerTest, APressBeforeALineBeginsDoesNotEndIt) {
    start({{.op = "wait", .secs = 1.0}, {.op = "say", .text = "late"}});
    // The press falls halfway through the wait, and the line begins at 1.0 s. By 1.5 s a
    // remembered press would have ended it.
    advance(0.5);
    press_at({100, 100});
    advance(1.0);
    EXPECT_TRUE(player->get_caption()->is_visible());
    EXPECT_TRUE(player->is_playing());
}

TEST_F(CutscenePlayerTest, ThePressIsCaughtAndNeverReachesAPanelBeneath) {
    auto* beneath = ui->add_child(std::make_unique<Button>("ContinueButton", "Continue"));
    beneath->set_rect({{500, 600}, {200, 40}});
    // The button was added after the cutscene player and would lie on top of it. As first child it
    // lies beneath, where a press can reach it only if the blocker lets it through.
    ui->move_child(beneath, 0);
    int presses = 0;
    beneath->pressed.connect([&] { ++presses; });
    start({{.op = "say", .text = "a"}, {.op = "say", .text = "b"}});
    click(beneath);
    advance(0.125);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(player->get_text_label()->get_text(), "b");
    run_playing();
    click(beneath);
    EXPECT_EQ(presses, 1) << "once the scene is over presses go through again";
}

TEST_F(CutscenePlayerTest, TheMasteriesAndJournalKeysWaitWhileAScenePlays) {
    // Sits in the tree and notes just the key presses that nothing else has consumed.
    struct KeySink : Node {
        KeySink() : Node("KeySink") { set_process_unhandled_input(true); }
        std::vector<Key> keys;
        void _unhandled_input(const InputEvent& e) override {
            if (e.type == InputEvent::Type::KEY && e.pressed) keys.push_back(e.key);
        }
    };
    auto* sink = tree.get_root()->add_child(std::make_unique<KeySink>());
    start({{.op = "wait", .secs = 1.0}});
    key(Key::M);
    key(Key::J);
    key(Key::F6);
    run_playing();
    key(Key::J);
    // M and the first J are swallowed. F6 passes even during the scene, and the second J passes
    // because the scene is over.
    EXPECT_EQ(sink->keys, (std::vector<Key>{Key::F6, Key::J}));
}

TEST_F(CutscenePlayerTest, WalksAskOnceAndGiveUpAfterEightSeconds) {
    // Arrives: the scene goes on at the first poll that sees the tile.
    host->walk_secs = 1.0;
    // The tile is polled, not watched, so the scene may go on up to 0.2 s after the arrival.
    EXPECT_NEAR(run({{.op = "player_to", .tile = Vector2i{55, 47}}}), 1.0, 0.2 + DT);
    // A single entry, though the walk took many frames: the move is asked once and not again at
    // each poll. It also shows the local tile turned into a world tile.
    EXPECT_EQ(host->moves, (std::vector<Vector2i>{town({55, 47})}));

    // Already there: nothing is asked.
    EXPECT_NEAR(run({{.op = "player_to", .tile = Vector2i{55, 47}}}), 0.0, DT);
    EXPECT_EQ(host->moves.size(), 1u);

    // Never arrives: 8 s, then the next step.
    host->walk_secs = -1.0;
    // The player still stands on the tile of the first walk, so this one is really asked. The
    // event after it shows that giving up moves on to the next step and does not end the scene.
    EXPECT_NEAR(run({{.op = "player_to", .tile = Vector2i{10, 10}}, {.op = "event", .name = "after"}}), 8.0,
                DT + 1e-9);
    EXPECT_EQ(events, (std::vector<String>{"after"}));
    EXPECT_EQ(host->moves.back(), town({10, 10}));
}

TEST_F(CutscenePlayerTest, UnknownStepsMissingActorsAndNoCameraAreLoggedAndSkipped) {
    host->with_camera = false;
    run({{.op = "juggle"},
         {.op = "actor", .id = "ghost", .scene = "client/entities/Ghost", .tile = Vector2i{1, 1}},
         {.op = "camera", .camera_on = "player", .secs = 2.0},
         {.op = "event", .name = "reached"}});
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[CutscenePlayer] Unknown step in test_scene: juggle"));
    EXPECT_TRUE(logs.has("[CutscenePlayer] Missing actor scene: client/entities/Ghost"));
    EXPECT_TRUE(logs.has("[CutscenePlayer] test_scene: no local camera to pan"));
    EXPECT_EQ(events, (std::vector<String>{"reached"}));
    // The actor that could not be built left no empty node behind.
    EXPECT_EQ(host->entities->get_child_count(), 1u) << "only the local player";
}

TEST_F(CutscenePlayerTest, PlayRefusesUnknownIdsAndASecondScene) {
    player->play("no_such_scene", host);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[CutsceneDB] Unknown cutscene: no_such_scene"));
    EXPECT_FALSE(player->is_playing());
    EXPECT_FALSE(player->get_blocker()->is_visible());

    start({{.op = "wait", .secs = 1.0}, {.op = "event", .name = "once"}});
    EXPECT_TRUE(player->get_blocker()->is_visible());
    advance(0.5);
    // The id is valid, so the refusal comes from the scene already playing. A second run beside
    // the first would fire `once` twice.
    player->play("test_scene", host);
    run_playing();
    EXPECT_EQ(events, (std::vector<String>{"once"}));
    EXPECT_EQ(finished, (std::vector<String>{"test_scene"}));
    EXPECT_FALSE(player->get_blocker()->is_visible());
}

TEST_F(CutscenePlayerTest, WithoutAWispGlidesDoNothingAndPansGoToTheTile) {
    start({{.op = "wisp_to", .tile = Vector2i{5, 5}},
           {.op = "camera", .camera_on = "wisp", .tile = Vector2i{4, 6}},
           {.op = "wait"}});
    // Past the default pan of 1.5 s but inside the 1 s wait after it. The check must come before
    // the scene ends, because the clean-up gives the camera back to the player. It also shows that
    // the glide took no time.
    advance(1.6);
    EXPECT_EQ(host->camera->get_global_position(), centre_of({4, 6}));
    run_playing();
    start({{.op = "camera", .camera_on = "wisp"}, {.op = "wait"}});
    advance(1.6);
    // With neither a wisp nor a tile in the step, the pan goes to the tile's default, local (0,
    // 0).
    EXPECT_EQ(host->camera->get_global_position(), centre_of({0, 0}));
    run_playing();
}

TEST_F(CutscenePlayerTest, TheCameraPansFromWhereItStandsAndFollowsAgain) {
    host->player->position = centre_of({50, 50});
    start({{.op = "wisp", .tile = Vector2i{20, 40}}, {.op = "camera", .camera_on = "wisp", .secs = 2.0}});
    EXPECT_NE(host->camera->get_parent(), host->player) << "detached for the pan";
    // Reparenting must keep the global position, or the view would jump as the pan begins.
    EXPECT_EQ(host->camera->get_global_position(), centre_of({50, 50}));
    advance(1.0);
    const Vector2 half = centre_of({50, 50}).lerp(centre_of({20, 40}), 0.5);
    EXPECT_NEAR(host->camera->get_global_position().x, half.x, 1e-6)
        << "the sine ease is halfway at half time";
    run_playing();
    // The clean-up lets the camera follow the player again.
    EXPECT_EQ(host->camera->get_parent(), host->player);
    // A zero offset as well as the old parent: with the pan's offset left in place the camera
    // would follow from a distance.
    EXPECT_EQ(host->camera->position, Vector2());

    // A pan onto the player goes where the player stands, from wherever the camera is.
    host->player->position = centre_of({7, 8});
    start({{.op = "camera", .tile = Vector2i{1, 1}, .secs = 0.5},
           {.op = "camera", .camera_on = "player", .secs = 0.5},
           {.op = "wait"}});
    // Half a second is exactly 32 frames, so each pan's end can be compared without a tolerance.
    // The closing wait holds off the clean-up until both are checked.
    advance(0.5);
    EXPECT_EQ(host->camera->get_global_position(), centre_of({1, 1}));
    advance(0.5);
    EXPECT_EQ(host->camera->get_global_position(), centre_of({7, 8}));
    run_playing();
}

TEST_F(CutscenePlayerTest, TheWispAppearsGlidesDancesAndGoesWithTheFlash) {
    start({{.op = "wisp", .tile = Vector2i{22, 45}},
           {.op = "wisp_to", .tile = Vector2i{24, 45}, .secs = 2.0},
           {.op = "wisp_dance", .secs = 2.0},
           {.op = "wisp", .tile = Vector2i{30, 30}},
           {.op = "wait", .secs = 0.5},
           {.op = "flash", .secs = 1.0}});
    // The wisp exists before any frame has run, since `play` carries out the steps up to the first
    // wait. The reference goes empty once the node is freed, so it can be asked after that.
    NodeRef<Node2D> first(player->get_wisp());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_parent(), host->entities);
    EXPECT_EQ(first->get_global_position(), centre_of({22, 45}));
    advance(2.0);
    EXPECT_EQ(first->get_global_position(), centre_of({24, 45}));
    // Hops of 0.7 s until 2 s are filled: three hops, each within 48 x 32 px of home.
    const Vector2 home = centre_of({24, 45});
    double danced = 0.0;
    // The dance is over when the second wisp takes the first one's place. The 3 s bound ends the
    // loop if that never happens.
    while (player->get_wisp() == first.get() && danced < 3.0) {
        advance(DT);
        danced += DT;
        // The frame just stepped may have removed the wisp, so it is looked up anew each time.
        if (Node2D* wisp = first.get_live()) {
            EXPECT_LE(std::abs(wisp->get_global_position().x - home.x), 48.0 + 1e-9);
            EXPECT_LE(std::abs(wisp->get_global_position().y - home.y), 32.0 + 1e-9);
        }
    }
    // Two hops fill only 1.4 s, so a third begins and is played out: 3 x 0.7 = 2.1 s, not the 2 s
    // asked for.
    EXPECT_NEAR(danced, 2.1, DT + 1e-9);
    Node2D* second = player->get_wisp();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->get_global_position(), centre_of({30, 30}));
    advance(0.5);
    EXPECT_EQ(player->get_wisp(), nullptr) << "the flash takes the wisp as it starts";
    advance(0.3);
    EXPECT_NEAR(player->get_flash()->color.a, 1.0, 0.06) << "full at 30 %";
    advance(0.35);
    // The other 70 % is the way down: 0.35 s of 0.7 s leaves half. The tolerance is wide because
    // one frame of the 0.3 s rise already changes the alpha by about 0.05.
    EXPECT_NEAR(player->get_flash()->color.a, 0.5, 0.06);
    run_playing();
    // Nodes are freed when the tree is next stepped, so one more frame is needed before the wisps
    // are counted.
    tree.step(DT);
    EXPECT_FALSE(player->get_flash()->is_visible());
    EXPECT_FALSE(first);
    EXPECT_EQ(host->entities->get_child_count(), 1u) << "both wisps are gone";
}

TEST_F(CutscenePlayerTest, BarsFadeAndCaptionFollowTheirCurves) {
    start({{.op = "bars", .on = true},
           {.op = "fade", .secs = 1.0, .to = 0.5},
           {.op = "caption", .secs = 2.0, .text = "Later"},
           {.op = "bars", .on = false}});
    // The bars must have finished their 0.8 s slide before they are measured: 64 px at the top and
    // 120 px at the bottom of a 720 px screen.
    advance(0.8);
    Gui::flush_layouts();
    EXPECT_TRUE(player->get_top_bar()->is_visible());
    EXPECT_EQ(player->get_top_bar()->get_size().y, 64.0);
    EXPECT_EQ(player->get_top_bar()->get_global_rect().position.y, 0.0);
    EXPECT_EQ(player->get_bottom_bar()->get_global_rect().position.y, 720.0 - 120.0);
    advance(0.5);
    // Halfway through a 1 s fade towards 0.5, hence 0.25.
    EXPECT_NEAR(player->get_fade()->color.a, 0.25, 0.02);
    advance(0.5);
    EXPECT_NEAR(player->get_fade()->color.a, 0.5, 1e-9);
    EXPECT_EQ(player->get_center_caption()->get_text(), "Later");
    advance(0.3);
    // Half of the 0.6 s fade-in.
    EXPECT_NEAR(player->get_center_caption()->modulate.a, 0.5, 0.03);
    advance(1.0);
    // About 1.3 s into the caption: a 2 s one is full from 0.6 s and starts to fade out at 1.4 s.
    EXPECT_NEAR(player->get_center_caption()->modulate.a, 1.0, 1e-9) << "held";
    run_playing();
    EXPECT_FALSE(player->get_center_caption()->is_visible());
    EXPECT_FALSE(player->get_top_bar()->is_visible());
    EXPECT_FALSE(player->get_bottom_bar()->is_visible());
    EXPECT_TRUE(player->get_fade()->is_visible()) << "the clean-up leaves the fade to the steps";
}

TEST_F(CutscenePlayerTest, ChatLinesGoToTheGameLogInTheWispsColour) {
    // A chat step without text still posts a line, with nothing between its colour tags.
    run({{.op = "chat", .secs = 0.1, .text = "warm"}, {.op = "chat", .secs = 0.1}});
    EXPECT_EQ(host->messages,
              (std::vector<String>{"[color=#9fe6ff]warm[/color]", "[color=#9fe6ff][/color]"}));
}

TEST_F(CutscenePlayerTest, TheBonfireSceneRunsEndToEnd) {
    // The town's five NPCs, and one that has nothing to do with the scene.
    std::vector<Node2D*> npcs;
    // The order matters: the checks below take the first five as the ones the scene hides and the
    // last as the one it leaves alone.
    for (const char* id : {"elder", "mara", "old_moss", "fishing_tutor", "innkeeper", "michael"}) {
        npcs.push_back(host->entities->add_child(std::make_unique<FakeNpc>(id)));
    }
    // Away from both tiles the scene walks to; a player already there would not be asked to move.
    host->tile = town({40, 40});
    const CutsceneDefinition& scene = CutsceneDB::get_scene("awakening_bonfire");
    ASSERT_EQ(scene.steps.size(), 36u);
    EXPECT_EQ(scene.zone, "town");
    player->play("awakening_bonfire", host);
    ASSERT_TRUE(player->is_playing());
    advance(0.85);
    // The actors stand in at once.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(npcs[i]->is_visible()) << i;
    EXPECT_TRUE(npcs[5]->is_visible());
    // The actors join the group as they are built and must be taken out again, or there would be
    // eleven. Hidden NPCs stay in it.
    EXPECT_EQ(tree.get_nodes_in_group("shop_npc").size(), 6u) << "actors left the group";
    // Negative indices count from the end. The five actors are the newest children, so -5 is the
    // first of them and -3 the third. A node added after them would shift both.
    auto* elder = dynamic_cast<Node2D*>(host->entities->get_child(-5));
    ASSERT_NE(elder, nullptr);
    // Actors stand 8 px below the tile's centre: 24 px down from its top edge, not 16.
    EXPECT_EQ(elder->position, Vector2(town({55, 43}).x * 32 + 16.0, town({55, 43}).y * 32 + 24.0));
    auto* patron = host->entities->get_child(-3);
    EXPECT_FALSE(dynamic_cast<AnimatedSprite2D*>(elder->get_child(0))->flip_h);
    EXPECT_TRUE(dynamic_cast<AnimatedSprite2D*>(patron->get_child(0))->flip_h);

    const double secs = run_playing();
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(finished, (std::vector<String>{"awakening_bonfire"}));
    EXPECT_EQ(events, (std::vector<String>{"bond"}));
    EXPECT_EQ(host->moves, (std::vector<Vector2i>{town({55, 47}), town({54, 48})}));
    EXPECT_EQ(host->messages.size(), 4u);
    ASSERT_EQ(host->tints.size(), 2u);
    EXPECT_EQ(host->tints[1], Color(1.0f, 0.9f, 0.78f)) << "the scene leaves the morning tint on";
    // Five lines of 12 s each with no press, the walks and every timed step.
    EXPECT_GT(secs, 5 * 12.0 + 30.0);
    for (Node2D* npc : npcs) EXPECT_TRUE(npc->is_visible()) << npc->get_name();
    tree.step(DT);
    EXPECT_EQ(host->entities->get_child_count(), 7u) << "the player and the six NPCs; actors and wisp freed";
    EXPECT_EQ(host->camera->get_parent(), host->player);
    EXPECT_FALSE(player->get_top_bar()->is_visible());
    EXPECT_NEAR(player->get_fade()->color.a, 0.0, 1e-9);
    EXPECT_FALSE(player->get_blocker()->is_visible());
}

TEST_F(CutscenePlayerTest, TheSceneIsRegisteredUnderItsOwnPath) {
    // The node is never put into a tree, so the children found below must come from its
    // construction alone.
    CutscenePlayer::register_scene();
    std::unique_ptr<Node> node = SceneRegistry::instantiate("client/ui/CutscenePlayer");
    auto* made = dynamic_cast<CutscenePlayer*>(node.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->caption_auto_secs, 12.0);
    for (const char* path :
         {"Blocker", "TopBar", "BottomBar", "BottomBar/Caption", "BottomBar/Caption/Speaker",
          "BottomBar/Caption/Text", "Flash", "Fade", "CenterCaption"}) {
        EXPECT_NE(made->get_node_or_null(path), nullptr) << path;
    }
    // The registry outlives the test, and the fixture's own scope does not take out this path.
    SceneRegistry::unregister_scene("client/ui/CutscenePlayer");
}

}  // namespace

namespace {

TEST_F(CutscenePlayerTest, TheBonfireActorsAreVillagersThatLeaveTheNpcGroup) {
    // Puts the game's own actor scenes in the registry after the fixture has registered its fakes;
    // the cast to `TalkNpc` below would fail on a fake.
    CutsceneActors::register_scenes();
    std::vector<CutsceneStep> actor_steps;
    for (const CutsceneStep& step : CutsceneDB::get_scene("awakening_bonfire").steps) {
        if (step.op == "actor") actor_steps.push_back(step);
    }
    ASSERT_EQ(actor_steps.size(), CutsceneActors::ACTORS.size());
    // Without a wait the scene would end inside `play`, and the clean-up would remove the actors
    // before they are looked at.
    actor_steps.push_back({.op = "wait"});
    start(actor_steps);
    ASSERT_EQ(host->entities->get_child_count(), 6u);
    for (size_t i = 0; i < CutsceneActors::ACTORS.size(); ++i) {
        // Child 0 is the local player, so actor `i` is child `i + 1`, in the order of the steps.
        auto* actor = dynamic_cast<TalkNpc*>(host->entities->get_child(static_cast<int>(i) + 1));
        ASSERT_NE(actor, nullptr) << actor_steps[i].scene;
        EXPECT_EQ(actor->get_npc_id(), actor_steps[i].id);
        EXPECT_FALSE(actor->is_in_group(ShopNpc::GROUP)) << actor_steps[i].id;
        EXPECT_EQ(actor->get_sprite()->flip_h, actor_steps[i].flip) << actor_steps[i].id;
    }
    // No other NPCs were added here, so the group must be quite empty.
    EXPECT_TRUE(tree.get_nodes_in_group(ShopNpc::GROUP).empty());
    run_playing();
}

}  // namespace

namespace {

// One frame drawn with the real fonts while a line is spoken: both bars black across the
// screen, the world showing between them, the speaker's name in its gold. Set
// CLIENT_UI_SCREENSHOT to a path to keep it.
TEST(CutscenePlayerScreenshot, BarsFrameTheWorldAndTheLineSitsInTheBottomBar) {
    TextMetrics::set(nullptr);
    if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
    Offscreen screen({1280, 720});
    ASSERT_TRUE(screen.ok);
    SceneTree tree;
    Gui gui(tree);
    gui.set_viewport_size({1280, 720});
    auto* host = tree.get_root()->add_child(std::make_unique<FakeHost>());
    auto* layer = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
    auto* player = layer->add_child(std::make_unique<CutscenePlayer>());
    const std::array<CutsceneStep, 2> steps = {
        {{.op = "bars"}, {.op = "say", .speaker = "Elder", .text = "Sit."}}};
    const std::array<CutsceneDefinition, 1> scenes = {{{.id = "shot", .zone = "town", .steps = steps}}};
    CutsceneDBTestScope scope(scenes);
    player->play("shot", host);
    // 60 frames are 0.9375 s: the bars have finished their slide and the line is up.
    for (int i = 0; i < 60; ++i) tree.step(DT);
    Gui::flush_layouts();
    // White stands for the world, so any pixel the bars leave free is easy to tell from black.
    const Image img = screen.frame(tree.get_root(), Color(1, 1, 1, 1));
    if (const char* keep = std::getenv("CLIENT_UI_SCREENSHOT")) img.save_png(keep);

    // Both edges and the middle, to show that the bars span the full width. Row 63 is the last of
    // the 64 px top bar; rows 66 and 597 lie a few pixels clear of the two bars, and the bottom
    // one begins at row 600.
    for (int x : {0, 640, 1279}) {
        EXPECT_TRUE(near_color(img.get_pixel(x, 2), Color(0, 0, 0, 1))) << x;
        EXPECT_TRUE(near_color(img.get_pixel(x, 63), Color(0, 0, 0, 1))) << x;
        EXPECT_TRUE(near_color(img.get_pixel(x, 66), Color(1, 1, 1, 1))) << x;
        EXPECT_TRUE(near_color(img.get_pixel(x, 600 - 3), Color(1, 1, 1, 1))) << x;
        EXPECT_TRUE(near_color(img.get_pixel(x, 719), Color(0, 0, 0, 1))) << x;
    }
    const Rect2 name = player->get_speaker_label()->get_global_rect();
    // Letters cover little of the label and their edges are blended, so one pixel near the gold
    // within the first 60 px is enough.
    bool gold = false;
    for (int y = static_cast<int>(name.position.y); y < static_cast<int>(name.end().y); ++y)
        for (int x = static_cast<int>(name.position.x); x < static_cast<int>(name.position.x) + 60; ++x)
            gold |= near_color(img.get_pixel(x, y), Color(1.0f, 0.86f, 0.35f), 30);
    EXPECT_TRUE(gold);
    EXPECT_GE(name.position.y, 600.0);
}

}  // namespace
