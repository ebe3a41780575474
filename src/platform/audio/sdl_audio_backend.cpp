// SDL audio device, Ogg Vorbis decoding and the mix.
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/log.h"

namespace {

// Files are decoded to 16-bit stereo at one fixed rate, and playing voices are summed on SDL's
// audio thread. Effects are decoded whole on load and share 32 slots; music keeps an open reader
// and has one slot of its own. The caller's thread starts, stops and re-gains voices under the
// device lock, which the callback also runs under, so the two never touch a voice's playing state
// at once. Ids carry a slot's generation, so an old id stops matching once its slot is reused.
constexpr int CHUNK_FRAMES = 1024;
constexpr int CHANNELS = 2;
// Passed to ov_read so that decoded samples have the machine's byte order, as AUDIO_S16SYS
// expects.
constexpr int BIG_ENDIAN_SAMPLES = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

// An open Ogg Vorbis file with a converter from its own rate and channels to the device's.
class VorbisReader {
public:
    explicit VorbisReader(const std::string& path) {
        if (ov_fopen(path.c_str(), &_file) != 0) return;
        // Tracked apart from _convert: a file that opens but gets no converter still has to be
        // cleared in the destructor.
        _open = true;
        const vorbis_info* info = ov_info(&_file, -1);
        if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1) return;
        _convert =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                               AUDIO_S16SYS, CHANNELS, SdlAudioBackend::SAMPLE_RATE);
    }
    ~VorbisReader() {
        if (_convert) SDL_FreeAudioStream(_convert);
        if (_open) ov_clear(&_file);
    }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    bool ok() const { return _convert != nullptr; }

    void rewind() {
        ov_raw_seek(&_file, 0);
        // Drops converted samples left from the last play, which would otherwise be heard before
        // the new start.
        SDL_AudioStreamClear(_convert);
        _ended = false;
    }

    // Up to `samples` device samples; fewer only at the end of a file that doesn't loop.
    int pull(int16_t* out, int samples, bool loop) {
        const int want = samples * static_cast<int>(sizeof(int16_t));
        // Counts ends of file reached with no data in between. A looping file without any sound
        // would seek back forever; the second such end finishes it instead.
        int empty_ends = 0;
        while (!_ended && SDL_AudioStreamAvailable(_convert) < want) {
            int section = 0;
            const long got = ov_read(&_file, _buffer.data(), static_cast<int>(_buffer.size()),
                                     BIG_ENDIAN_SAMPLES, 2, 1, &section);
            if (got > 0) {
                SDL_AudioStreamPut(_convert, _buffer.data(), static_cast<int>(got));
                empty_ends = 0;
            } else if (got == OV_HOLE) {
                continue;  // a gap in the stream: the next packet carries on
            } else if (got == 0 && loop && ++empty_ends < 2) {
                // The converter isn't flushed on a loop, so its resampling runs on from the last
                // samples into the first.
                ov_raw_seek(&_file, 0);
            } else {
                // Resampling holds some samples back until more input comes; flushing releases
                // them, so the tail isn't lost.
                SDL_AudioStreamFlush(_convert);
                _ended = true;
            }
        }
        const int got = SDL_AudioStreamGet(_convert, out, want);
        // SDL reports bytes, or -1 on failure, which counts as no samples.
        return std::max(got, 0) / static_cast<int>(sizeof(int16_t));
    }

private:
    OggVorbis_File _file{};
    bool _open = false;
    bool _ended = false;
    SDL_AudioStream* _convert = nullptr;
    std::array<char, 4096> _buffer{};
};

class DecodedSound : public AudioStream {
public:
    DecodedSound(std::string path, std::vector<int16_t> s)
        : AudioStream(Kind::SOUND, std::move(path)), samples(std::move(s)) {}
    std::vector<int16_t> samples;  // interleaved stereo at the device's rate
};

class StreamedMusic : public AudioStream {
public:
    StreamedMusic(std::string path, std::unique_ptr<VorbisReader> r)
        : AudioStream(Kind::MUSIC, std::move(path)), reader(std::move(r)) {}
    // The read position lives here, so plays of the same stream object share it.
    std::unique_ptr<VorbisReader> reader;
};

// SDL counts bytes and mix counts frames of four bytes: 4096 bytes are 1024 frames.
void fill(void* backend, Uint8* out, int bytes) {
    static_cast<SdlAudioBackend*>(backend)->mix(reinterpret_cast<int16_t*>(out),
                                                bytes / static_cast<int>(sizeof(int16_t) * CHANNELS));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning("SdlAudioBackend", str_format("No audio device: %s", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = CHANNELS;
    want.samples = CHUNK_FRAMES;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mix is always
    // 16-bit stereo at SAMPLE_RATE.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        log_warning("SdlAudioBackend", str_format("No audio device: %s", SDL_GetError()));
        // Undoes the successful init now, because the destructor returns early when no device
        // opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Slots 0 to 31 hold effects and slot 32 music. The device opens paused, so the voices and
    // buffers are sized before the callback can first run.
    _voices.resize(VOICE_CHANNELS + 1);
    _sum.resize(static_cast<size_t>(have.samples) * CHANNELS);
    _pulled.resize(_sum.size());
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_device == 0) return;
    // Must happen before the members are destroyed, since the callback uses the voices and
    // buffers.
    SDL_CloseAudioDevice(_device);  // waits for a mix in progress
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::lock() const {
    SDL_LockAudioDevice(_device);
}
void SdlAudioBackend::unlock() const {
    SDL_UnlockAudioDevice(_device);
}

std::vector<int16_t> SdlAudioBackend::decode(const std::string& path) {
    VorbisReader reader(path);
    std::vector<int16_t> samples;
    if (!reader.ok()) return samples;
    std::vector<int16_t> part(4096);
    // Looping is off, so pull reaches 0 at the end of the file and the loop stops.
    for (int got; (got = reader.pull(part.data(), static_cast<int>(part.size()), false)) > 0;)
        samples.insert(samples.end(), part.begin(), part.begin() + got);
    samples.shrink_to_fit();
    return samples;
}

std::shared_ptr<AudioStream> SdlAudioBackend::load(const std::string& path, AudioStream::Kind kind) {
    if (_device == 0) return nullptr;
    if (kind == AudioStream::Kind::MUSIC) {
        auto reader = std::make_unique<VorbisReader>(path);
        if (!reader->ok()) return nullptr;
        return std::make_shared<StreamedMusic>(path, std::move(reader));
    }
    std::vector<int16_t> samples = decode(path);
    // Mixing relies on effects never being empty: a looping one goes back to sample 0 and reads it
    // at once.
    if (samples.empty()) return nullptr;
    return std::make_shared<DecodedSound>(path, std::move(samples));
}

AudioBackend::VoiceId SdlAudioBackend::start(int slot, const std::shared_ptr<AudioStream>& stream, float gain,
                                             bool loop) {
    // Dropping the last reference may free a large buffer or close a file, which would hold up the
    // audio thread if done under the lock.
    std::shared_ptr<AudioStream> previous;  // let go of outside the lock
    lock();
    Voice& v = _voices[static_cast<size_t>(slot)];
    previous = std::move(v.stream);
    v.stream = stream;
    v.at = 0;
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.loop = loop;
    v.playing = true;
    // Rewinding needs the lock too, as the callback pulls from this same reader.
    if (auto* music = dynamic_cast<StreamedMusic*>(stream.get())) music->reader->rewind();
    // Raising the generation retires the slot's earlier ids. The first play on slot 3 gets (1 <<
    // 16) | 3 = 65539, the next 131075.
    const VoiceId id = make_id(slot, ++v.generation);
    unlock();
    return id;
}

AudioBackend::VoiceId SdlAudioBackend::play(const std::shared_ptr<AudioStream>& stream, float gain,
                                            bool loop) {
    if (_device == 0 || !stream) return NO_VOICE;
    // New music takes over the single music slot, cutting off what was playing there.
    if (dynamic_cast<StreamedMusic*>(stream.get())) return start(VOICE_CHANNELS, stream, gain, loop);
    // The mixer casts streams without checking, so a foreign stream type has to be turned away
    // here.
    if (!dynamic_cast<DecodedSound*>(stream.get())) return NO_VOICE;
    lock();
    int free_slot = -1;
    for (int ch = 0; ch < VOICE_CHANNELS && free_slot < 0; ++ch)
        if (!_voices[static_cast<size_t>(ch)].playing) free_slot = ch;
    unlock();
    // Only this thread starts voices, so the slot found stays free.
    return free_slot < 0 ? NO_VOICE : start(free_slot, stream, gain, loop);
}

const SdlAudioBackend::Voice* SdlAudioBackend::current(VoiceId voice) const {
    if (_device == 0 || voice < 0) return nullptr;
    const int slot = slot_of(voice);
    // The low 16 bits can name slots up to 65535, so the bound is checked before indexing.
    if (slot > VOICE_CHANNELS) return nullptr;
    const Voice& v = _voices[static_cast<size_t>(slot)];
    return make_id(slot, v.generation) == voice ? &v : nullptr;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (!current(voice)) return;
    lock();
    // The stream stays referenced until the slot is next started or the backend is destroyed.
    _voices[static_cast<size_t>(slot_of(voice))].playing = false;
    unlock();
}

void SdlAudioBackend::set_gain(VoiceId voice, float gain) {
    if (!current(voice)) return;
    lock();
    _voices[static_cast<size_t>(slot_of(voice))].gain = std::clamp(gain, 0.0f, 1.0f);
    unlock();
}

bool SdlAudioBackend::is_playing(VoiceId voice) const {
    const Voice* v = current(voice);
    if (!v) return false;
    // The callback clears this flag when a voice runs out, so it is read under the lock.
    lock();
    const bool playing = v->playing;
    unlock();
    return playing;
}

// Runs on the audio thread, decoding from the file as it goes. The cast holds because play sends
// only StreamedMusic to this slot.
void SdlAudioBackend::mix_music(Voice& v, int frames) {
    auto& reader = *static_cast<StreamedMusic&>(*v.stream).reader;
    const int want = std::min(frames * CHANNELS, static_cast<int>(_pulled.size()));
    const int got = reader.pull(_pulled.data(), want, v.loop);
    for (int i = 0; i < got; ++i) _sum[static_cast<size_t>(i)] += v.gain * _pulled[static_cast<size_t>(i)];
    // A short pull means the reader has ended or failed, so the voice finishes after this chunk.
    if (got < want) v.playing = false;
}

// Sums the voices in floating point, then overwrites `out`; what it held before doesn't matter.
void SdlAudioBackend::mix(int16_t* out, int frames) {
    const size_t samples = static_cast<size_t>(frames) * CHANNELS;
    // Grows the buffers if SDL asks for more than the size given at opening.
    if (_sum.size() < samples) {
        _sum.resize(samples);
        _pulled.resize(samples);
    }
    std::fill(_sum.begin(), _sum.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
    for (int slot = 0; slot < VOICE_CHANNELS; ++slot) {
        Voice& v = _voices[static_cast<size_t>(slot)];
        if (!v.playing) continue;
        const std::vector<int16_t>& sound = static_cast<const DecodedSound&>(*v.stream).samples;
        for (size_t i = 0; i < samples; ++i) {
            if (v.at >= sound.size()) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                v.at = 0;
            }
            _sum[i] += v.gain * sound[v.at++];
        }
    }
    Voice& music = _voices[VOICE_CHANNELS];
    if (music.playing) mix_music(music, frames);
    // Clamping comes after the whole sum: two full-gain samples of 30000 add up to 60000 and are
    // written as 32767 instead of wrapping to a negative value.
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(_sum[i]), -32768L, 32767L));
}
