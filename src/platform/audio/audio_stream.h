// A loaded sound or music file. Backends subclass it to hold their own decoded data.
#pragma once

#include <string>

class AudioStream {
public:
    enum class Kind { SOUND, MUSIC };

    AudioStream(Kind kind, std::string path) : _kind(kind), _path(std::move(path)) {}
    virtual ~AudioStream() = default;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    Kind kind() const { return _kind; }
    const std::string& path() const { return _path; }

    // Played again from the start each time it ends.
    bool loop = false;

private:
    Kind _kind;
    std::string _path;
};
