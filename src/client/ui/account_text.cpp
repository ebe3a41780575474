// The character-name expression is compiled once and shared by every creation overlay.
#include "client/ui/account_text.h"

#include <regex>

// Stateless helpers for typed text; the name rule neither trims nor limits length, so a caller
// does both itself.
String AccountText::trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return "";
    return String(text.substr(first, text.find_last_not_of(space) - first + 1));
}

size_t AccountText::length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is C3 A9 and counts
        // once.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

bool AccountText::is_valid_character_name(std::string_view name) {
    // The + refuses an empty name.
    static const std::regex NAME_RULE("^[A-Za-z0-9 _-]+$");
    return std::regex_match(name.begin(), name.end(), NAME_RULE);
}
