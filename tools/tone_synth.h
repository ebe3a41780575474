// The placeholder world's one instrument: a tone or a noise with a pitch glide and a struck
// envelope, mixed into a buffer of mono samples.
#pragma once

#include <cstdint>
#include <vector>

class ToneSynth {
public:
    enum class Wave { SINE, TRIANGLE, BUZZ, NOISE };

    struct Tone {
        Wave wave = Wave::SINE;
        double start = 0.0;   // seconds into the buffer
        double length = 0.2;  // seconds until it has died away
        double from_hz = 440.0;
        double to_hz = 440.0;  // glides there over its length; a noise's low-pass cut-off
        double level = 1.0;
        double attack = 0.004;  // seconds to full level; longer swells in
        double overtone = 0.0;  // level of the octave above, for a rounder note
        double decay = 4.0;     // how fast it fades after the attack: 1 holds on, 6 is a pluck
    };

    // Adds the tone to `out`. With `wrap`, what runs past the end comes in again at the start,
    // so a buffer played in a loop never clicks at its seam.
    static void add(std::vector<float>& out, int sample_rate, const Tone& tone, bool wrap = false,
                    uint32_t noise_seed = 1);
    // Scales the buffer so its loudest sample is `peak`.
    static void normalise(std::vector<float>& out, float peak);
    static double midi_hz(int note);
};
