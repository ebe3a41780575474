// Sound through SDL's audio device, mixed here: Ogg Vorbis effects decoded whole at the device's
// rate, music decoded from its file as it plays. Inactive when no device opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int VOICE_CHANNELS = 32;
    static constexpr int SAMPLE_RATE = 44100;

    // Opens the default device; logs and stays inactive when that fails.
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool is_active() const override { return _device != 0; }
    std::shared_ptr<AudioStream> load(const std::string& path, AudioStream::Kind kind) override;
    VoiceId play(const std::shared_ptr<AudioStream>& stream, float gain, bool loop) override;
    void stop(VoiceId voice) override;
    void set_gain(VoiceId voice, float gain) override;
    bool is_playing(VoiceId voice) const override;

    // A whole Ogg Vorbis file as interleaved 16-bit stereo at SAMPLE_RATE; empty when it can't
    // be read or holds no sound.
    static std::vector<int16_t> decode(const std::string& path);

    // Adds `frames` stereo frames of every playing voice to `out` (interleaved, as the device
    // takes them) and moves each voice on; the device's thread calls it, under its lock.
    void mix(int16_t* out, int frames);

private:
    // One per effect channel, then the music slot. The stream is only read while mixing, so
    // its last reference always goes on the caller's thread.
    struct Voice {
        std::shared_ptr<AudioStream> stream;
        size_t at = 0;  // next sample of a decoded effect
        float gain = 1.0f;
        bool loop = false;
        bool playing = false;
        int64_t generation = 0;
    };
    // A voice id is a per-slot generation and the slot.
    static VoiceId make_id(int slot, int64_t generation) { return (generation << 16) | slot; }
    static int slot_of(VoiceId v) { return static_cast<int>(v & 0xffff); }
    const Voice* current(VoiceId voice) const;
    VoiceId start(int slot, const std::shared_ptr<AudioStream>& stream, float gain, bool loop);
    void mix_music(Voice& v, int frames);
    void lock() const;
    void unlock() const;

    uint32_t _device = 0;
    std::vector<Voice> _voices;
    std::vector<float> _sum;       // the callback's frame, before clipping
    std::vector<int16_t> _pulled;  // music samples taken for one frame
};
