// The SDL backend on SDL's dummy audio driver (set by the test main), with Ogg Vorbis fixtures
// encoded here.
#include "platform/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ogg_vorbis_encoder.h"

namespace {

// The tests write short sine tones to disk as Ogg Vorbis, then decode or play them through the
// real SDL backend. Each test gets a fresh temporary directory holding a long tone, a short one
// and a file that is no sound, and TearDown deletes it. Decoding is checked on the samples
// themselves; playback is checked through voice ids and is_playing, polled where a voice has to
// run out in real time.
constexpr double PI = 3.14159265358979323846;

// `seconds` of a sine at `level`, mono at `rate`, as an Ogg Vorbis file.
void write_tone(const std::filesystem::path& path, int rate, double seconds, double level) {
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(level * std::sin(2.0 * PI * 440.0 * static_cast<double>(i) / rate));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary) << OggVorbisEncoder::encode(samples, rate, 0.4f);
}

// Polls every 5 ms and returns on the first success, so the 20 second limit costs time only when
// the condition stays false.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check catches a condition that came true during the final sleep.
    return condition();
}

struct SdlFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/sdlaudioXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
        // Two seconds leaves room for the is_playing checks before the tone ends; the 0.15 second
        // blip is for tests that wait for the end.
        write_tone(dir / "beep.ogg", 22050, 2.0, 0.3);
        write_tone(dir / "blip.ogg", 44100, 0.15, 0.3);
        std::ofstream(dir / "junk.ogg") << "not a sound at all";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
};

}  // namespace

TEST_F(SdlFixture, AFileIsDecodedToStereoAtTheDevicesRate) {
    struct Case {
        int rate;
        double seconds;
        double level;
    };
    for (const Case c : {Case{22050, 0.5, 0.5}, Case{44100, 0.25, 0.8}, Case{48000, 0.3, 0.2}}) {
        SCOPED_TRACE(c.rate);
        write_tone(dir / "tone.ogg", c.rate, c.seconds, c.level);
        const std::vector<int16_t> s = SdlAudioBackend::decode(at("tone.ogg"));
        // Samples are interleaved left and right, so two of them make one frame.
        const double frames = static_cast<double>(s.size()) / 2.0;
        // The length is measured at the device's rate whatever the file's own rate: 0.5 seconds
        // must give half of SAMPLE_RATE frames, within 2 percent.
        EXPECT_NEAR(frames, c.seconds * SdlAudioBackend::SAMPLE_RATE,
                    0.02 * c.seconds * SdlAudioBackend::SAMPLE_RATE);
        int peak = 0;
        bool same = true;
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            same = same && s[i] == s[i + 1];
        }
        EXPECT_TRUE(same) << "a mono file plays the same on both sides";
        // Vorbis is lossy, so the peak gets 10 percent either way: level 0.5 expects about 16384,
        // give or take 1638.
        EXPECT_NEAR(peak, c.level * 32767, 0.1 * c.level * 32767);
    }
    // An empty result is how decode reports failure, for unreadable content and for a missing file
    // alike.
    EXPECT_TRUE(SdlAudioBackend::decode(at("junk.ogg")).empty());
    EXPECT_TRUE(SdlAudioBackend::decode(at("absent.ogg")).empty());
}

TEST_F(SdlFixture, PlaysStopsAndRegainsOnTheDummyDevice) {
    SdlAudioBackend backend;
    if (!backend.is_active()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    auto sound = backend.load(at("beep.ogg"), AudioStream::Kind::SOUND);
    auto music = backend.load(at("beep.ogg"), AudioStream::Kind::MUSIC);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    for (const auto kind : {AudioStream::Kind::SOUND, AudioStream::Kind::MUSIC}) {
        EXPECT_EQ(backend.load(at("junk.ogg"), kind), nullptr);
        EXPECT_EQ(backend.load(at("absent.ogg"), kind), nullptr);
    }

    // One stream played twice must give two independent voices, so that stopping the first leaves
    // the second running.
    const auto a = backend.play(sound, 0.5f, false);
    const auto b = backend.play(sound, 1.0f, false);
    ASSERT_NE(a, AudioBackend::NO_VOICE);
    ASSERT_NE(b, AudioBackend::NO_VOICE);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend.is_playing(a));
    backend.set_gain(a, 0.1f);
    backend.stop(a);
    EXPECT_FALSE(backend.is_playing(a));
    EXPECT_TRUE(backend.is_playing(b));

    // Looping rules out a natural end, so m1 can only fall silent below because m2 replaced it.
    const auto m1 = backend.play(music, 1.0f, true);
    ASSERT_NE(m1, AudioBackend::NO_VOICE);
    EXPECT_TRUE(backend.is_playing(m1));
    const auto m2 = backend.play(music, 1.0f, true);  // one music channel: the first is replaced
    EXPECT_FALSE(backend.is_playing(m1));
    EXPECT_TRUE(backend.is_playing(m2));
    backend.stop(m1);  // stale id: leaves the current music alone
    EXPECT_TRUE(backend.is_playing(m2));
    backend.stop(m2);
    EXPECT_FALSE(backend.is_playing(m2));
    EXPECT_FALSE(backend.is_playing(AudioBackend::NO_VOICE));
    // An id that was not handed out here must read as not playing.
    EXPECT_FALSE(backend.is_playing(123456789));
}

TEST_F(SdlFixture, AVoiceEndsWithItsFileUnlessItLoops) {
    SdlAudioBackend backend;
    if (!backend.is_active()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    auto blip = backend.load(at("blip.ogg"), AudioStream::Kind::SOUND);
    ASSERT_NE(blip, nullptr);
    for (const auto kind : {AudioStream::Kind::SOUND, AudioStream::Kind::MUSIC}) {
        SCOPED_TRACE(kind == AudioStream::Kind::SOUND ? "sound" : "music");
        auto looped_stream = backend.load(at("blip.ogg"), kind);
        auto once_stream = backend.load(at("blip.ogg"), kind);
        ASSERT_NE(looped_stream, nullptr);
        const auto looped = backend.play(looped_stream, 1.0f, true);
        ASSERT_TRUE(backend.is_playing(looped));
        // Two blips played one after the other: the looping voice has passed its end twice.
        for (int i = 0; i < 2; ++i) {
            // In the music round the timing voice is the sound blip, because playing a second
            // music stream would replace the looping one under test.
            const auto once =
                backend.play(kind == AudioStream::Kind::SOUND ? once_stream : blip, 1.0f, false);
            // The voice must be seen playing first, or one that never started would pass the wait
            // for its end.
            ASSERT_TRUE(backend.is_playing(once));
            EXPECT_TRUE(eventually([&] { return !backend.is_playing(once); }));
        }
        EXPECT_TRUE(backend.is_playing(looped));
        backend.stop(looped);
        EXPECT_FALSE(backend.is_playing(looped));
    }
    // Music played once ends by itself too, and plays again from its start.
    auto music = backend.load(at("blip.ogg"), AudioStream::Kind::MUSIC);
    // The second pass replays the same stream object, so a position left at the end by the first
    // pass would show.
    for (int i = 0; i < 2; ++i) {
        const auto m = backend.play(music, 1.0f, false);
        ASSERT_TRUE(backend.is_playing(m));
        EXPECT_TRUE(eventually([&] { return !backend.is_playing(m); }));
    }
}
