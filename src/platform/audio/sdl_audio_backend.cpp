// SDL_mixer device, chunk and music handling.
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/log.h"

namespace {

constexpr int VOICE_CHANNELS = 32;
constexpr int SAMPLE_RATE = 44100;
constexpr int CHUNK_FRAMES = 1024;

class SdlChunk : public AudioStream {
public:
    SdlChunk(std::string path, Mix_Chunk* c) : AudioStream(Kind::SOUND, std::move(path)), chunk(c) {}
    ~SdlChunk() override { Mix_FreeChunk(chunk); }  // also halts channels still playing it
    Mix_Chunk* chunk;
};

class SdlMusic : public AudioStream {
public:
    SdlMusic(std::string path, Mix_Music* m) : AudioStream(Kind::MUSIC, std::move(path)), music(m) {}
    ~SdlMusic() override { Mix_FreeMusic(music); }  // halts it first when it is playing
    Mix_Music* music;
};

int to_mix_volume(float gain) {
    const float g = std::clamp(gain, 0.0f, 1.0f);
    return static_cast<int>(g * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning("SdlAudioBackend", str_format("No audio device: %s", SDL_GetError()));
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, CHUNK_FRAMES) != 0) {
        log_warning("SdlAudioBackend", str_format("No audio device: %s", Mix_GetError()));
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _channels = Mix_AllocateChannels(VOICE_CHANNELS);
    _music_slot = _channels;
    _generation.assign(static_cast<size_t>(_channels) + 1, 0);
    _open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioStream> SdlAudioBackend::load(const std::string& path, AudioStream::Kind kind) {
    if (!_open) return nullptr;
    if (kind == AudioStream::Kind::SOUND) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return nullptr;
        return std::make_shared<SdlChunk>(path, chunk);
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return nullptr;
    return std::make_shared<SdlMusic>(path, music);
}

AudioBackend::VoiceId SdlAudioBackend::play(const std::shared_ptr<AudioStream>& stream, float gain,
                                            bool loop) {
    if (!_open || !stream) return NO_VOICE;
    if (auto* music = dynamic_cast<SdlMusic*>(stream.get())) {
        Mix_VolumeMusic(to_mix_volume(gain));
        if (Mix_PlayMusic(music->music, loop ? -1 : 1) != 0) return NO_VOICE;
        return make_id(_music_slot, ++_generation[static_cast<size_t>(_music_slot)]);
    }
    auto* sound = dynamic_cast<SdlChunk*>(stream.get());
    if (!sound) return NO_VOICE;
    // Pick the free channel ourselves so its volume is set before the first sample plays.
    for (int ch = 0; ch < _channels; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, to_mix_volume(gain));
        if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) return NO_VOICE;
        return make_id(ch, ++_generation[static_cast<size_t>(ch)]);
    }
    return NO_VOICE;
}

bool SdlAudioBackend::current(VoiceId voice) const {
    if (!_open || voice < 0) return false;
    const int slot = slot_of(voice);
    if (slot > _music_slot) return false;
    return make_id(slot, _generation[static_cast<size_t>(slot)]) == voice;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (!current(voice)) return;
    const int slot = slot_of(voice);
    if (slot == _music_slot)
        Mix_HaltMusic();
    else
        Mix_HaltChannel(slot);
}

void SdlAudioBackend::set_gain(VoiceId voice, float gain) {
    if (!current(voice)) return;
    const int slot = slot_of(voice);
    if (slot == _music_slot)
        Mix_VolumeMusic(to_mix_volume(gain));
    else
        Mix_Volume(slot, to_mix_volume(gain));
}

bool SdlAudioBackend::is_playing(VoiceId voice) const {
    if (!current(voice)) return false;
    const int slot = slot_of(voice);
    return slot == _music_slot ? Mix_PlayingMusic() != 0 : Mix_Playing(slot) != 0;
}
