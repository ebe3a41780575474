// A recording audio backend for tests: every voice is kept with its gain and state, and a
// test can end a voice as if its sound had run out.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

class FakeAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string path;
        float gain = 0.0f;
        bool loop = false;
        bool playing = false;
        std::vector<float> gains;  // every gain set, the starting one first
    };

    bool active = true;
    std::set<std::string> undecodable;  // paths whose load fails
    std::vector<std::string> loads;     // every path loaded, in order
    std::map<VoiceId, Voice> voices;
    VoiceId next_id = 1;

    bool is_active() const override { return active; }
    std::shared_ptr<AudioStream> load(const std::string& path, AudioStream::Kind kind) override {
        loads.push_back(path);
        if (!active || undecodable.count(path)) return nullptr;
        return std::make_shared<AudioStream>(kind, path);
    }
    VoiceId play(const std::shared_ptr<AudioStream>& stream, float gain, bool loop) override {
        if (!active || !stream) return NO_VOICE;
        const VoiceId id = next_id++;
        voices[id] = Voice{stream->path(), gain, loop, true, {gain}};
        return id;
    }
    void stop(VoiceId voice) override {
        if (auto it = voices.find(voice); it != voices.end()) it->second.playing = false;
    }
    void set_gain(VoiceId voice, float gain) override {
        if (auto it = voices.find(voice); it != voices.end()) {
            it->second.gain = gain;
            it->second.gains.push_back(gain);
        }
    }
    bool is_playing(VoiceId voice) const override {
        auto it = voices.find(voice);
        return it != voices.end() && it->second.playing;
    }

    // Voices still playing, oldest first.
    std::vector<VoiceId> playing() const {
        std::vector<VoiceId> out;
        for (const auto& [id, v] : voices)
            if (v.playing) out.push_back(id);
        return out;
    }
    const Voice* last_voice() const { return voices.empty() ? nullptr : &voices.rbegin()->second; }
};
