// Sound through SDL_mixer: effects as decoded chunks on mixer channels, music streamed from
// its file on the mixer's single music channel. Inactive when no device opens.
#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; logs and stays inactive when that fails.
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool is_active() const override { return _open; }
    std::shared_ptr<AudioStream> load(const std::string& path, AudioStream::Kind kind) override;
    VoiceId play(const std::shared_ptr<AudioStream>& stream, float gain, bool loop) override;
    void stop(VoiceId voice) override;
    void set_gain(VoiceId voice, float gain) override;
    bool is_playing(VoiceId voice) const override;

private:
    // A voice id is a per-slot generation and the slot: a mixer channel, or the music slot.
    static VoiceId make_id(int slot, int64_t generation) { return (generation << 16) | slot; }
    static int slot_of(VoiceId v) { return static_cast<int>(v & 0xffff); }
    bool current(VoiceId voice) const;

    bool _open = false;
    int _channels = 0;
    int _music_slot = 0;               // == _channels
    std::vector<int64_t> _generation;  // per slot, music last
};
