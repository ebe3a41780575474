// Continuation bytes are 10xxxxxx; everything else starts a code point.
#include "platform/ui/utf8.h"

namespace {
// Moves by code points by skipping continuation bytes, without checking that the sequences are
// well formed. In the three bytes 61 C3 A9, next() goes 0, 1, 3 and prev() goes back 3, 1, 0.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t Utf8::next(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && continuation(s[i])) ++i;
    return i;
}

size_t Utf8::prev(std::string_view s, size_t i) {
    if (i == 0) return 0;
    if (i > s.size()) i = s.size();
    --i;
    while (i > 0 && continuation(s[i])) --i;
    return i;
}

size_t Utf8::count(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

size_t Utf8::offset_of(std::string_view s, size_t n) {
    size_t i = 0;
    // Stops at the end of the text, which is why truncate() leaves a shorter string alone.
    for (size_t k = 0; k < n && i < s.size(); ++k) i = next(s, i);
    return i;
}

void Utf8::truncate(std::string& s, size_t n) {
    s.resize(offset_of(s, n));
}
