// A node that plays one stream at a time on a named bus of the installed audio server.
#pragma once

#include <memory>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream.h"
#include "platform/core/node.h"

class AudioStreamPlayer : public Node {
public:
    explicit AudioStreamPlayer(String name = "AudioStreamPlayer") : Node(std::move(name)) {}
    ~AudioStreamPlayer() override;

    // Takes effect at the next play().
    std::shared_ptr<AudioStream> stream;

    void set_bus(const String& bus);
    const String& get_bus() const { return _bus; }
    // Reaches a voice that is already playing.
    void set_volume_db(double db);
    double get_volume_db() const { return _volume_db; }

    // Starts the stream from the beginning, cutting off what this player was playing.
    void play();
    void stop();
    bool is_playing() const;

protected:
    void _exit_tree() override;

private:
    // The voice belongs to the server that was installed when it started.
    AudioServer* voice_server() const;

    String _bus = String(AudioServer::MASTER_BUS);
    double _volume_db = 0.0;
    AudioServer::VoiceId _voice = AudioBackend::NO_VOICE;
    AudioServer* _server = nullptr;
};
