// The SDL_mixer backend on SDL's dummy audio driver (set by the test main).
#include "platform/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void write_wav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) samples[i] = (i / 50) % 2 ? 800 : -800;
    const uint32_t data_bytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), data_bytes);
}

struct SdlFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/sdlaudioXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
        write_wav((dir / "beep.wav").string(), 2.0);
        std::ofstream(dir / "junk.ogg") << "not a sound at all";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(SdlFixture, PlaysStopsAndRegainsOnTheDummyDevice) {
    SdlAudioBackend backend;
    if (!backend.is_active()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    auto sound = backend.load((dir / "beep.wav").string(), AudioStream::Kind::SOUND);
    auto music = backend.load((dir / "beep.wav").string(), AudioStream::Kind::MUSIC);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(backend.load((dir / "junk.ogg").string(), AudioStream::Kind::SOUND), nullptr);
    EXPECT_EQ(backend.load((dir / "absent.ogg").string(), AudioStream::Kind::MUSIC), nullptr);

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
    EXPECT_FALSE(backend.is_playing(123456789));
}
