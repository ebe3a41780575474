// Combat presentation over stand-in views that write down what they are told: hits, misses and
// deaths with their sounds, vibrations, hitsplats, swings, projectiles and retaliation in
// handler order; energy orbs; the special attacks' telegraphs and landings, hostile figures
// included; the energy axe's round and the marks it leaves on trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "client/client.h"
#include "client/entities/energy_axe.h"
#include "client/entities/energy_orb.h"
#include "client/entities/projectile.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/ui/panel_fixture.h"
#include "client/vfx/enemy_beam.h"
#include "client/vfx/eye_orb.h"
#include "client/vfx/wisp_orb.h"
#include "platform/audio/audio_server.h"
#include "platform/core/scene_registry.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/vibration_device.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"
#include "support/fake_audio_backend.h"
#include "support/log_capture.h"

namespace {

using M = NetMsg;

// What every stand-in did, in order, across views, sounds, the motor and the wire.
std::vector<String>* g_events = nullptr;
// What FakeEnemy::play_steps answers. It is global because the scene factories build enemies
// without arguments, and the CombatTest constructor sets it back to true so that one test's choice
// does not reach the next.
bool g_enemy_has_steps = true;

// Events are dropped while no fixture is listening. The fixture's destructor relies on this when
// it clears the pointer before its last frame.
void note(const String& e) {
    if (g_events) g_events->push_back(e);
}

// Turns a hitsplat colour into a word that can stand in an event line. Channels are compared with
// a small tolerance because they are floats, while alpha must be exactly 1; an unexpected colour
// becomes "other" and so shows up in the failed comparison.
String colour_name(Color c) {
    const struct {
        const char* name;
        Color colour;
    } names[] = {{"yellow", Color(1.0f, 1.0f, 0.0f)},
                 {"red", Color(1.0f, 0.2f, 0.2f)},
                 {"orange", Color(1.0f, 0.6f, 0.0f)},
                 {"blue", Color(0.25f, 0.45f, 1.0f)}};
    for (const auto& n : names)
        if (std::abs(c.r - n.colour.r) < 1e-4f && std::abs(c.g - n.colour.g) < 1e-4f &&
            std::abs(c.b - n.colour.b) < 1e-4f && c.a == 1.0f)
            return n.name;
    return "other";
}

// Wraps the local or the remote player class, with the username telling the two apart in the log.
// Flagging is noted and then passed on to the real class; a hitsplat is noted and goes no further,
// so no splat is drawn.
template <typename Base>
class FakeAvatar : public Base {
public:
    void flag_combat() override {
        note(this->get_username() + ".flag");
        Base::flag_combat();
    }
    void show_hitsplat(int amount, Color colour) override {
        note(str_format("%s.hitsplat %d %s", this->get_username().c_str(), amount,
                        colour_name(colour).c_str()));
    }
};

// Stands in for every enemy scene, with enemy_type telling the views apart. Turning and dying also
// run the Goblin code, since later behaviour such as the beam's direction needs a view that has
// really turned; flags, hitsplats and swings are just noted.
class FakeEnemy : public Goblin {
public:
    void flag_combat() override { note(enemy_type + ".flag"); }
    void show_hitsplat(int amount, Color colour) override {
        note(str_format("%s.hitsplat %d %s", enemy_type.c_str(), amount, colour_name(colour).c_str()));
    }
    void face_toward(Vector2 p) override {
        // Rounded to whole pixels, in the same format as CombatTest::at(), so that both sides of a
        // comparison produce the same text.
        note(str_format("%s.face %.0f,%.0f", enemy_type.c_str(), p.x, p.y));
        Goblin::face_toward(p);
    }
    void play_attack() override { note(enemy_type + ".attack"); }
    // Notes each step as stem and seconds with two decimals, then reports whether the view could
    // play them. A false answer makes the client fall back to a plain swing for a charge.
    bool play_steps(const std::vector<Step>& steps) override {
        String line = enemy_type + ".steps";
        for (const Step& s : steps) line += str_format(" %s:%.2f", s.stem.c_str(), s.seconds);
        note(line);
        return g_enemy_has_steps;
    }
    void play_death() override {
        note(enemy_type + ".death");
        Goblin::play_death();
    }
};

// Names a projectile's target for the log. A null or unrelated node fails both casts and gives
// "?".
String who(Node* n) {
    if (auto* enemy = dynamic_cast<Goblin*>(n)) return enemy->enemy_type;
    if (auto* avatar = dynamic_cast<Avatar*>(n)) return avatar->get_username();
    return "?";
}

// Has two bases because the client needs a node to put into the tree and a Projectile to launch.
// It notes the launch and queues itself for deletion at once, so there is no flight to wait for
// and nothing is left over for the next case.
class FakeProjectile : public Node2D, public Projectile {
public:
    explicit FakeProjectile(String scene) : Node2D("Projectile"), _scene(std::move(scene)) {}
    void launch(Vector2 from, Node2D* target) override {
        note(str_format("launch %s from %.0f,%.0f at %s", _scene.c_str(), from.x, from.y,
                        who(target).c_str()));
        queue_free();
    }

private:
    String _scene;
};

class LoggingAudio : public FakeAudioBackend {
public:
    VoiceId play(const std::shared_ptr<AudioStream>& stream, float gain, bool loop) override {
        // The file's stem names the sound, so "hit_melee.ogg" is logged as "sfx hit_melee". A null
        // stream is not logged but still goes to the base, which supplies the voice id.
        if (stream) note("sfx " + std::filesystem::path(stream->path()).stem().string());
        return FakeAudioBackend::play(stream, gain, loop);
    }
};

class LoggingMotor : public VibrationDevice {
public:
    // The strength is ignored; tests compare durations alone.
    void vibrate(int ms, double) override { note(str_format("buzz %d", ms)); }
};

// Town tiles: the zone's origin is (160, 384).
constexpr Vector2i HOME{200, 420};
// The other player's peer id. It shares one number space with no enemy, which lets a test use it
// as an enemy id and expect no match.
constexpr int ANN = 77;
constexpr int SCOUT = 5;
constexpr int SMUGGLER = 6;
constexpr int WATCHER = 7;
// An id that enter_world() gives to nobody. Tests use it both as an enemy and as a peer to reach
// the paths where a view is absent.
constexpr int UNSHOWN = 99;

// Builds a hit or miss payload. The defaults, no damage and an empty style, keep the projectile
// handler quiet, so tests that care about ids can leave both out.
Dictionary combat(const char* attacker_type, int attacker_id, const char* target_type, int target_id,
                  int damage = 0, const char* style = "") {
    return Dictionary{
        {"attacker_type", attacker_type}, {"attacker_id", attacker_id}, {"target_type", target_type},
        {"target_id", target_id},         {"damage", damage},           {"style", style}};
}

// Collects direct children of one type in child order, which lets tests speak of the first and
// second beam. Nodes queued for deletion are left out because they stay in the tree until a later
// frame, and counting them would mix one case with the next.
template <typename T>
std::vector<T*> children_of(Node* parent) {
    std::vector<T*> out;
    for (size_t i = 0; i < parent->get_child_count(); ++i)
        if (auto* t = dynamic_cast<T*>(parent->get_child(static_cast<int>(i)));
            t && !t->is_queued_for_deletion())
            out.push_back(t);
    return out;
}

class CombatTest : public PanelTest {
protected:
    CombatTest() {
        g_events = &events;
        g_enemy_has_steps = true;
        Client::register_scenes();
        SceneRegistry::register_scene(String(LocalPlayer::SCENE),
                                      [] { return std::make_unique<FakeAvatar<LocalPlayer>>(); });
        SceneRegistry::register_scene(String(RemotePlayer::SCENE),
                                      [] { return std::make_unique<FakeAvatar<RemotePlayer>>(); });
        for (const String& scene : Client::enemy_scenes())
            SceneRegistry::register_scene(scene, [] { return std::make_unique<FakeEnemy>(); });
        std::vector<String> projectiles{String(Client::SPELL_PROJECTILE_SCENE)};
        for (const auto& [kind, scene] : Client::ENEMY_PROJECTILES) projectiles.emplace_back(scene);
        for (const String& scene : projectiles) {
            // The part after the last slash is what the launch line shows, such as
            // "ShotProjectile". The factory captures it by value because it outlives the loop.
            const String name = scene.substr(scene.rfind('/') + 1);
            SceneRegistry::register_scene(scene, [name] { return std::make_unique<FakeProjectile>(name); });
        }
        // The sounds have to exist as files, since the log line is made from the path of the
        // stream. Their content is a placeholder and no real audio.
        for (const char* sound : {"hit_melee", "miss", "death", "absorb"}) {
            const std::filesystem::path p =
                std::filesystem::path(content_dir()) / "audio/sfx" / (String(sound) + ".ogg");
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "ogg";
        }
        // Installing returns the server that was there before. It is held so that the destructor
        // can put it back.
        _previous_audio =
            AudioServer::install(std::make_unique<AudioServer>(std::make_unique<LoggingAudio>()));
        add(std::make_unique<AudioManager>());
        add_settings();
        add(std::make_unique<Haptics>(std::make_unique<LoggingMotor>(), false, /*web_touch=*/true));
        client = add(std::make_unique<Client>());
        // Replaces the wire: a message becomes a "send" line, and returning true tells the client
        // that it went out.
        client->get_network_handler()->set_sender([](int32_t type, const Dictionary& payload) {
            note(str_format("send %d %s", type, Variant(payload).to_string().c_str()));
            return true;
        });
        // Asked of the client and not assumed, so the payloads and tick rows name the same peer
        // that the client takes for itself.
        me = client->get_local_peer_id();
    }
    ~CombatTest() override {
        g_events = nullptr;
        if (Node* audio = tree.get_root()->get_node_or_null("AudioManager")) audio->queue_free();
        frame(0.0);
        AudioServer::install(std::move(_previous_audio));
        Client::register_scenes();
    }

    // The player at HOME, ann two tiles east, three enemies south-east.
    void enter_world() {
        client->_on_login_succeeded(Dictionary{{"zone", "town"}, {"username", "me"}});
        frame();
        // Names and types arrive here and positions arrive in the tick below. Both have to be in
        // before the views can be looked up.
        client->_on_entity_info(
            Dictionary{{"p", Array{Array{ANN, "ann", "", 10}}},
                       {"e", Array{Array{SCOUT, "goblin_scout", 8}, Array{SMUGGLER, "smuggler", 18},
                                   Array{WATCHER, "watcher", 150}}}});
        PackedInt32Array p;
        PackedInt32Array e;
        TickCodec::put_player(p, me, HOME, 10, false, false);
        TickCodec::put_player(p, ANN, HOME + Vector2i(2, 0), 10, false, false);
        TickCodec::put_enemy(e, SCOUT, HOME + Vector2i(1, 1), 8);
        TickCodec::put_enemy(e, SMUGGLER, HOME + Vector2i(3, 0), 18);
        TickCodec::put_enemy(e, WATCHER, HOME + Vector2i(0, 4), 150);
        // One tick places everybody at once. The watcher stands four tiles straight south of the
        // player, which the beam and burst tests build on.
        client->_on_tick_state(Dictionary{{"p", p}, {"e", e}});
        ASSERT_NE(client->get_enemy_view(SMUGGLER), nullptr);
        ASSERT_NE(client->get_remote_player(ANN), nullptr);
        // Drops what logging in and appearing caused, so that a test's first take() holds its own
        // events alone.
        events.clear();
    }
    // Each payload through one handler, with what the stand-ins then did.
    struct Expect {
        Dictionary payload;
        std::vector<String> want;
    };
    // Calls a single handler through a member pointer, so other handlers of the same message add
    // nothing to the result. Each case is compared in full and in order, and take() empties the
    // list, so cases do not leak into one another.
    void expect_each(void (Client::*handler)(const Dictionary&), const std::vector<Expect>& cases) {
        for (const Expect& c : cases) {
            (client->*handler)(c.payload);
            EXPECT_EQ(take(), c.want) << Variant(c.payload).to_string();
        }
    }
    // Goes in where a decoded message would, so all handlers connected to that type run in their
    // connected order.
    void emit(int64_t type, const Dictionary& payload) {
        client->get_network_handler()->handle_message(type, payload);
    }
    // Hands over the events and leaves an empty list behind.
    std::vector<String> take() { return std::exchange(events, {}); }
    // Only the events that begin with one of the prefixes.
    std::vector<String> take(std::initializer_list<const char*> prefixes) {
        std::vector<String> out;
        // This empties the whole list. Events that match no prefix are discarded and cannot be
        // taken afterwards.
        for (const String& e : take())
            for (const char* p : prefixes)
                if (e.rfind(p, 0) == 0) out.push_back(e);
        return out;
    }
    // Builds the line the sender would note for an attack on this enemy, with the same Variant
    // formatting, so the two strings can be compared directly.
    String attack_sent(int enemy_id) const {
        return str_format(
            "send %d %s", M::MSG_ATTACK,
            Variant(Dictionary{{"target_type", "enemy"}, {"target_id", enemy_id}}).to_string().c_str());
    }
    String at(Vector2 p) const { return str_format("%.0f,%.0f", p.x, p.y); }
    Vector2 centre(Vector2i tile) const { return WorldMap::tile_center(tile); }
    void run_for(double seconds) {
        // Advances in frames of at most 0.05 s, so 0.12 runs as 0.05, 0.05 and 0.02. The small
        // threshold stops a rounding remainder from adding one more frame.
        for (; seconds > 1e-9; seconds -= 0.05) frame(std::min(0.05, seconds));
    }

    Client* client = nullptr;
    int me = 0;
    std::vector<String> events;

private:
    std::unique_ptr<AudioServer> _previous_audio;
};

}  // namespace

// ---- hits and misses, in handler order ----

TEST_F(CombatTest, AHitAndAMissRunTheirHandlersInOrder) {
    enter_world();
    const Vector2 mine = centre(HOME);
    // An enemy's projectile starts 12 px above the centre of its tile.
    const Vector2 smuggler_top = centre(HOME + Vector2i(3, 0)) + Vector2(0, -12);
    // The expected order is flags, sound, the retaliation message, the hitsplat with its
    // vibration, the turn and swing, and last the projectile. Reordering the handlers' connections
    // would fail here even if each handler were right.
    emit(M::MSG_COMBAT_HIT, combat("enemy", SMUGGLER, "player", me, 3, "ranged"));
    EXPECT_EQ(take(), (std::vector<String>{"smuggler.flag", "me.flag", "sfx hit_melee", attack_sent(SMUGGLER),
                                           "me.hitsplat 3 red", "buzz 45", "smuggler.face " + at(mine),
                                           "smuggler.attack",
                                           "launch ShotProjectile from " + at(smuggler_top) + " at me"}));

    // A miss has its own order: the projectile leaves before the swing, and the sound and the
    // splat come last. It sends no retaliation and does not vibrate.
    emit(M::MSG_COMBAT_MISS, combat("enemy", SMUGGLER, "player", me, 0, "ranged"));
    EXPECT_EQ(take(),
              (std::vector<String>{
                  "smuggler.flag", "me.flag", "launch ShotProjectile from " + at(smuggler_top) + " at me",
                  "smuggler.face " + at(mine), "smuggler.attack", "sfx miss", "me.hitsplat 0 blue"}));
}

TEST_F(CombatTest, HitsplatsTakeTheTargetsColour) {
    enter_world();
    struct Case {
        Dictionary payload;
        bool hit;
        std::vector<String> want;
    };
    // The colour follows who was struck: yellow for an enemy, red for this player, orange for
    // another player, and blue for a miss on anybody. An absent view, an unknown target type or an
    // empty payload shows nothing.
    const Case cases[] = {
        {combat("player", me, "enemy", SCOUT, 4), true, {"goblin_scout.hitsplat 4 yellow"}},
        {combat("player", me, "enemy", SCOUT), false, {"goblin_scout.hitsplat 0 blue"}},
        {combat("enemy", SCOUT, "player", me, 3), true, {"me.hitsplat 3 red", "buzz 45"}},
        // Nothing to feel when nothing was lost.
        {combat("enemy", SCOUT, "player", me, 0), true, {"me.hitsplat 0 red"}},
        {combat("enemy", SCOUT, "player", me), false, {"me.hitsplat 0 blue"}},
        {combat("enemy", SCOUT, "player", ANN, 2), true, {"ann.hitsplat 2 orange"}},
        {combat("enemy", SCOUT, "player", ANN), false, {"ann.hitsplat 0 blue"}},
        {combat("player", me, "enemy", UNSHOWN, 4), true, {}},
        {combat("enemy", SCOUT, "player", UNSHOWN, 4), true, {}},
        {combat("enemy", SCOUT, "npc", SCOUT, 4), true, {}},
        {Dictionary{}, true, {}},
    };
    for (const Case& c : cases) {
        if (c.hit) {
            client->_on_combat_hit_hitsplat(c.payload);
        } else {
            client->_on_combat_miss_hitsplat(c.payload);
        }
        EXPECT_EQ(take(), c.want) << Variant(c.payload).to_string();
    }
}

TEST_F(CombatTest, FlaggingMarksTheAttackerThenTheTargetWhenShown) {
    enter_world();
    // Each end is resolved on its own, so in the last row the unknown attacker type is skipped
    // even though its id belongs to the scout, and the target is still flagged.
    expect_each(&Client::_on_combat_activity,
                {
                    {combat("player", me, "enemy", SCOUT), {"me.flag", "goblin_scout.flag"}},
                    {combat("enemy", SCOUT, "player", ANN), {"goblin_scout.flag", "ann.flag"}},
                    {combat("player", ANN, "player", me), {"ann.flag", "me.flag"}},
                    {combat("enemy", UNSHOWN, "player", UNSHOWN), {}},
                    {combat("npc", SCOUT, "enemy", SCOUT), {"goblin_scout.flag"}},
                });
}

TEST_F(CombatTest, AutoRetaliateAnswersOnlyAnEnemyHittingThisPlayer) {
    enter_world();
    const struct {
        bool on;
        Dictionary payload;
        bool sends;
    } cases[] = {
        {true, combat("enemy", SCOUT, "player", me, 1), true},
        {false, combat("enemy", SCOUT, "player", me, 1), false},
        {true, combat("enemy", SCOUT, "player", ANN, 1), false},
        {true, combat("player", ANN, "player", me, 1), false},
        {true, combat("enemy", -1, "player", me, 1), false},
        {true, combat("player", me, "enemy", SCOUT, 1), false},
        // An enemy out of sight is still answered: the server knows it.
        {true, combat("enemy", UNSHOWN, "player", me, 1), true},
    };
    for (const auto& c : cases) {
        client->set_auto_retaliate(c.on);
        client->_on_combat_hit_auto_retaliate(c.payload);
        // Looks at sent messages alone, as retaliation is the one effect in question.
        const std::vector<String> sent = take({"send"});
        if (c.sends) {
            EXPECT_EQ(sent,
                      std::vector<String>{attack_sent(static_cast<int>(c.payload.get_int("attacker_id")))});
        } else {
            EXPECT_TRUE(sent.empty()) << Variant(c.payload).to_string();
        }
    }
}

TEST_F(CombatTest, AnEnemyTurnsToThePlayerItAttacksBeforeItSwings) {
    enter_world();
    // The turn needs a shown player as its target, while the swing needs just a shown attacker.
    // That is why the second row swings without turning, and the last row, with no attacker view,
    // does neither.
    expect_each(&Client::_on_combat_hit_attack_anim,
                {
                    {combat("enemy", SCOUT, "player", ANN),
                     {"goblin_scout.face " + at(centre(HOME + Vector2i(2, 0))), "goblin_scout.attack"}},
                    {combat("enemy", SCOUT, "player", UNSHOWN), {"goblin_scout.attack"}},
                    // An enemy id in the target is no player to face, even when a peer has that number.
                    {combat("enemy", SCOUT, "enemy", ANN), {"goblin_scout.attack"}},
                    {combat("player", me, "enemy", SCOUT), {}},
                    {combat("enemy", UNSHOWN, "player", me), {}},
                });
}

TEST_F(CombatTest, ProjectilesFlyOnlyForRangedStylesBetweenShownEnds) {
    enter_world();
    LogCapture logs;
    const Vector2 mine = centre(HOME);
    const Vector2 anns = centre(HOME + Vector2i(2, 0));
    const String from_scout = at(centre(HOME + Vector2i(1, 1)) + Vector2(0, -12));
    const String from_watcher = at(centre(HOME + Vector2i(0, 4)) + Vector2(0, -12));
    // Melee and an empty style launch nothing. A player's shot starts at its centre and an enemy's
    // 12 px higher; the watcher has a projectile of its own, while the scout's magic uses the
    // common spell projectile.
    expect_each(&Client::_on_combat_hit_projectile,
                {
                    {combat("player", me, "enemy", SCOUT, 0, "melee"), {}},
                    {combat("player", me, "enemy", SCOUT, 0, ""), {}},
                    {combat("player", me, "enemy", SCOUT, 0, "will"),
                     {"launch SpellProjectile from " + at(mine) + " at goblin_scout"}},
                    {combat("player", ANN, "enemy", SCOUT, 0, "archery"),
                     {"launch SpellProjectile from " + at(anns) + " at goblin_scout"}},
                    {combat("enemy", SCOUT, "player", ANN, 0, "magic"),
                     {"launch SpellProjectile from " + from_scout + " at ann"}},
                    {combat("enemy", WATCHER, "player", me, 0, "magic"),
                     {"launch EyeProjectile from " + from_watcher + " at me"}},
                    {combat("player", UNSHOWN, "enemy", SCOUT, 0, "ranged"), {}},
                    {combat("npc", SCOUT, "enemy", SCOUT, 0, "ranged"), {}},
                    {combat("player", me, "enemy", UNSHOWN, 0, "ranged"), {}},
                    {combat("player", me, "player", UNSHOWN, 0, "ranged"), {}},
                });
    // An end that is merely not shown is an ordinary event and is not logged, unlike the unknown
    // target type "chest" below, which is an error.
    EXPECT_EQ(logs.count_containing("could not resolve target node"), 0u);
    client->_on_combat_miss_projectile(combat("player", me, "chest", 1, 0, "ranged"));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Client] _spawn_spell_projectile: could not resolve target node"));
}

TEST_F(CombatTest, HostileIdsAndDamageNameNobody) {
    enter_world();
    // With SCOUT equal to 5, this is 4294967301, and its lower 32 bits are 5 again.
    const int64_t wrapped = (int64_t{1} << 32) + SCOUT;  // would be SCOUT if cut to 32 bits
    Dictionary hostile = combat("player", me, "enemy", 0, 0, "ranged");
    // Set after the payload is built, because combat() takes an int and could not carry this
    // value.
    hostile["target_id"] = wrapped;
    hostile["damage"] = std::numeric_limits<int64_t>::max();
    emit(M::MSG_COMBAT_HIT, hostile);
    // Neither a flag or splat on the scout nor a projectile toward it may appear. The filter drops
    // the attacker's own events, which are legitimate.
    EXPECT_EQ(take({"goblin_scout", "launch"}), std::vector<String>{});
    // Each field holds a type the handlers do not expect. The hit sound remains because it depends
    // on nobody being found.
    Dictionary typed{{"attacker_type", 7}, {"target_type", Array{}}, {"damage", "lots"}, {"style", 1.5}};
    emit(M::MSG_COMBAT_HIT, typed);
    EXPECT_EQ(take(), std::vector<String>{"sfx hit_melee"});
}

// ---- deaths ----

TEST_F(CombatTest, AKilledEnemyDiesAndLeavesTheTableAtOnce) {
    enter_world();
    emit(M::MSG_ENEMY_DIED, Dictionary{{"enemy_id", SCOUT}});
    EXPECT_EQ(take(), (std::vector<String>{"sfx death", "goblin_scout.death"}));
    // No frame has run since the message, so this proves that the view leaves the table while its
    // death is still being played, and its tile can no longer be clicked as an enemy.
    EXPECT_EQ(client->get_enemy_view(SCOUT), nullptr);
    EXPECT_EQ(client->get_enemy_at_tile(HOME + Vector2i(1, 1)), -1);
    // The sound does not depend on finding the view.
    emit(M::MSG_ENEMY_DIED, Dictionary{{"enemy_id", UNSHOWN}});
    EXPECT_EQ(take(), std::vector<String>{"sfx death"});
}

TEST_F(CombatTest, OnlyTheLocalPlayersDeathIsFelt) {
    enter_world();
    LogCapture logs;
    // Another player's death gives neither a sound nor a vibration through this message.
    emit(M::MSG_PLAYER_DIED, Dictionary{{"peer_id", ANN}});
    EXPECT_TRUE(take().empty());
    emit(M::MSG_PLAYER_DIED, Dictionary{{"peer_id", me}});
    EXPECT_EQ(take(), (std::vector<String>{"sfx death", "buzz 350"}));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Local player died — next tick will restore HP."));
}

// ---- energy orbs ----

TEST_F(CombatTest, EnergyOrbsLieUntilTheGuardianAbsorbsThem) {
    enter_world();
    emit(M::MSG_ENERGY_ORB_SPAWN,
         Dictionary{{"orb_id", 3}, {"tile", Dictionary{{"x", HOME.x}, {"y", HOME.y}}}, {"tier", 2}});
    // The same id again is ignored: one orb remains, and it keeps tier 2 from the first message.
    emit(M::MSG_ENERGY_ORB_SPAWN,
         Dictionary{{"orb_id", 3}, {"tile", Dictionary{{"x", 1}, {"y", 1}}}, {"tier", 5}});
    ASSERT_EQ(children_of<EnergyOrb>(client->get_entities()).size(), 1u);
    auto* orb = dynamic_cast<EnergyOrb*>(client->get_energy_orb(3));
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->get_tier(), 2);

    client->_spawn_guardian();
    auto* guardian = dynamic_cast<GuardianVisual*>(client->get_guardian());
    ASSERT_NE(guardian, nullptr);
    frame();
    emit(M::MSG_ENERGY_ABSORBED, Dictionary{{"orb_id", 3}, {"wp_restored", 5}});
    EXPECT_EQ(take(), std::vector<String>{"sfx absorb"});
    EXPECT_EQ(client->energy_orb_count(), 0u);
    EXPECT_TRUE(orb->is_absorbing());
    // A NodeRef becomes null once its node is freed, so the orb can be asked about after its
    // flight without touching freed memory.
    NodeRef<EnergyOrb> flying = orb;
    ASSERT_NE(guardian->get_orb(), nullptr);
    // Stops 0.05 s before the flight ends, where the guardian's glow must still be at rest. The
    // next 0.12 s carries the orb about 0.07 s past its end.
    run_for(EnergyOrb::ABSORB_SECONDS - 0.05);
    EXPECT_DOUBLE_EQ(guardian->get_orb()->get_glow(), 1.0);
    run_for(0.12);
    EXPECT_EQ(flying.get(), nullptr);
    EXPECT_GT(guardian->get_orb()->get_glow(), 1.0) << "the guardian sparkles as the orb arrives";

    // An orb that is not held still sounds.
    emit(M::MSG_ENERGY_ABSORBED, Dictionary{{"orb_id", 44}});
    EXPECT_EQ(take(), std::vector<String>{"sfx absorb"});
}

TEST_F(CombatTest, WithoutTheGuardianAnAbsorbedOrbGoesAtOnce) {
    enter_world();
    client->_on_energy_orb_spawn(8, HOME, 1);
    NodeRef<Node> orb = client->get_energy_orb(8);
    ASSERT_NE(orb.get(), nullptr);
    client->_on_energy_absorbed(8, 1);
    // No frame has run since the absorption, so get_live() is asked here, where a node merely
    // waiting for deletion must already count as gone.
    EXPECT_EQ(orb.get_live(), nullptr);
    // The id is free for a new orb.
    client->_on_energy_orb_spawn(8, HOME, 3);
    EXPECT_NE(client->get_energy_orb(8), nullptr);
}

// ---- special attacks ----

namespace {

// Builds a special attack with its two tiles and leaves out "ticks", so the client's own default
// length applies unless a test adds one.
Dictionary special(int enemy_id, const char* kind, const char* phase, Vector2i from, Vector2i to) {
    return Dictionary{{"enemy_id", enemy_id}, {"kind", kind}, {"phase", phase}, {"from_x", from.x},
                      {"from_y", from.y},     {"to_x", to.x}, {"to_y", to.y}};
}

}  // namespace

TEST_F(CombatTest, EachSpecialAttackTelegraphsThenLands) {
    enter_world();
    LogCapture logs;
    const Vector2i from = HOME + Vector2i(0, 4);
    const Vector2i to = HOME;
    const String face_player = "watcher.face " + at(centre(to));
    struct Case {
        const char* kind;
        const char* phase;
        // A nil value leaves the key out of the payload, which tests the default and not a zero.
        Variant ticks;
        std::vector<String> want;
        size_t beams;
        size_t orbs;
    };
    // A beam charge takes 0.51 s and 0.60 s per tick for its two steps, so three ticks give 1.53
    // and 1.80, and the default of two gives 1.02 and 1.20. A sweep strike holds 0.60 s per tick:
    // 4.80 for the default eight and 3.00 for five. Sweep strikes, spins and bursts do not turn
    // the watcher.
    const Case cases[] = {
        {"beam", "charge", Variant(), {face_player, "watcher.steps beam_start:1.02 beam:1.20"}, 0, 0},
        {"beam", "charge", 3, {face_player, "watcher.steps beam_start:1.53 beam:1.80"}, 0, 0},
        {"beam", "strike", Variant(), {face_player, "watcher.steps beam:0.45 beam_end:0.40"}, 1, 0},
        {"sweep", "charge", 3, {face_player, "watcher.steps beam_start:1.53 beam:1.80"}, 0, 0},
        {"sweep", "strike", Variant(), {"watcher.steps beam:4.80 beam_end:0.40"}, 1, 0},
        {"sweep", "strike", 5, {"watcher.steps beam:3.00 beam_end:0.40"}, 1, 0},
        {"spin", "charge", Variant(), {"watcher.steps spin_start:0.30 spin:1.70"}, 0, 0},
        {"spin", "strike", Variant(), {"watcher.steps spin_fx:0.50 spin_end:0.30"}, 0, 0},
        {"burst", "charge", Variant(), {"watcher.steps burst_start:0.84 burst:1.20"}, 0, 8},
        {"burst", "strike", Variant(), {"watcher.steps burst:0.40 burst_end:0.30"}, 0, 0},
        // An attack the client does not know still telegraphs with a plain swing.
        {"laser", "charge", Variant(), {"watcher.attack"}, 0, 0},
        {"laser", "strike", Variant(), {}, 0, 0},
    };
    for (const Case& c : cases) {
        Dictionary payload = special(WATCHER, c.kind, c.phase, from, to);
        if (!c.ticks.is_nil()) payload["ticks"] = c.ticks;
        emit(M::MSG_ENEMY_SPECIAL, payload);
        EXPECT_EQ(take(), c.want) << c.kind << " " << c.phase;
        EXPECT_EQ(children_of<EnemyBeam>(client->get_entities()).size(), c.beams) << c.kind << " " << c.phase;
        EXPECT_EQ(children_of<EyeOrb>(client->get_entities()).size(), c.orbs) << c.kind << " " << c.phase;
        // Effects outlive their message, so they are removed and a frame of zero length run before
        // the next case is counted.
        for (Node* n : children_of<EnemyBeam>(client->get_entities())) n->queue_free();
        for (Node* n : children_of<EyeOrb>(client->get_entities())) n->queue_free();
        frame(0.0);
    }
    // One warning for the charge and one for the strike, though just the charge swings.
    EXPECT_EQ(logs.count_containing("[Client] Unknown enemy special 'laser'"), 2u);
}

TEST_F(CombatTest, AViewWithoutTheStepsSwingsOnlyForACharge) {
    enter_world();
    // From here on the views answer that they lack the asked steps.
    g_enemy_has_steps = false;
    emit(M::MSG_ENEMY_SPECIAL, special(WATCHER, "spin", "charge", HOME, HOME));
    EXPECT_EQ(take({"watcher"}),
              (std::vector<String>{"watcher.steps spin_start:0.30 spin:1.70", "watcher.attack"}));
    // The steps are still tried, but a strike gets no substitute swing.
    emit(M::MSG_ENEMY_SPECIAL, special(WATCHER, "spin", "strike", HOME, HOME));
    EXPECT_EQ(take({"watcher"}), (std::vector<String>{"watcher.steps spin_fx:0.50 spin_end:0.30"}));
}

TEST_F(CombatTest, TheBeamLeavesTheMouthAndGoesBehindAnEnemyFacingUp) {
    enter_world();
    const Vector2 watcher = centre(HOME + Vector2i(0, 4));
    // The player stands straight north of the watcher: it faces up.
    emit(M::MSG_ENEMY_SPECIAL, special(WATCHER, "beam", "strike", HOME + Vector2i(0, 4), HOME));
    std::vector<EnemyBeam*> beams = children_of<EnemyBeam>(client->get_entities());
    ASSERT_EQ(beams.size(), 1u);
    // The mouth is 22 px above the watcher's centre and 16 px further in the direction it faces,
    // so facing up puts the start 38 px above the centre.
    EXPECT_EQ(beams[0]->get_global_position(), watcher + Vector2(0, -22) + Vector2(0, -16));
    EXPECT_EQ(beams[0]->z_index, EnemyBeam::LAYER_BEHIND);
    beams[0]->queue_free();
    frame(0.0);

    // Facing down, in front; without the view, from the start tile's centre.
    emit(M::MSG_ENEMY_SPECIAL,
         special(WATCHER, "beam", "strike", HOME + Vector2i(0, 4), HOME + Vector2i(0, 8)));
    // An enemy that is not shown has no mouth or facing to measure from, yet its beam is still
    // drawn.
    emit(M::MSG_ENEMY_SPECIAL, special(UNSHOWN, "beam", "strike", HOME + Vector2i(5, 5), HOME));
    beams = children_of<EnemyBeam>(client->get_entities());
    ASSERT_EQ(beams.size(), 2u);
    // Facing down, the 16 px go the other way and the start is 6 px above the centre.
    EXPECT_EQ(beams[0]->get_global_position(), watcher + Vector2(0, -22) + Vector2(0, 16));
    EXPECT_EQ(beams[0]->z_index, EnemyBeam::LAYER_FRONT);
    EXPECT_EQ(beams[1]->get_global_position(), centre(HOME + Vector2i(5, 5)));
    EXPECT_EQ(beams[1]->z_index, EnemyBeam::LAYER_FRONT);
}

TEST_F(CombatTest, ASweepNeedsItsEnemyAndTakesOnlyPairsAsEnds) {
    enter_world();
    LogCapture logs;
    // A sweep turns about its enemy, so without the view it warns and draws nothing, where a plain
    // beam would still start from its tile.
    Dictionary payload = special(UNSHOWN, "sweep", "strike", HOME, HOME);
    emit(M::MSG_ENEMY_SPECIAL, payload);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] sweep fired by enemy 99, which isn't shown"));
    payload["phase"] = "charge";
    emit(M::MSG_ENEMY_SPECIAL, payload);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(children_of<EnemyBeam>(client->get_entities()).empty());

    payload = special(WATCHER, "sweep", "strike", HOME, HOME);
    // Six entries go in and three ends come out. Bad entries are dropped one by one and do not
    // cost the whole sweep.
    payload["ends"] = Array{Array{1, 2}, Array{3}, "x", Array{"a", 1}, Array{4.0, 5.0, 6}, Array{7, 8}};
    payload["angle"] = 1.5;
    payload["dir"] = -3;
    emit(M::MSG_ENEMY_SPECIAL, payload);
    const std::vector<EnemyBeam*> beams = children_of<EnemyBeam>(client->get_entities());
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_TRUE(beams[0]->is_sweeping());
    EXPECT_EQ(beams[0]->get_end_count(), 3u);
    // No ticks were given, so the default of eight applies: 8 times 0.6 is 4.8 s.
    EXPECT_DOUBLE_EQ(beams[0]->get_hold(), 8 * 0.6);
    EXPECT_DOUBLE_EQ(beams[0]->get_angle(), 1.5);
    // Counter-clockwise: a little later the angle has fallen.
    frame(0.1);
    EXPECT_LT(beams[0]->get_angle(), 1.5);
}

TEST_F(CombatTest, ABurstRingsItsStartAndFliesOneOrbPerGoodRay) {
    enter_world();
    LogCapture logs;
    const Vector2i from = HOME + Vector2i(0, 4);
    // Burst orbs are centred 16 px above the middle of the start tile.
    const Vector2 raised = centre(from) + Vector2(0, -16);
    emit(M::MSG_ENEMY_SPECIAL, special(WATCHER, "burst", "charge", from, HOME));
    std::vector<EyeOrb*> orbs = children_of<EyeOrb>(client->get_entities());
    ASSERT_EQ(orbs.size(), 8u);
    // 34 px across: 17 px out to each side, 0.7 of that up and down.
    double widest = 0.0;
    double tallest = 0.0;
    // The largest distances sideways and up or down over all eight orbs give the two half-axes of
    // the ring, 17 px and 11.9 px.
    for (EyeOrb* orb : orbs) {
        const Vector2 d = orb->position - raised;
        widest = std::max(widest, std::abs(d.x));
        tallest = std::max(tallest, std::abs(d.y));
        // The same 1.2 s as the charge's "burst" step, so the ring lasts as long as that step.
        EXPECT_NEAR(orb->get_life(), 1.2, 1e-9);
    }
    EXPECT_NEAR(widest, 17.0, 1e-9);
    EXPECT_NEAR(tallest, 0.7 * 17.0, 1e-9);
    for (EyeOrb* orb : orbs) orb->queue_free();
    frame(0.0);

    Dictionary strike = special(WATCHER, "burst", "strike", from, HOME);
    // The one entry that is not a pair costs its own orb and one warning that quotes it; the three
    // good rays still fly.
    strike["rays"] = Array{Array{1, 2}, Array{3, 4}, "bad", Array{5, 6}};
    emit(M::MSG_ENEMY_SPECIAL, strike);
    orbs = children_of<EyeOrb>(client->get_entities());
    ASSERT_EQ(orbs.size(), 3u);
    // No frame has run yet, so all orbs still share the raised start point.
    for (EyeOrb* orb : orbs) EXPECT_EQ(orb->position, raised);
    EXPECT_EQ(logs.count_containing("[Client] burst: bad ray"), 1u);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] burst: bad ray bad"));
    // The orbs fly to the rays' tile centres.
    run_for(0.05);
    EXPECT_LT(orbs[0]->position.distance_to(centre({1, 2})), raised.distance_to(centre({1, 2})));
}

TEST_F(CombatTest, HostileFiguresAreHeldToTheirBounds) {
    enter_world();
    LogCapture logs;
    const Vector2i from = HOME + Vector2i(0, 4);
    // Charge and sweep times: at most 20 ticks, never below none.
    const struct {
        Variant ticks;
        const char* want;
    } ticks[] = {
        {int64_t{1} << 40, "watcher.steps beam_start:10.20 beam:12.00"},
        {-7, "watcher.steps beam_start:0.00 beam:0.00"},
        {"many", "watcher.steps beam_start:1.02 beam:1.20"},
        {std::numeric_limits<double>::quiet_NaN(), "watcher.steps beam_start:1.02 beam:1.20"},
    };
    // Twenty ticks are the ceiling, so the huge count gives 20 times 0.51 and 0.60, which is 10.20
    // and 12.00, and a negative count gives zero. Text and NaN are not clamped but treated as
    // absent, which gives the default of two ticks.
    for (const auto& t : ticks) {
        Dictionary payload = special(WATCHER, "beam", "charge", from, HOME);
        payload["ticks"] = t.ticks;
        emit(M::MSG_ENEMY_SPECIAL, payload);
        // The filter leaves out the watcher's turn, which comes before the steps.
        EXPECT_EQ(take({"watcher.steps"}), std::vector<String>{t.want}) << t.ticks.to_string();
    }

    // Well-formed pairs in a number far past the limits, used both as burst rays and as sweep
    // ends, so what is tested is the count and not the entries.
    Array many;
    for (int i = 0; i < 5000; ++i) many.push_back(Array{i % 50, i % 40});
    Dictionary burst = special(WATCHER, "burst", "strike", from, HOME);
    burst["rays"] = many;
    emit(M::MSG_ENEMY_SPECIAL, burst);
    // The list is cut to the limit and not refused, and a single log line reports the size that
    // was sent.
    EXPECT_EQ(children_of<EyeOrb>(client->get_entities()).size(), Client::SPECIAL_MAX_RAYS);
    EXPECT_EQ(logs.count_containing("[Client] burst: 5000 rays"), 1u);

    Dictionary sweep = special(WATCHER, "sweep", "strike", from, HOME);
    sweep["ends"] = many;
    sweep["ticks"] = 1000000;
    sweep["angle"] = std::numeric_limits<double>::infinity();
    emit(M::MSG_ENEMY_SPECIAL, sweep);
    const std::vector<EnemyBeam*> beams = children_of<EnemyBeam>(client->get_entities());
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->get_end_count(), Client::SPECIAL_MAX_ENDS);
    // A million ticks are held to 20, which gives 12 s. The infinite angle on the next line falls
    // back to zero.
    EXPECT_DOUBLE_EQ(beams[0]->get_hold(), 20 * 0.6);
    EXPECT_DOUBLE_EQ(beams[0]->get_angle(), 0.0);

    // Tiles past any world, or not numbers at all, still give finite places.
    Dictionary far = special(UNSHOWN, "beam", "strike", from, HOME);
    // The enemy is not shown, so the beam starts at the start tile itself and these figures reach
    // the position directly.
    far["from_x"] = 1e300;
    far["from_y"] = -std::numeric_limits<double>::infinity();
    far["to_x"] = std::numeric_limits<double>::quiet_NaN();
    far["to_y"] = Array{};
    emit(M::MSG_ENEMY_SPECIAL, far);
    const std::vector<EnemyBeam*> all = children_of<EnemyBeam>(client->get_entities());
    ASSERT_EQ(all.size(), 2u);
    const Vector2 p = all[1]->get_global_position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The extra tile leaves room for the half tile between a tile's corner and its centre.
    EXPECT_LE(std::abs(p.x), (Client::SPECIAL_TILE_LIMIT + 1) * 32);
    // An infinite row counts as tile 0, whose centre is at 16 px.
    EXPECT_EQ(p.y, 16.0);
    // One second longer than the 12 s sweep, the longest beam made here.
    run_for(13.0);
    EXPECT_TRUE(children_of<EnemyBeam>(client->get_entities()).empty()) << "every beam ends";
}

// ---- the energy axe ----

namespace {

// Makes one entry of the sweep's tree list, an id with its tile.
Dictionary tree_at(const char* id, Vector2i tile) {
    return Dictionary{{"node_id", id}, {"x", tile.x}, {"y", tile.y}};
}

}  // namespace

TEST_F(CombatTest, TheAxeGoesRoundOnceByAngleAndUnmarksEachTreeItFells) {
    enter_world();
    // Around the player at HOME: about 2.0, -1.0 and 0.5 radians.
    const Vector2i at_2 = HOME + Vector2i(-2, 4);
    const Vector2i at_minus_1 = HOME + Vector2i(2, -3);
    const Vector2i at_half = HOME + Vector2i(4, 2);
    // Sent out of angular order and with an entry that is no tree, so the expected order has to
    // come from sorting and the bad entry has to be skipped.
    emit(M::MSG_ENERGY_AXE_SWEEP,
         Dictionary{{"trees", Array{tree_at("town:a", at_2), tree_at("town:b", at_minus_1), "junk",
                                    tree_at("town:c", at_half)}}});
    const std::vector<EnergyAxe*> axes = children_of<EnergyAxe>(client->get_entities());
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0]->position, centre(HOME));
    std::vector<String> hits;
    // Connected after the message was handled, so the client's own reaction to the signal is
    // expected to have run by the time this slot looks at the mark.
    axes[0]->tree_hit.connect([&](const String& id) {
        hits.push_back(id);
        EXPECT_FALSE(client->is_axe_marked(id)) << "the client unmarks a tree as it is hit";
    });
    // All marks are set when the sweep begins, before the axe reaches any tree.
    for (const char* id : {"town:a", "town:b", "town:c"}) EXPECT_TRUE(client->is_axe_marked(id));
    NodeRef<EnergyAxe> axe = axes[0];
    run_for(1.0);
    // By rising angle: town:b at about -1.0, town:c at 0.5 and town:a at 2.0. The axe has also
    // freed itself within the second.
    EXPECT_EQ(hits, (std::vector<String>{"town:b", "town:c", "town:a"}));
    EXPECT_EQ(axe.get(), nullptr);
}

TEST_F(CombatTest, AnAxeRunThatEndsEarlyLeavesNoMarks) {
    enter_world();
    emit(M::MSG_ENERGY_AXE_SWEEP, Dictionary{{"trees", Array{tree_at("town:a", HOME + Vector2i(1, 0)),
                                                             tree_at("town:b", HOME + Vector2i(0, 1))}}});
    // A second run over one of the same trees keeps that mark until it too is done.
    emit(M::MSG_ENERGY_AXE_SWEEP, Dictionary{{"trees", Array{tree_at("town:b", HOME + Vector2i(0, 1))}}});
    std::vector<EnergyAxe*> axes = children_of<EnergyAxe>(client->get_entities());
    ASSERT_EQ(axes.size(), 2u);
    // Stands for a run cut short before it hits anything. Its marks must go with it, except the
    // one that the second axe still holds.
    axes[0]->queue_free();
    frame(0.0);
    EXPECT_FALSE(client->is_axe_marked("town:a"));
    EXPECT_TRUE(client->is_axe_marked("town:b"));
    // Long enough for the second axe to finish its round and release the last mark.
    run_for(1.0);
    EXPECT_FALSE(client->is_axe_marked("town:b"));
}

TEST_F(CombatTest, WithoutAPlayerTheAxeStartsFromTheGivenCentre) {
    // No world was entered, so there is no player to circle. An empty tree list makes no axe even
    // though a centre is given.
    emit(M::MSG_ENERGY_AXE_SWEEP, Dictionary{{"trees", Array{}}, {"center_x", 3}, {"center_y", 4}});
    EXPECT_TRUE(children_of<EnergyAxe>(client->get_entities()).empty());
    emit(M::MSG_ENERGY_AXE_SWEEP,
         Dictionary{{"trees", Array{tree_at("town:a", {5, 4})}}, {"center_x", 3}, {"center_y", 4}});
    const std::vector<EnergyAxe*> axes = children_of<EnergyAxe>(client->get_entities());
    ASSERT_EQ(axes.size(), 1u);
    // The centre arrives in tiles, so the axe is expected at the middle of tile (3, 4) and not at
    // pixel (3, 4).
    EXPECT_EQ(axes[0]->position, centre({3, 4}));
}
