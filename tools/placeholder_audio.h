// Stand-in sounds for every file the client plays by name: a short distinct tone or noise for
// each sound effect, and a quiet phrase that loops without a seam for the account screens' theme
// and each zone's track, synthesised here and written as Ogg Vorbis where the client looks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlaceholderAudio {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int BEATS_PER_BAR = 4;
    static constexpr int BARS = 4;

    // One Ogg Vorbis file per path the client loads it from; empty when the encoder failed.
    static std::vector<std::pair<std::string, std::string>> files();

    // The samples behind the files, for a look at what they sound like.
    static std::vector<float> sound_effect(std::string_view name);
    static std::vector<float> music(std::string_view track);
};
