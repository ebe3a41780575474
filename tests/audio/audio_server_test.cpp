// Buses, decibel gains and players over the recording backend.
#include "platform/audio/audio_server.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_stream_player.h"
#include "platform/core/scene_tree.h"
#include "support/fake_audio_backend.h"

namespace {

// Each fixture test runs against its own AudioServer, built over a fake backend that records
// voices and their gains. SetUp installs that server globally and keeps the one it displaced,
// which TearDown puts back. Tests act through the server or a player, then read the outcome from
// the fake. Tests declared without the fixture use whatever server is already in place.
struct ServerFixture : ::testing::Test {
    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<AudioServer> previous;

    void SetUp() override {
        auto backend = std::make_unique<FakeAudioBackend>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        fake = backend.get();
        previous = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
    }
    void TearDown() override { AudioServer::install(std::move(previous)); }

    std::shared_ptr<AudioStream> stream(const std::string& path, bool loop = false) {
        auto s = AudioServer::get().load(path, AudioStream::Kind::SOUND);
        s->loop = loop;
        return s;
    }
};

}  // namespace

TEST(AudioServerDb, LinearAndDecibelConversions) {
    EXPECT_DOUBLE_EQ(AudioServer::linear_to_db(1.0), 0.0);
    // Decibels here are 20 * log10(gain), so half the amplitude is about -6.02 and a hundredth is
    // -40.
    EXPECT_NEAR(AudioServer::linear_to_db(0.5), -6.0206, 1e-4);
    EXPECT_NEAR(AudioServer::linear_to_db(0.01), -40.0, 1e-9);
    // Zero, negative and NaN gains must all come out infinite; isinf accepts either sign, so the
    // sign is not pinned here.
    EXPECT_TRUE(std::isinf(AudioServer::linear_to_db(0.0)));
    EXPECT_TRUE(std::isinf(AudioServer::linear_to_db(-1.0)));
    EXPECT_TRUE(std::isinf(AudioServer::linear_to_db(std::nan(""))));
    EXPECT_DOUBLE_EQ(AudioServer::db_to_linear(-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_NEAR(AudioServer::db_to_linear(-40.0), 0.01, 1e-12);
}

TEST(AudioServerDb, WithoutInstallItIsInactive) {
    EXPECT_FALSE(AudioServer::get().is_active());
    EXPECT_EQ(AudioServer::get().get_bus_name(0), "Master");
}

TEST_F(ServerFixture, BusesAppendInOrderAndKnownNamesAreNotDoubled) {
    AudioServer& s = AudioServer::get();
    EXPECT_TRUE(s.is_active());
    // Master already holds index 0, so the first added bus gets 1.
    EXPECT_EQ(s.add_bus("Music"), 1);
    EXPECT_EQ(s.add_bus("SFX"), 2);
    EXPECT_EQ(s.add_bus("Music"), 1);
    EXPECT_EQ(s.get_bus_count(), 3);
    EXPECT_EQ(s.get_bus_index("SFX"), 2);
    EXPECT_EQ(s.get_bus_index("Nope"), -1);
    // With three buses, index 7 is out of range: the setter reports false and the getter falls
    // back to 0 dB.
    EXPECT_FALSE(s.set_bus_volume_db(7, -3.0));
    EXPECT_DOUBLE_EQ(s.get_bus_volume_db(7), 0.0);
    EXPECT_EQ(s.get_bus_name(-1), "");
}

TEST_F(ServerFixture, GainSumsVoiceBusAndMasterAndFollowsBusChanges) {
    AudioServer& s = AudioServer::get();
    const int sfx = s.add_bus("SFX");
    s.set_bus_volume_db(sfx, -6.0);
    const auto on_sfx = s.play(stream("a.ogg"), "SFX", -6.0);
    const auto on_master = s.play(stream("b.ogg"), "Unknown", 0.0);  // falls back to Master
    // Decibels add where linear gains multiply: -6 for the voice, -6 for its bus and 0 for Master
    // make -12.
    EXPECT_NEAR(fake->voices[on_sfx].gain, AudioServer::db_to_linear(-12.0), 1e-6);
    EXPECT_NEAR(fake->voices[on_master].gain, 1.0, 1e-6);

    s.set_bus_volume_db(0, -20.0);  // master reaches both
    // Master's -20 joins the earlier -12 to make -32; the voice directly on Master has only the
    // -20, a gain of 0.1.
    EXPECT_NEAR(fake->voices[on_sfx].gain, AudioServer::db_to_linear(-32.0), 1e-6);
    EXPECT_NEAR(fake->voices[on_master].gain, 0.1, 1e-6);

    // Minus infinity on one bus must give an exact zero there and leave the voice on Master
    // untouched.
    s.set_bus_volume_db(sfx, -std::numeric_limits<double>::infinity());
    EXPECT_FLOAT_EQ(fake->voices[on_sfx].gain, 0.0f);
    EXPECT_NEAR(fake->voices[on_master].gain, 0.1, 1e-6);

    fake->voices[on_master].playing = false;  // ran out: no longer re-gained
    // The count of recorded gains is compared, not the last value, so even a repeated identical
    // gain would show.
    const size_t gains_before = fake->voices[on_master].gains.size();
    s.set_bus_volume_db(0, 0.0);
    EXPECT_EQ(fake->voices[on_master].gains.size(), gains_before);
}

TEST_F(ServerFixture, PlayerCutsItsOwnSoundAndCarriesVolumeToTheVoice) {
    SceneTree tree;
    AudioServer::get().add_bus("SFX");
    auto* player = tree.get_root()->add_child(std::make_unique<AudioStreamPlayer>("P"));
    player->set_bus("SFX");
    player->stream = stream("one.ogg");
    player->play();
    // The voice id is kept here because the second play changes what the fake lists as playing.
    const auto first = fake->playing();
    ASSERT_EQ(first.size(), 1u);
    player->stream = stream("two.ogg");
    player->play();
    EXPECT_FALSE(fake->voices[first[0]].playing);
    ASSERT_EQ(fake->playing().size(), 1u);
    EXPECT_EQ(fake->last_voice()->path, "two.ogg");
    player->set_volume_db(-40.0);
    EXPECT_NEAR(fake->last_voice()->gain, 0.01, 1e-6);
    EXPECT_TRUE(player->is_playing());
    tree.get_root()->remove_child(player);  // leaving the tree stops it
    EXPECT_TRUE(fake->playing().empty());
}

TEST_F(ServerFixture, PlayerWithoutStreamOrAfterServerSwapIsSilent) {
    AudioStreamPlayer player;
    player.play();
    // Playing with no stream set must start nothing.
    EXPECT_FALSE(player.is_playing());
    player.stream = stream("loop.ogg", true);
    player.play();
    EXPECT_TRUE(player.is_playing());
    EXPECT_TRUE(fake->last_voice()->loop);
    // A new server takes over; the old voice stops with its server and the player forgets it.
    auto old = AudioServer::install(std::make_unique<AudioServer>(std::make_unique<FakeAudioBackend>()));
    EXPECT_FALSE(player.is_playing());
    player.stop();
    // Puts the fixture's server back, so that TearDown replaces the same server SetUp installed.
    AudioServer::install(std::move(old));
}
