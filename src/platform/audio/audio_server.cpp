// Bus table and voice gains.
#include "platform/audio/audio_server.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/null_audio_backend.h"

namespace {

// Playback requests become backend voices whose linear gain is worked out here from decibels. The
// server keeps a record of each started voice with its bus index and own volume, so a later volume
// or bus change can recompute the gain and push it to the backend. Records of finished voices are
// dropped lazily, when a voice starts or a bus volume changes. Buses are only ever appended, which
// keeps the indices stored in voices valid.
std::unique_ptr<AudioServer>& installed() {
    static std::unique_ptr<AudioServer> server;
    return server;
}

}  // namespace

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    _buses.push_back(Bus{String(MASTER_BUS), 0.0});
}

// Runs while _backend still exists, since members are destroyed after this body.
AudioServer::~AudioServer() {
    for (const Voice& v : _voices) _backend->stop(v.id);
}

AudioServer& AudioServer::get() {
    if (installed()) return *installed();
    static AudioServer inactive;
    return inactive;
}

// The swap comes first, so if the caller discards the result, the old server is destroyed with
// get() already returning its successor.
std::unique_ptr<AudioServer> AudioServer::install(std::unique_ptr<AudioServer> server) {
    std::swap(installed(), server);
    return server;
}

int AudioServer::get_bus_index(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name) return static_cast<int>(i);
    return -1;
}

String AudioServer::get_bus_name(int index) const {
    if (index < 0 || index >= get_bus_count()) return "";
    return _buses[static_cast<size_t>(index)].name;
}

int AudioServer::add_bus(const String& name) {
    const int existing = get_bus_index(name);
    if (existing >= 0) return existing;
    _buses.push_back(Bus{name, 0.0});
    return get_bus_count() - 1;
}

bool AudioServer::set_bus_volume_db(int index, double db) {
    // NaN is refused because it would spoil the sum for each voice on the bus; minus infinity is
    // accepted and mutes it.
    if (index < 0 || index >= get_bus_count() || std::isnan(db)) return false;
    _buses[static_cast<size_t>(index)].volume_db = db;
    prune_voices();
    for (const Voice& v : _voices)
        if (index == 0 || v.bus == index) _backend->set_gain(v.id, gain_of(v));
    return true;
}

double AudioServer::get_bus_volume_db(int index) const {
    if (index < 0 || index >= get_bus_count()) return 0.0;
    return _buses[static_cast<size_t>(index)].volume_db;
}

std::shared_ptr<AudioStream> AudioServer::load(const std::string& path, AudioStream::Kind kind) {
    return _backend->load(path, kind);
}

AudioServer::VoiceId AudioServer::play(const std::shared_ptr<AudioStream>& stream, std::string_view bus,
                                       double volume_db) {
    if (!stream) return AudioBackend::NO_VOICE;
    prune_voices();
    // An unknown bus gives -1, which max turns into 0, the master bus.
    Voice v{AudioBackend::NO_VOICE, std::max(0, get_bus_index(bus)), volume_db};
    // The loop flag is read once here, so changing it on the stream later doesn't reach this
    // voice.
    v.id = _backend->play(stream, gain_of(v), stream->loop);
    if (v.id != AudioBackend::NO_VOICE) _voices.push_back(v);
    return v.id;
}

void AudioServer::stop(VoiceId voice) {
    if (voice == AudioBackend::NO_VOICE) return;
    _backend->stop(voice);
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioServer::is_playing(VoiceId voice) const {
    return voice != AudioBackend::NO_VOICE && _backend->is_playing(voice);
}

void AudioServer::set_voice_volume_db(VoiceId voice, double db) {
    if (Voice* v = find_voice(voice)) {
        v->volume_db = db;
        _backend->set_gain(v->id, gain_of(*v));
    }
}

void AudioServer::set_voice_bus(VoiceId voice, std::string_view bus) {
    if (Voice* v = find_voice(voice)) {
        v->bus = std::max(0, get_bus_index(bus));
        _backend->set_gain(v->id, gain_of(*v));
    }
}

AudioServer::Voice* AudioServer::find_voice(VoiceId id) {
    if (id == AudioBackend::NO_VOICE) return nullptr;
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioServer::prune_voices() {
    std::erase_if(_voices, [this](const Voice& v) { return !_backend->is_playing(v.id); });
}

float AudioServer::gain_of(const Voice& v) const {
    double db = v.volume_db + _buses[static_cast<size_t>(v.bus)].volume_db;
    // A voice directly on the master bus must not count that volume twice. With a voice at -10 dB,
    // its bus at -10 and master at 0, the sum is -20 dB and the gain 0.1.
    if (v.bus != 0) db += _buses[0].volume_db;
    return static_cast<float>(db_to_linear(db));
}

double AudioServer::linear_to_db(double linear) {
    // The negated test also catches NaN, which a plain linear <= 0 would let through.
    if (!(linear > 0.0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

double AudioServer::db_to_linear(double db) {
    // Adding plus and minus infinity gives NaN, which ends up as silence here.
    if (std::isnan(db)) return 0.0;
    return std::pow(10.0, db / 20.0);
}
