// Sound effects on eight round-robin players and one music track with cross-fades, on the
// buses "Music", "SFX" and "Ambient". Inactive (every call returns at once) without a device.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio_stream.h"
#include "platform/core/node.h"

class AudioStreamPlayer;
class Tween;

class AudioManager : public Node {
public:
    static constexpr double MUSIC_FADE_SEC = 1.5;  // each half of a cross-fade
    static constexpr double SILENT_DB = -40.0;
    static constexpr int SFX_PLAYER_COUNT = 8;
    static constexpr std::array<std::string_view, 3> BUSES = {"Music", "SFX", "Ambient"};
    // Every sound the client plays by name, so content and its tools can supply each one; music
    // is the account screens' theme and one track named like each zone.
    static constexpr std::array<std::string_view, 11> SFX_NAMES = {
        "absorb",   "buff_on", "chop", "cooking_complete", "death", "fishing_catch", "hit_melee",
        "level_up", "mine",    "miss", "ui_error"};

    AudioManager();
    ~AudioManager() override;

    // The instance in the tree, or nullptr before start-up (tests put their own in).
    static AudioManager* get();

    bool is_active() const { return _active; }

    // Once, on the next player in turn; that player's previous sound is cut off.
    void play_sfx(std::string_view sfx_name);
    // Fades the current music out and `track` in; the playing track only fades back to full.
    void play_track(std::string_view track);
    // The zone's own track, for the known zone ids only.
    void play_zone_music(std::string_view zone);
    void stop_music();
    // `linear` 1 is full volume, 0 silence.
    void set_bus_volume(std::string_view bus_name, double linear);

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    using Cache = std::unordered_map<String, std::shared_ptr<AudioStream>>;
    std::shared_ptr<AudioStream> load_cached(Cache& cache, std::string_view name, AudioStream::Kind kind);
    void tween_music_volume(double to_db);
    void switch_music(const std::shared_ptr<AudioStream>& stream);

    std::array<AudioStreamPlayer*, SFX_PLAYER_COUNT> _sfx_players{};
    AudioStreamPlayer* _music_player = nullptr;
    Cache _sfx_cache;
    Cache _music_cache;
    int _next_sfx = 0;
    std::shared_ptr<Tween> _music_fade;
    bool _active = false;
    bool _started = false;
    static AudioManager* _instance;
};
