// Named buses with decibel volumes over one backend, and the voices playing on them. A voice's
// gain is its own volume plus its bus's plus the master bus's, so a bus change reaches every
// voice already playing on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/variant.h"

class AudioServer {
public:
    using VoiceId = AudioBackend::VoiceId;
    static constexpr std::string_view MASTER_BUS = "Master";

    // nullptr gives an inactive server (no device).
    explicit AudioServer(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // The installed server, or a process-wide inactive one before start-up.
    static AudioServer& get();
    // Replaces the installed server (nullptr uninstalls); returns the previous one. Every
    // player must have stopped before its server goes.
    static std::unique_ptr<AudioServer> install(std::unique_ptr<AudioServer> server);

    bool is_active() const { return _backend->is_active(); }
    AudioBackend& backend() const { return *_backend; }

    // ---- buses (index 0 is "Master") ----
    int get_bus_count() const { return static_cast<int>(_buses.size()); }
    // -1 for an unknown name.
    int get_bus_index(std::string_view name) const;
    String get_bus_name(int index) const;
    // Appended at the end of the list; returns its index (the existing one for a known name).
    int add_bus(const String& name);
    // False for an index out of range.
    bool set_bus_volume_db(int index, double db);
    // 0 for an index out of range.
    double get_bus_volume_db(int index) const;

    // ---- voices ----
    std::shared_ptr<AudioStream> load(const std::string& path, AudioStream::Kind kind);
    // An unknown bus plays on the master bus.
    VoiceId play(const std::shared_ptr<AudioStream>& stream, std::string_view bus, double volume_db);
    void stop(VoiceId voice);
    bool is_playing(VoiceId voice) const;
    void set_voice_volume_db(VoiceId voice, double db);
    void set_voice_bus(VoiceId voice, std::string_view bus);

    // 20 * log10(linear); 0 (or less, or not a number) gives minus infinity, which is silence.
    static double linear_to_db(double linear);
    static double db_to_linear(double db);

private:
    struct Bus {
        String name;
        double volume_db = 0.0;
    };
    struct Voice {
        VoiceId id;
        int bus;
        double volume_db;
    };
    float gain_of(const Voice& v) const;
    Voice* find_voice(VoiceId id);
    void prune_voices();

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Bus> _buses;
    std::vector<Voice> _voices;
};
