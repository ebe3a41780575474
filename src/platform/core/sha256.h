// SHA-256 digests, used for the login password digest.
#pragma once

#include <string>
#include <string_view>

class Sha256 {
public:
    // 64 lower-case hex digits of the digest of the bytes of `text`.
    static std::string hex_digest(std::string_view text);
};
