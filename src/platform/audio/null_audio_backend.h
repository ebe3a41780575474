// The backend of a headless run or a machine without a sound device: plays nothing.
#pragma once

#include "platform/audio/audio_backend.h"

class NullAudioBackend : public AudioBackend {
public:
    bool is_active() const override { return false; }
    std::shared_ptr<AudioStream> load(const std::string&, AudioStream::Kind) override { return nullptr; }
    VoiceId play(const std::shared_ptr<AudioStream>&, float, bool) override { return NO_VOICE; }
    void stop(VoiceId) override {}
    void set_gain(VoiceId, float) override {}
    bool is_playing(VoiceId) const override { return false; }
};
