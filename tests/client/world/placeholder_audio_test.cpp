// The placeholder world supplies every sound and music track the client plays by name, as files
// the client's own loader decodes on SDL's dummy device, and they sound like what they stand
// for: effects short and told apart, music quiet phrases that loop without a seam.
#include "placeholder_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "client/client.h"
#include "placeholder_world.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/scene_tree.h"
#include "render/render_fixture.h"
#include "services/audio_manager.h"
#include "shared/world_map.h"
#include "support/log_capture.h"
#include "tone_synth.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> music_tracks() {
    std::vector<std::string> out{std::string(Client::MAIN_THEME)};
    for (const String& zone : WorldMap::get_all_zone_ids()) out.push_back(zone);
    return out;
}

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An Ogg stream whose first packet is a Vorbis identification header.
bool is_ogg_vorbis(const std::string& bytes) {
    return bytes.size() > 35 && bytes.compare(0, 4, "OggS") == 0 && bytes.compare(28, 7, "\x01vorbis") == 0;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

double seconds(const std::vector<float>& s) {
    return static_cast<double>(s.size()) / PlaceholderAudio::SAMPLE_RATE;
}

// The real sound device layer on SDL's dummy driver, with the client's AudioManager above it.
class RealAudio {
public:
    RealAudio() {
        auto backend = std::make_unique<SdlAudioBackend>();
        active = backend->is_active();
        _previous = AudioServer::install(std::make_unique<AudioServer>(std::move(backend)));
        audio = _tree.get_root()->add_child(std::make_unique<AudioManager>());
    }
    ~RealAudio() {
        _tree.get_root()->remove_child(audio);  // its players stop their voices on the real device
        AudioServer::install(std::move(_previous));
    }
    AudioStreamPlayer* player(const String& name) const {
        return audio->get_node_as<AudioStreamPlayer>(name);
    }

    bool active = false;
    AudioManager* audio = nullptr;

private:
    std::unique_ptr<AudioServer> _previous;
    SceneTree _tree;
};

}  // namespace

TEST(PlaceholderAudio, EverySoundAndTrackTheClientPlaysIsThereAndDecodesThroughTheClientsLoader) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    const fs::path root(content.dir());
    uintmax_t total = 0;
    std::map<std::string, std::string> seen;  // bytes to path: no two files alike
    auto check_file = [&](const std::string& rel) {
        const std::string bytes = read_bytes(root / rel);
        EXPECT_TRUE(is_ogg_vorbis(bytes)) << rel;
        const auto [it, fresh] = seen.emplace(bytes, rel);
        EXPECT_TRUE(fresh) << rel << " is the same as " << it->second;
        total += bytes.size();
    };
    for (std::string_view name : AudioManager::SFX_NAMES)
        check_file(str_format("audio/sfx/%s.ogg", String(name).c_str()));
    for (const std::string& track : music_tracks()) check_file("audio/music/" + track + ".ogg");
    // Small enough that building the world costs little time and disk.
    EXPECT_LT(total, 512u * 1024u);

    RealAudio real;
    if (!real.active) GTEST_SKIP() << "no audio driver, not even the dummy one";
    LogCapture logs;
    for (size_t i = 0; i < AudioManager::SFX_NAMES.size(); ++i) {
        real.audio->play_sfx(AudioManager::SFX_NAMES[i]);
        AudioStreamPlayer* p = real.player(str_format("SfxPlayer%d", static_cast<int>(i % 8) + 1));
        ASSERT_NE(p->stream, nullptr) << AudioManager::SFX_NAMES[i];
        EXPECT_TRUE(p->is_playing()) << AudioManager::SFX_NAMES[i];
    }
    for (const std::string& track : music_tracks()) {
        real.audio->stop_music();  // so the next track starts at once rather than after a fade
        real.audio->play_track(track);
        AudioStreamPlayer* music = real.player("MusicPlayer");
        ASSERT_NE(music->stream, nullptr) << track;
        EXPECT_EQ(fs::path(music->stream->path()).filename(), track + ".ogg");
        EXPECT_TRUE(music->stream->loop) << track;
        EXPECT_TRUE(music->is_playing()) << track;
    }
    // Neither "not found" nor "Can't decode" for any of them.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{});
}

TEST(PlaceholderAudio, EffectsAreShortAndDistinctAndTracksAreQuietPhrasesOfTheirOwn) {
    const std::vector<float> fallback = PlaceholderAudio::sound_effect("no_such_sound");
    for (std::string_view name : AudioManager::SFX_NAMES) {
        const std::vector<float> s = PlaceholderAudio::sound_effect(name);
        EXPECT_GT(seconds(s), 0.05) << name;
        EXPECT_LT(seconds(s), 1.0) << name;
        EXPECT_GT(peak(s), 0.3f) << name;
        EXPECT_NE(s, fallback) << name << " has no sound of its own";
    }
    for (const std::string& track : music_tracks()) {
        const std::vector<float> s = PlaceholderAudio::music(track);
        ASSERT_GT(s.size(), 2u) << track;
        EXPECT_GT(seconds(s), 4.0) << track;
        EXPECT_LT(seconds(s), 16.0) << track;
        // Quieter than the effects, but there.
        EXPECT_GT(peak(s), 0.1f) << track;
        EXPECT_LE(peak(s), 0.3f) << track;
    }
    EXPECT_NE(PlaceholderAudio::music("town"), PlaceholderAudio::music("cinderforge"));
}

TEST(PlaceholderAudio, ANoteRingingPastTheEndOfALoopCarriesOnAtItsStart) {
    constexpr int RATE = 1000;
    const ToneSynth::Tone note{.start = 0.8, .length = 0.4, .from_hz = 50, .to_hz = 50};
    std::vector<float> loop(1000), cut(1000), whole(1200);
    ToneSynth::add(loop, RATE, note, true);
    ToneSynth::add(cut, RATE, note, false);
    ToneSynth::add(whole, RATE, note, false);
    for (size_t i = 0; i < 400; ++i) EXPECT_FLOAT_EQ(loop[(800 + i) % 1000], whole[800 + i]) << i;
    EXPECT_GT(peak(std::vector<float>(loop.begin(), loop.begin() + 200)), 0.05f);
    // Without the wrap the tail is simply cut off.
    EXPECT_EQ(peak(std::vector<float>(cut.begin(), cut.begin() + 800)), 0.0f);
}
