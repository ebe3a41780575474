// What the audio server needs from a sound device: load files, start, stop and re-gain
// voices. Buses and decibels live above this, in AudioServer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_stream.h"

class AudioBackend {
public:
    // A started voice; -1 is none. Ids are never reused, so a stale id is simply not playing.
    using VoiceId = int64_t;
    static constexpr VoiceId NO_VOICE = -1;

    virtual ~AudioBackend() = default;

    // Whether sound reaches a device. An inactive backend takes every call and plays nothing.
    virtual bool is_active() const = 0;
    // A whole file by absolute path; nullptr when it can't be decoded.
    virtual std::shared_ptr<AudioStream> load(const std::string& path, AudioStream::Kind kind) = 0;
    // `gain` is linear, 0 silent, 1 as recorded.
    virtual VoiceId play(const std::shared_ptr<AudioStream>& stream, float gain, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void set_gain(VoiceId voice, float gain) = 0;
    virtual bool is_playing(VoiceId voice) const = 0;
};
