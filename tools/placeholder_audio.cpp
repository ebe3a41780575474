// Each sound effect is a few tones laid out by hand, so a hit, a chop and an error are told apart
// by ear; each music track is four bars of a chord progression with a bass and a plucked tune
// drawn from a fixed seed, in a key and tempo of its own.
#include "placeholder_audio.h"

#include <algorithm>
#include <array>

#include "client/client.h"
#include "client/world/zone_scene_paths.h"
#include "ogg_vorbis_encoder.h"
#include "platform/core/log.h"
#include "services/audio_manager.h"
#include "tone_synth.h"

namespace {

using Tone = ToneSynth::Tone;
using Wave = ToneSynth::Wave;

// Turns names into encoded audio files. The effect names, then the theme and the zone ids, each go
// through synthesis to float samples, then through the Vorbis encoder, and come out paired with a
// path. Effects are read from a table of tones, while music is worked out from a root note, a
// scale, a tempo and a seed. Both mix their tones into one buffer and normalise it last, and names
// without a row have a fallback. The number sequences use fixed integer arithmetic, so a name
// leads to the same notes on every run.
constexpr float SFX_PEAK = 0.6f;
constexpr float MUSIC_PEAK = 0.25f;  // quiet under the effects
constexpr float QUALITY = -0.1f;     // the smallest files: stand-ins need no fidelity

// The tones are mixed over one another, each from its own start in seconds. A row with no tones
// would be taken for a missing one and give the fallback beep.
struct SoundEffectRow {
    std::string_view name;
    std::vector<Tone> tones;
};

// Notes of the effects, in hertz: C5, E5, G5, C6, E6.
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.5, E6 = 1318.5;

// Built on the first call and shared afterwards. Fields a row leaves out take the defaults of
// Tone.
const std::vector<SoundEffectRow>& sound_effects() {
    static const std::vector<SoundEffectRow> ROWS = {
        {"absorb",
         {{.length = 0.4, .from_hz = 400, .to_hz = 1200, .attack = 0.03, .overtone = 0.3},
          {.start = 0.05, .length = 0.35, .from_hz = 800, .to_hz = 2400, .level = 0.4, .attack = 0.03}}},
        {"buff_on",
         {{.wave = Wave::TRIANGLE, .length = 0.3, .from_hz = C5, .to_hz = C5, .level = 0.8, .overtone = 0.2},
          {.wave = Wave::TRIANGLE, .start = 0.08, .length = 0.3, .from_hz = E5, .to_hz = E5, .level = 0.8},
          {.wave = Wave::TRIANGLE, .start = 0.16, .length = 0.3, .from_hz = G5, .to_hz = G5, .level = 0.8},
          {.start = 0.24, .length = 0.35, .from_hz = C6, .to_hz = C6, .level = 0.5}}},
        {"chop",
         {{.wave = Wave::NOISE, .length = 0.09, .from_hz = 2500, .to_hz = 800},
          {.length = 0.12, .from_hz = 190, .to_hz = 90, .level = 0.9}}},
        {"cooking_complete",
         {{.wave = Wave::TRIANGLE, .length = 0.4, .from_hz = G5, .to_hz = G5, .level = 0.8, .overtone = 0.3},
          {.wave = Wave::TRIANGLE,
           .start = 0.13,
           .length = 0.5,
           .from_hz = C6,
           .to_hz = C6,
           .level = 0.8,
           .overtone = 0.3}}},
        {"death",
         {{.wave = Wave::TRIANGLE,
           .length = 0.8,
           .from_hz = 440,
           .to_hz = 110,
           .level = 0.9,
           .attack = 0.01,
           .decay = 2.0},
          {.start = 0.05, .length = 0.75, .from_hz = 330, .to_hz = 82, .level = 0.6, .decay = 2.0}}},
        {"fishing_catch",
         {{.wave = Wave::NOISE, .length = 0.3, .from_hz = 3500, .to_hz = 400, .level = 0.9, .attack = 0.01},
          {.start = 0.18, .length = 0.18, .from_hz = 900, .to_hz = 1400, .level = 0.6}}},
        {"hit_melee",
         {{.wave = Wave::NOISE, .length = 0.07, .from_hz = 1500, .to_hz = 500},
          {.length = 0.14, .from_hz = 150, .to_hz = 55}}},
        {"level_up",
         {{.wave = Wave::TRIANGLE, .length = 0.3, .from_hz = C5, .to_hz = C5, .level = 0.7},
          {.wave = Wave::TRIANGLE, .start = 0.1, .length = 0.3, .from_hz = E5, .to_hz = E5, .level = 0.7},
          {.wave = Wave::TRIANGLE, .start = 0.2, .length = 0.3, .from_hz = G5, .to_hz = G5, .level = 0.7},
          {.wave = Wave::TRIANGLE,
           .start = 0.3,
           .length = 0.6,
           .from_hz = C6,
           .to_hz = C6,
           .level = 0.8,
           .decay = 2.5},
          {.start = 0.3, .length = 0.6, .from_hz = E6, .to_hz = E6, .level = 0.3, .decay = 2.5}}},
        {"mine",
         {{.length = 0.3, .from_hz = 2100, .to_hz = 2100, .level = 0.8, .decay = 6.0},
          {.length = 0.22, .from_hz = 3170, .to_hz = 3170, .level = 0.5, .decay = 6.0},
          {.length = 0.15, .from_hz = 4730, .to_hz = 4730, .level = 0.35, .decay = 6.0},
          {.wave = Wave::NOISE, .length = 0.03, .from_hz = 6000, .to_hz = 6000, .level = 0.6}}},
        {"miss", {{.wave = Wave::NOISE, .length = 0.28, .from_hz = 700, .to_hz = 2600, .attack = 0.12}}},
        {"ui_error",
         {{.wave = Wave::BUZZ, .length = 0.1, .from_hz = 185, .to_hz = 185, .level = 0.8, .decay = 1.0},
          {.wave = Wave::BUZZ,
           .start = 0.14,
           .length = 0.12,
           .from_hz = 175,
           .to_hz = 175,
           .level = 0.8,
           .decay = 1.0}}},
    };
    return ROWS;
}

// Steps of a scale from its root, and the scale degree each of the four bars' chords stands on.
struct Mode {
    // Semitones above the root, one octave's worth; degree_note adds 12 for each further octave.
    std::array<int, 7> steps;
    // Counted from 0, so 5 is the sixth degree. In MAJOR the chords stand 0, 9, 5 and 7 semitones
    // above the root.
    std::array<int, 4> chords;
};
constexpr Mode MAJOR{{0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4}};
constexpr Mode MINOR{{0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6}};
// Differs from MINOR in its sixth step, 9 instead of 8.
constexpr Mode DORIAN{{0, 2, 3, 5, 7, 9, 10}, {0, 3, 0, 6}};

struct TrackRow {
    std::string_view name;
    int root;  // MIDI note of the chords' root
    // Must not be null: degree_note follows it unchecked.
    const Mode* mode;
    int bpm;
    uint32_t seed;
};

// Each row has a different seed, so tracks that share a mode still get tunes of their own.
constexpr TrackRow TRACKS[] = {
    {Client::MAIN_THEME, 62, &MAJOR, 84, 1}, {"town", 55, &MAJOR, 96, 2},
    {"northfields", 57, &MAJOR, 104, 3},     {"cinderforge", 52, &MINOR, 92, 4},
    {"cinderforgemine", 48, &MINOR, 72, 5},  {"sealedworkings", 50, &DORIAN, 66, 6},
    {"kingsfordnw", 53, &MAJOR, 100, 7},     {"kingsfordne", 58, &MAJOR, 94, 8},
    {"kingsfordsw", 50, &MINOR, 88, 9},      {"kingsfordse", 60, &MAJOR, 108, 10},
    {"testgrounds", 57, &MINOR, 112, 11},
};

// A track no row names still gets a phrase of its own.
TrackRow track_row(std::string_view name) {
    for (const TrackRow& row : TRACKS)
        if (row.name == name) return row;
    // A 32-bit FNV-1a hash of the name, relying on unsigned wrap-around. The cast keeps a negative
    // char from being sign-extended into the upper bits.
    uint32_t seed = 2166136261u;
    for (const char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    // The root falls between 57 and 63. The row only borrows the name, so it must not outlive the
    // caller's string.
    return {name, 57 + static_cast<int>(seed % 7), &MAJOR, 90, seed};
}

int degree_note(const TrackRow& row, int degree) {
    // Rounds down for negative degrees, where plain division would round towards zero: -1 gives
    // octave -1 and step 6, just below the root. Degree 10 gives octave 1 and step 3. The index
    // therefore stays within 0 to 6.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return row.root + 12 * octave + row.mode->steps[static_cast<size_t>(degree - octave * 7)];
}

std::vector<float> render_music(const TrackRow& row) {
    const double beat = 60.0 / row.bpm, bar = beat * PlaceholderAudio::BEATS_PER_BAR;
    // Exactly four bars with no room for a tail, as the phrase must loop. At 96 bpm a beat is
    // 0.625 s and a bar 2.5 s, so the buffer holds 10 s, or 220500 samples.
    std::vector<float> out(static_cast<size_t>(bar * PlaceholderAudio::BARS * PlaceholderAudio::SAMPLE_RATE));
    // The closing true lets tones that run past the end carry on at the start; sound_effect passes
    // false.
    auto add = [&](Tone tone) { ToneSynth::add(out, PlaceholderAudio::SAMPLE_RATE, tone, true); };
    auto hz = [&](int degree, int octaves) {
        return ToneSynth::midi_hz(degree_note(row, degree) + 12 * octaves);
    };
    // The multiplier is odd, so different seeds always give different starting states.
    uint32_t state = row.seed * 2654435761u + 1u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, and the callers take
        // remainders, so the lowest eight are dropped.
        return state >> 8;
    };
    for (int b = 0; b < PlaceholderAudio::BARS; ++b) {
        // The chord takes every other scale step from here: 5 in MAJOR gives degrees 5, 7 and 9,
        // which are 9, 12 and 16 semitones up, a minor triad.
        const int chord = row.mode->chords[static_cast<size_t>(b)];
        const double at = b * bar;
        // The chord swells in and rings into the next bar; the last one into the first.
        for (int i = 0; i < 3; ++i)
            add({.start = at,
                 .length = bar + 0.5,
                 .from_hz = hz(chord + 2 * i, 0),
                 .to_hz = hz(chord + 2 * i, 0),
                 .level = 0.25,
                 .attack = 0.35,
                 .overtone = 0.25,
                 .decay = 1.0});
        // Two bass notes a bar, on the first and third beats, an octave below the chord. At 1.8
        // beats each ends just before the next.
        for (int half = 0; half < 2; ++half)
            add({.start = at + half * 2 * beat,
                 .length = beat * 1.8,
                 .from_hz = hz(chord, -1),
                 .to_hz = hz(chord, -1),
                 .level = 0.35,
                 .attack = 0.01,
                 .decay = 3.0});
        // The tune: eighth notes on the chord's tones or a step beside them, with rests.
        for (int e = 0; e < 2 * PlaceholderAudio::BEATS_PER_BAR; ++e) {
            // Four remainders in ten are rests. A rest draws one number and a note two, so
            // changing the odds or the order of draws changes the rest of the tune.
            if (next() % 10 < 4) continue;
            // 0, 2 and 4 are the chord's tones and 7 is its root an octave up; 1, 3 and 5 lie
            // between or beside them.
            const int offsets[] = {0, 2, 4, 1, 3, 5, 7};
            const int degree = chord + offsets[next() % 7];
            add({.wave = Wave::TRIANGLE,
                 .start = at + e * beat / 2,
                 .length = beat * 1.5,
                 .from_hz = hz(degree, 1),
                 .to_hz = hz(degree, 1),
                 .level = 0.22,
                 .attack = 0.005,
                 .decay = 5.0});
        }
    }
    // Has to follow the last add, because overlapping tones sum and the peak is not known before.
    ToneSynth::normalise(out, MUSIC_PEAK);
    return out;
}

}  // namespace

std::vector<float> PlaceholderAudio::sound_effect(std::string_view name) {
    std::vector<Tone> tones;
    for (const SoundEffectRow& row : sound_effects())
        if (row.name == name) tones = row.tones;
    // A name without a row of its own still makes a sound: a short plain beep.
    if (tones.empty()) tones.push_back({.length = 0.15, .from_hz = 660, .to_hz = 660});
    // The latest end decides, whichever tone it belongs to: chop's tones end at 0.09 and 0.12 s,
    // so its buffer lasts 0.14 s with the margin added below.
    double end = 0.0;
    for (const Tone& t : tones) end = std::max(end, t.start + t.length);
    std::vector<float> out(static_cast<size_t>((end + 0.02) * SAMPLE_RATE));
    uint32_t seed = 1;
    // Each tone gets its own seed, counted from 1 in row order, so reordering a row's tones
    // changes the seeds they get.
    for (const Tone& t : tones) ToneSynth::add(out, SAMPLE_RATE, t, false, seed++);
    ToneSynth::normalise(out, SFX_PEAK);
    return out;
}

std::vector<float> PlaceholderAudio::music(std::string_view track) {
    return render_music(track_row(track));
}

std::vector<std::pair<std::string, std::string>> PlaceholderAudio::files() {
    std::vector<std::pair<std::string, std::string>> out;
    // The String copy supplies the terminating NUL that %s needs and a string_view does not
    // promise.
    for (std::string_view name : AudioManager::SFX_NAMES)
        out.emplace_back(str_format("audio/sfx/%s.ogg", String(name).c_str()),
                         OggVorbisEncoder::encode(sound_effect(name), SAMPLE_RATE, QUALITY));
    // The theme is not taken from the zone table, so it is put in by hand ahead of the zones.
    std::vector<std::string_view> tracks{Client::MAIN_THEME};
    for (const ZoneScenePath& zone : ZONE_SCENE_PATHS) tracks.push_back(zone.zone_id);
    for (std::string_view track : tracks)
        out.emplace_back(str_format("audio/music/%s.ogg", String(track).c_str()),
                         OggVorbisEncoder::encode(music(track), SAMPLE_RATE, QUALITY));
    // A refused encode still leaves its entry, with the path and empty contents, so callers have
    // to check the second string.
    return out;
}
