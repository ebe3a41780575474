// Sound effects, music cross-fades and bus volumes over the recording backend and a fixture
// content root.
#include "services/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "support/fake_audio_backend.h"
#include "support/log_capture.h"

namespace {

// Drives AudioManager with a fake sound backend and a temporary content folder, so fades, voices
// and file loads can be checked without a device. SetUp swaps the content root and the global
// AudioServer, and TearDown puts both back. A test calls start() to add the manager to the tree,
// and only then may it use audio or music(). Time moves only through run(), which steps the tree;
// results are read from the player nodes, the backend's voices and loads, and captured log lines.
struct AudioFixture : ::testing::Test {
    std::filesystem::path dir;
    std::string old_root;
    // Not owned: the backend belongs to the AudioServer installed in SetUp, so this pointer is
    // good only while that server lives.
    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<AudioServer> previous;
    std::unique_ptr<SceneTree> tree;
    AudioManager* audio = nullptr;

    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/audiomgrXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
        // Every file holds the same three letters. What sets broken.ogg apart is its entry in the
        // backend's undecodable set, not its bytes.
        for (const char* f :
             {"audio/sfx/hit_melee.ogg", "audio/sfx/chop.ogg", "audio/sfx/broken.ogg",
              "audio/music/main_theme.ogg", "audio/music/town.ogg", "audio/music/cinderforge.ogg"}) {
            std::filesystem::create_directories((dir / f).parent_path());
            std::ofstream(dir / f) << "ogg";
        }
        old_root = ContentFiles::root();
        ContentFiles::set_root(dir.string());
        auto backend = std::make_unique<FakeAudioBackend>();
        // Taken before the move below, which leaves backend empty.
        fake = backend.get();
        fake->undecodable.insert((dir / "audio/sfx/broken.ogg").string());
        previous = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
        tree = std::make_unique<SceneTree>();
    }
    void TearDown() override {
        // The tree goes first, so the manager and its players are destroyed while the server they
        // used is still installed.
        tree.reset();
        AudioServer::install(std::move(previous));
        ContentFiles::set_root(old_root);
        std::filesystem::remove_all(dir);
    }

    void start() { audio = tree->get_root()->add_child(std::make_unique<AudioManager>()); }
    void run(double seconds, double dt = 0.05) {
        // Rounded, not truncated: 0.7 / 0.05 comes out just under 14 in floating point, and a
        // plain cast would run 13 frames.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) tree->step(dt);
    }
    AudioStreamPlayer* music() const { return audio->get_node_as<AudioStreamPlayer>("MusicPlayer"); }
    std::string music_path() const { return music()->stream ? music()->stream->path() : ""; }
    std::string track(const char* name) const {
        return (dir / "audio/music" / (std::string(name) + ".ogg")).string();
    }
    // Counts voices started for the track, including those that have ended, since the backend
    // keeps them. A count of 1 after several calls therefore means the track was never restarted.
    int music_voices(const char* name) const {
        int n = 0;
        for (const auto& [id, v] : fake->voices) n += v.path == track(name);
        return n;
    }
};

}  // namespace

// The bus added beforehand holds index 1, so the manager appends just Music and Ambient, giving
// four with Master.
TEST_F(AudioFixture, StartCreatesMissingBusesAtTheEndAndPlacesThePlayers) {
    AudioServer::get().add_bus("SFX");  // already there: kept, not doubled
    start();
    AudioServer& s = AudioServer::get();
    ASSERT_EQ(s.get_bus_count(), 4);
    EXPECT_EQ(s.get_bus_name(0), "Master");
    EXPECT_EQ(s.get_bus_name(1), "SFX");
    EXPECT_EQ(s.get_bus_name(2), "Music");
    EXPECT_EQ(s.get_bus_name(3), "Ambient");
    EXPECT_TRUE(audio->is_active());
    EXPECT_EQ(AudioManager::get(), audio);
    EXPECT_EQ(music()->get_bus(), "Music");
    for (int i = 1; i <= 8; ++i) {
        auto* p = audio->get_node_as<AudioStreamPlayer>("SfxPlayer" + std::to_string(i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->get_bus(), "SFX");
    }
}

TEST_F(AudioFixture, WithoutADeviceNothingIsCreatedPlayedOrLogged) {
    // Holds the fixture's server, and with it the backend behind fake, until the end of the test.
    auto mine = AudioServer::install(std::make_unique<AudioServer>());  // inactive
    LogCapture logs;
    start();
    EXPECT_FALSE(audio->is_active());
    EXPECT_EQ(AudioServer::get().get_bus_count(), 1);
    audio->play_sfx("hit_melee");
    audio->play_sfx("nothing_here");
    audio->play_track("main_theme");
    audio->play_zone_music("not a zone");
    audio->set_bus_volume("Music", 0.5);
    audio->set_bus_volume("Nope", 0.5);
    audio->stop_music();
    run(2.0);
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_FALSE(music()->is_playing());
    // Same order as TearDown: the nodes go before their server is replaced. TearDown's own reset
    // then finds an empty pointer, which is harmless.
    tree.reset();
    AudioServer::install(std::move(mine));
}

TEST_F(AudioFixture, NinthSoundCutsOffTheFirst) {
    start();
    // Even turns play hit_melee, so the ninth sound (i = 8) is hit_melee again and lands on the
    // player that the first one used.
    for (int i = 0; i < 9; ++i) audio->play_sfx(i % 2 ? "chop" : "hit_melee");
    ASSERT_EQ(fake->voices.size(), 9u);
    EXPECT_FALSE(fake->voices.begin()->second.playing);  // the first, on SfxPlayer1 again
    EXPECT_EQ(fake->playing().size(), 8u);
    auto* first_player = audio->get_node_as<AudioStreamPlayer>("SfxPlayer1");
    EXPECT_TRUE(first_player->is_playing());
    EXPECT_EQ(first_player->stream->path(), (dir / "audio/sfx/hit_melee.ogg").string());
    EXPECT_EQ(fake->loads.size(), 2u);  // each name loaded once
}

TEST_F(AudioFixture, MissingAndUndecodableSoundsWarnOnceAndPlayNothing) {
    start();
    LogCapture logs;
    audio->play_sfx("ui_error");
    audio->play_sfx("ui_error");
    audio->play_sfx("broken");
    audio->play_sfx("broken");
    // audio/music/town.ogg does exist in the fixture, so a name simply joined to the sfx folder
    // would have found it.
    audio->play_sfx("../music/town");  // never leaves its folder
    EXPECT_TRUE(fake->voices.empty());
    // Five failed calls leave three lines, one for each distinct name.
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[AudioManager] SFX not found: ui_error",
                                                      "[AudioManager] Can't decode SFX: broken",
                                                      "[AudioManager] SFX not found: ../music/town"}));
    audio->play_sfx("chop");  // an absent name did not advance the players
    EXPECT_TRUE(audio->get_node_as<AudioStreamPlayer>("SfxPlayer1")->is_playing());
}

// The fade is linear in decibels: from -40 to 0 over 1.5 s, so 0.75 s in is -20 dB. A change of
// track first fades the old one out for 1.5 s, then swaps the stream and fades the new one in.
TEST_F(AudioFixture, TrackChangeCrossFadesOverOneAndAHalfSecondsEachWay) {
    start();
    audio->play_track("main_theme");
    EXPECT_EQ(music_path(), track("main_theme"));
    EXPECT_TRUE(fake->last_voice()->loop);
    EXPECT_DOUBLE_EQ(music()->get_volume_db(), AudioManager::SILENT_DB);
    // -40 dB as a linear gain is 10^(-40/20) = 0.01.
    EXPECT_NEAR(fake->last_voice()->gain, 0.01, 1e-6);
    run(0.75);
    EXPECT_NEAR(music()->get_volume_db(), -20.0, 0.01);
    run(0.75);
    EXPECT_NEAR(music()->get_volume_db(), 0.0, 1e-9);

    audio->play_track("town");
    run(0.75);
    EXPECT_EQ(music_path(), track("main_theme"));
    EXPECT_NEAR(music()->get_volume_db(), -20.0, 0.01);
    // 1.45 s into the fade-out, one 0.05 s frame short of the swap.
    run(0.7);
    EXPECT_EQ(music_path(), track("main_theme"));
    run(0.1);  // 1.55 s: switched
    EXPECT_EQ(music_path(), track("town"));
    EXPECT_EQ(music_voices("main_theme"), 1);
    EXPECT_EQ(fake->playing().size(), 1u);
    // The fade-in has had one frame at most, about -38.7 dB, so the new track begins near silence
    // and not at the old level.
    EXPECT_LT(music()->get_volume_db(), -35.0);
    run(1.5);
    EXPECT_NEAR(music()->get_volume_db(), 0.0, 1e-9);
    EXPECT_NEAR(fake->last_voice()->gain, 1.0, 1e-6);
}

TEST_F(AudioFixture, RepeatedTrackOnlyFadesBackToFullWithoutRestarting) {
    start();
    audio->play_track("main_theme");
    run(2.0);
    audio->play_track("main_theme");  // already at full: stays, no restart
    run(2.0);
    EXPECT_EQ(music_voices("main_theme"), 1);
    EXPECT_NEAR(music()->get_volume_db(), 0.0, 1e-9);

    audio->play_track("town");
    run(0.75);  // halfway out
    audio->play_track("main_theme");
    run(0.75);
    // Asks only that the level has risen from the -20 dB where the fade-out was interrupted, not
    // how fast it climbs.
    EXPECT_GT(music()->get_volume_db(), -20.0);
    run(1.5);
    EXPECT_NEAR(music()->get_volume_db(), 0.0, 1e-9);
    EXPECT_EQ(music_path(), track("main_theme"));
    EXPECT_EQ(music_voices("main_theme"), 1);
    // The return to main_theme also cancelled the pending swap, so town never got a voice.
    EXPECT_EQ(music_voices("town"), 0);
}

TEST_F(AudioFixture, OnlyThePlayingTrackStaysOpenAndAnEarlierOneIsOpenedAgain) {
    start();
    audio->play_track("main_theme");
    run(2.0);
    // A weak pointer, so the test itself doesn't keep the stream open and expired() can show when
    // the last owner let go.
    std::weak_ptr<AudioStream> theme = music()->stream;
    audio->play_track("town");
    run(0.75);  // halfway out: the theme can still come back without a new load
    audio->play_track("main_theme");
    run(2.0);
    EXPECT_EQ(music()->stream, theme.lock());
    audio->play_track("town");  // still open from the first change: not loaded again
    // Long enough for 1.5 s out and 1.5 s in, with half a second to spare.
    run(3.5);
    EXPECT_EQ(music_path(), track("town"));
    EXPECT_TRUE(theme.expired()) << "the theme's stream went once the town's track took over";
    audio->play_track("main_theme");
    run(3.5);
    EXPECT_EQ(music_path(), track("main_theme"));
    // The theme is loaded at the start and again after its stream was released. Town is loaded
    // once, because the stream opened for the abandoned change was kept for the next one.
    EXPECT_EQ(std::count(fake->loads.begin(), fake->loads.end(), track("main_theme")), 2);
    EXPECT_EQ(std::count(fake->loads.begin(), fake->loads.end(), track("town")), 1);
    EXPECT_EQ(fake->playing().size(), 1u);
}

TEST_F(AudioFixture, MissingTrackEndsInSilenceAfterTheFadeOut) {
    start();
    audio->play_track("main_theme");
    run(2.0);
    LogCapture logs;
    audio->play_track("no_such_song");
    // The old track still gets its whole fade-out although nothing can follow it: playing at 1.0
    // s, stopped by 1.6 s.
    run(1.0);
    EXPECT_TRUE(music()->is_playing());
    run(0.6);
    EXPECT_FALSE(music()->is_playing());
    EXPECT_TRUE(fake->playing().empty());
    audio->play_track("no_such_song");
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[AudioManager] Music not found: no_such_song"}));
}

TEST_F(AudioFixture, ZoneMusicOnlyForKnownZones) {
    start();
    audio->play_zone_music("cinderforge");
    EXPECT_EQ(music_path(), track("cinderforge"));
    run(2.0);
    LogCapture logs;
    // Counted after cinderforge was opened, so an equal count later shows that the refused names
    // never reached the backend.
    const size_t loads = fake->loads.size();
    audio->play_zone_music("../music/town");
    audio->play_zone_music("Town");
    run(2.0);
    EXPECT_EQ(fake->loads.size(), loads);
    EXPECT_EQ(music_path(), track("cinderforge"));
    EXPECT_NEAR(music()->get_volume_db(), 0.0, 1e-9);
    EXPECT_TRUE(logs.has("[AudioManager] Unknown zone: ../music/town"));
    EXPECT_TRUE(logs.has("[AudioManager] Unknown zone: Town"));
}

TEST_F(AudioFixture, StopMusicEndsTheFadeAndTheTrackAtOnce) {
    start();
    audio->play_track("main_theme");
    run(0.5);
    audio->stop_music();
    // Read after the stop, about a third of the way up the fade. If the fade were still running,
    // the level would climb to 0 dB during the next two seconds.
    const double db = music()->get_volume_db();
    run(2.0);
    EXPECT_FALSE(music()->is_playing());
    EXPECT_DOUBLE_EQ(music()->get_volume_db(), db);
    audio->play_track("main_theme");  // starts afresh from silence
    EXPECT_TRUE(music()->is_playing());
    EXPECT_DOUBLE_EQ(music()->get_volume_db(), AudioManager::SILENT_DB);
}

TEST_F(AudioFixture, BusVolumesAreSetInDecibels) {
    start();
    AudioServer& s = AudioServer::get();
    audio->set_bus_volume("Music", 0.5);
    // 20 * log10(0.5) = -6.0206.
    EXPECT_NEAR(s.get_bus_volume_db(s.get_bus_index("Music")), -6.0206, 1e-4);
    audio->set_bus_volume("SFX", 0.0);
    // The logarithm of zero is minus infinity, and the bus keeps it as such instead of a finite
    // floor.
    EXPECT_TRUE(std::isinf(s.get_bus_volume_db(s.get_bus_index("SFX"))));
    audio->set_bus_volume("Ambient", 1.0);
    EXPECT_DOUBLE_EQ(s.get_bus_volume_db(s.get_bus_index("Ambient")), 0.0);
    LogCapture logs;
    audio->set_bus_volume("Voice", 0.3);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[AudioManager] Bus not found: Voice"));
    // Master and the manager's three buses: an unknown name is reported, not created.
    EXPECT_EQ(s.get_bus_count(), 4);
}
