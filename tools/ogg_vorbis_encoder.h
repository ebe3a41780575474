// Mono samples to an Ogg Vorbis file in memory, the format the client's sound and music loader
// reads; the stream's serial number is fixed, so the same samples always give the same bytes.
#pragma once

#include <string>
#include <vector>

class OggVorbisEncoder {
public:
    // `samples` in -1..1 at `sample_rate`; `quality` from -0.1 (smallest) to 1. The whole file,
    // or an empty string (with a message on stderr) when the encoder refuses the settings.
    static std::string encode(const std::vector<float>& samples, int sample_rate, float quality);
};
