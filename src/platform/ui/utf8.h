// Stepping through UTF-8 text by code points, for carets and secret-mode bullets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class Utf8 {
public:
    // Byte index of the code point after (before) the one at `i`, within [0, size].
    static size_t next(std::string_view s, size_t i);
    static size_t prev(std::string_view s, size_t i);
    static size_t count(std::string_view s);
    // Byte index of the n-th code point (size() past the end).
    static size_t offset_of(std::string_view s, size_t n);
    // Cuts `s` to its first `n` code points (unchanged when it is no longer).
    static void truncate(std::string& s, size_t n);
};
