// One voice per player, re-gained in place when the volume or bus changes.
#include "platform/audio/audio_stream_player.h"

AudioStreamPlayer::~AudioStreamPlayer() {
    stop();
}

void AudioStreamPlayer::_exit_tree() {
    stop();
}

AudioServer* AudioStreamPlayer::voice_server() const {
    // A server replaced since the voice started has taken its voices with it.
    return _server == &AudioServer::get() ? _server : nullptr;
}

void AudioStreamPlayer::set_bus(const String& bus) {
    _bus = bus;
    if (AudioServer* s = voice_server()) s->set_voice_bus(_voice, _bus);
}

void AudioStreamPlayer::set_volume_db(double db) {
    _volume_db = db;
    if (AudioServer* s = voice_server()) s->set_voice_volume_db(_voice, _volume_db);
}

void AudioStreamPlayer::play() {
    stop();
    if (!stream) return;
    _server = &AudioServer::get();
    _voice = _server->play(stream, _bus, _volume_db);
}

void AudioStreamPlayer::stop() {
    if (AudioServer* s = voice_server()) s->stop(_voice);
    _voice = AudioBackend::NO_VOICE;
    _server = nullptr;
}

bool AudioStreamPlayer::is_playing() const {
    const AudioServer* s = voice_server();
    return s && s->is_playing(_voice);
}
