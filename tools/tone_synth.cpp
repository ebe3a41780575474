// Tones are summed sample by sample; the envelope reaches zero exactly at the tone's length,
// so nothing is cut off mid-wave.
#include "tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// `cycle` is the phase in turns, 0 to 1.
double wave_at(ToneSynth::Wave wave, double cycle) {
    switch (wave) {
        case ToneSynth::Wave::TRIANGLE:
            return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
        case ToneSynth::Wave::BUZZ:
            return std::tanh(3.0 * std::sin(TAU * cycle));
        default:
            return std::sin(TAU * cycle);
    }
}

}  // namespace

// Pitch and the envelope's fall are multiplied by a fixed step each sample rather than worked
// out afresh: a world's worth of music is millions of samples, written on every build.
void ToneSynth::add(std::vector<float>& out, int sample_rate, const Tone& tone, bool wrap,
                    uint32_t noise_seed) {
    if (out.empty() || tone.length <= 0.0) return;
    const double rate = sample_rate;
    const auto first = static_cast<long>(tone.start * rate);
    const auto count = static_cast<long>(tone.length * rate);
    const auto size = static_cast<long>(out.size());
    const auto attack = std::max<long>(1, static_cast<long>(tone.attack * rate));
    const long fall_count = std::max<long>(1, count - attack);
    const double glide = std::pow(tone.to_hz / tone.from_hz, 1.0 / std::max<long>(1, count));
    const double fall_step = std::exp(-tone.decay / static_cast<double>(fall_count));
    double hz = tone.from_hz, cycle = 0.0, low = 0.0, fall = 1.0;
    uint32_t noise = noise_seed;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) at %= size;
        if (at >= size) break;
        if (i) hz *= glide;
        // Up in a straight line, then an exponential fall that a linear one brings to zero.
        double envelope;
        if (i < attack) {
            envelope = static_cast<double>(i) / static_cast<double>(attack);
        } else {
            const double rest = static_cast<double>(i - attack) / static_cast<double>(fall_count);
            envelope = fall * (1.0 - rest);
            fall *= fall_step;
        }
        double v;
        if (tone.wave == Wave::NOISE) {
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
            low += (1.0 - std::exp(-TAU * hz / rate)) * (white - low);
            v = low;
        } else {
            cycle += hz / rate;
            cycle -= std::floor(cycle);
            v = wave_at(tone.wave, cycle);
            if (tone.overtone != 0.0) v += tone.overtone * std::sin(2.0 * TAU * cycle);
        }
        out[static_cast<size_t>(at)] += static_cast<float>(v * tone.level * envelope);
    }
}

void ToneSynth::normalise(std::vector<float>& out, float peak) {
    float loudest = 0.0f;
    for (float v : out) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0.0f) return;
    for (float& v : out) v *= peak / loudest;
}

double ToneSynth::midi_hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}
