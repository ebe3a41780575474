// Sound effects, music cross-fades and bus volumes.
#include "services/audio_manager.h"

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "shared/world_map.h"

// Plays named sounds through child players that the node creates at construction, and loads each
// stream by name through a cache. Effects go to the players in rotation; music has one player and
// one fade tween, and each new request kills that tween before building its own. Nothing plays
// until the node has entered the tree, because that is where the audio device is checked and the
// buses are made.
AudioManager* AudioManager::_instance = nullptr;

AudioManager::AudioManager() : Node("AudioManager") {
    for (int i = 0; i < SFX_PLAYER_COUNT; ++i) {
        auto player = std::make_unique<AudioStreamPlayer>(str_format("SfxPlayer%d", i + 1));
        player->set_bus("SFX");
        _sfx_players[static_cast<size_t>(i)] = add_child(std::move(player));
    }
    _music_player = add_child(std::make_unique<AudioStreamPlayer>("MusicPlayer"));
}

AudioManager::~AudioManager() {
    if (_instance == this) _instance = nullptr;
}

AudioManager* AudioManager::get() {
    return _instance;
}

void AudioManager::_enter_tree() {
    _instance = this;
    // Re-entering the tree makes this the current instance again, but the device check and the bus
    // set-up run only the first time.
    if (_started) return;
    _started = true;
    AudioServer& server = AudioServer::get();
    _active = server.is_active();
    if (!_active) return;
    for (std::string_view bus : BUSES)
        if (server.get_bus_index(bus) < 0) server.add_bus(String(bus));
    _music_player->set_bus("Music");
}

void AudioManager::_exit_tree() {
    // Another manager may have entered since and taken the pointer; it must not be cleared then.
    if (_instance == this) _instance = nullptr;
}

// Returns the cached stream, or loads it and caches the result even on failure, so a missing or
// undecodable file is looked up and logged once rather than at every request.
std::shared_ptr<AudioStream> AudioManager::load_cached(Cache& cache, std::string_view name,
                                                       AudioStream::Kind kind) {
    const String key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const bool music = kind == AudioStream::Kind::MUSIC;
    const String rel = str_format(music ? "audio/music/%s.ogg" : "audio/sfx/%s.ogg", key.c_str());
    std::shared_ptr<AudioStream> stream;
    if (!ContentFiles::exists(rel)) {
        log_warning("AudioManager",
                    str_format(music ? "Music not found: %s" : "SFX not found: %s", key.c_str()));
    } else {
        stream = AudioServer::get().load(ContentFiles::resolve(rel), kind);
        if (!stream)
            log_warning("AudioManager",
                        str_format(music ? "Can't decode music: %s" : "Can't decode SFX: %s", key.c_str()));
        else if (music)
            stream->loop = true;
    }
    cache.emplace(key, stream);  // nullptr remembers the name as absent
    return stream;
}

void AudioManager::play_sfx(std::string_view sfx_name) {
    if (!_active) return;
    std::shared_ptr<AudioStream> stream = load_cached(_sfx_cache, sfx_name, AudioStream::Kind::SOUND);
    // Leaves before the rotation advances, so an absent sound neither uses up a turn nor cuts off
    // another one.
    if (!stream) return;
    AudioStreamPlayer* player = _sfx_players[static_cast<size_t>(_next_sfx)];
    // Wraps from 7 to 0: a ninth sound in quick succession replaces the first.
    _next_sfx = (_next_sfx + 1) % SFX_PLAYER_COUNT;
    player->stop();
    player->stream = std::move(stream);
    player->play();
}

// Appends one step to the current _music_fade, which must therefore exist. Steps run one after
// another, so two calls make a fade-out followed by a fade-in.
void AudioManager::tween_music_volume(double to_db) {
    _music_fade->tween_property<double>([this] { return _music_player->get_volume_db(); },
                                        [this](const double& db) { _music_player->set_volume_db(db); }, to_db,
                                        MUSIC_FADE_SEC);
}

// Puts the stream on the player at once, silent; the caller queues the rise to 0 dB. A null stream
// just leaves the player stopped.
void AudioManager::switch_music(const std::shared_ptr<AudioStream>& stream) {
    _music_player->stop();
    _music_player->stream = stream;
    // An open track holds its decoder (about 0.15 MiB); only the one playing stays open. Going
    // back to an earlier one opens its file again, a fraction of a millisecond. Names known to
    // be absent stay remembered.
    std::erase_if(_music_cache,
                  [&stream](const auto& entry) { return entry.second && entry.second != stream; });
    if (stream) {
        _music_player->set_volume_db(SILENT_DB);
        _music_player->play();
    }
}

void AudioManager::play_track(std::string_view track) {
    if (!_active) return;
    // This also drops a queued switch to a track that has been superseded, which would otherwise
    // still start.
    if (_music_fade) _music_fade->kill();  // stopped where it is
    std::shared_ptr<AudioStream> stream = load_cached(_music_cache, track, AudioStream::Kind::MUSIC);
    // With nothing to fade out, the new track starts right away and takes one fade of 1.5 s
    // instead of two.
    if (!_music_player->is_playing()) {
        switch_music(stream);
        if (!stream) return;
        _music_fade = create_tween();
        tween_music_volume(0.0);
        return;
    }
    _music_fade = create_tween();
    // Comparing pointers is enough: the playing track's cache entry survives switch_music(), so
    // the same name gives the same object.
    if (stream && _music_player->stream == stream) {
        tween_music_volume(0.0);  // also turns a fade-out of this track back
        return;
    }
    tween_music_volume(SILENT_DB);
    // The switch waits until the old track has faded out. The capture holds its own reference, so
    // the stream stays alive until then.
    _music_fade->tween_callback([this, stream] { switch_music(stream); });
    if (stream) tween_music_volume(0.0);  // a missing track ends in silence
}

void AudioManager::play_zone_music(std::string_view zone) {
    if (!_active) return;
    // Zone ids come from the server; only the known ones name a file.
    if (!WorldMap::is_zone(zone)) {
        log_warning("AudioManager", str_format("Unknown zone: %s", log_clip(zone).c_str()));
        return;
    }
    play_track(zone);
}

void AudioManager::stop_music() {
    if (!_active) return;
    if (_music_fade) {
        // Without this, a pending cross-fade would go on to start its next track after the stop.
        _music_fade->kill();
        _music_fade.reset();
    }
    _music_player->stop();
}

void AudioManager::set_bus_volume(std::string_view bus_name, double linear) {
    if (!_active) return;
    AudioServer& server = AudioServer::get();
    const int index = server.get_bus_index(bus_name);
    // An unknown bus is logged and no volume changes.
    if (index < 0) {
        log_error("AudioManager", str_format("Bus not found: %s", String(bus_name).c_str()));
        return;
    }
    server.set_bus_volume_db(index, AudioServer::linear_to_db(linear));
}
