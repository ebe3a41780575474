// Base64 (RFC 4648, standard alphabet) for data that files carry as text, such as a zone's
// tile layers.
#pragma once

#include <string>
#include <string_view>

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Whitespace and "=" padding are skipped; false on any other character outside the alphabet.
    static bool decode(std::string_view text, std::string& out);
};
