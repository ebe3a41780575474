// A single left-to-right pass with a stack of open tags; closing a tag closes its nearest
// open instance, so badly nested input still gives sensible styles.
#include "platform/ui/markup.h"

#include <charconv>

namespace {
// Turns markup into styled runs, and escapes or cleans raw text. Markup::parse() gathers literal
// text in a buffer, keeps the open tags on a stack and flushes the buffer under the stack's style
// before the stack changes. parse_open() decides which opening tags count; what it refuses stays
// in the text. Scrubbing does not use the parser: it decodes each code point, filters it and
// encodes it again.
enum class Tag { BOLD, ITALIC, STRIKE, CENTER, COLOR, FONT_SIZE };

// `color` matters only for Tag::COLOR and `size` only for Tag::FONT_SIZE.
struct Open {
    Tag tag;
    Color color;
    int size = 0;
};

// Also knows "color" and "font_size" without a value, as closing tags need; parse_open() lets only
// the four valueless tags through to it.
std::optional<Tag> simple_tag(std::string_view name) {
    if (name == "b") return Tag::BOLD;
    if (name == "i") return Tag::ITALIC;
    if (name == "s") return Tag::STRIKE;
    if (name == "center") return Tag::CENTER;
    if (name == "color") return Tag::COLOR;
    if (name == "font_size") return Tag::FONT_SIZE;
    return std::nullopt;
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads "[...]" contents into an opening entry; false when it is not an allowed tag.
bool parse_open(std::string_view body, Open& out) {
    if (body == "b" || body == "i" || body == "s" || body == "center") {
        out.tag = *simple_tag(body);
        return true;
    }
    constexpr std::string_view COLOR = "color=#";
    if (body.starts_with(COLOR)) {
        const std::string_view hex = body.substr(COLOR.size());
        // Exactly six hex digits reach Color::from_html(); "#fff" or eight digits leave the tag as
        // literal text.
        if (hex.size() != 6) return false;
        for (char c : hex)
            if (!is_hex(c)) return false;
        out.tag = Tag::COLOR;
        out.color = Color::from_html(hex);
        return true;
    }
    constexpr std::string_view SIZE = "font_size=";
    if (body.starts_with(SIZE)) {
        const std::string_view digits = body.substr(SIZE.size());
        if (digits.empty() || digits.size() > 3) return false;
        int v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // from_chars stops at the first bad character, so "12x" is caught by the end test. It also
        // accepts a minus sign, so "-5" is caught by the range test.
        if (ec != std::errc() || end != digits.data() + digits.size() || v < 1 || v > Markup::MAX_FONT_SIZE)
            return false;
        out.tag = Tag::FONT_SIZE;
        out.size = v;
        return true;
    }
    return false;
}

// Goes from the outermost tag to the innermost, so the inner colour or size wins. Once the inner
// tag is closed, the next call gives the outer value again.
TextStyle style_of(const std::vector<Open>& stack) {
    TextStyle s;
    for (const Open& o : stack) {
        switch (o.tag) {
            case Tag::BOLD:
                s.bold = true;
                break;
            case Tag::ITALIC:
                s.italic = true;
                break;
            case Tag::STRIKE:
                s.strike = true;
                break;
            case Tag::CENTER:
                s.center = true;
                break;
            case Tag::COLOR:
                s.color = o.color;
                break;
            case Tag::FONT_SIZE:
                s.font_size = o.size;
                break;
        }
    }
    return s;
}

// Expects a valid code point and checks nothing itself. U+2022 takes the three-byte branch and
// becomes E2 80 A2.
void append_utf8(String& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One code point from `s` at `i`; false (and one byte consumed) for a broken sequence.
bool decode_utf8(std::string_view s, size_t& i, char32_t& cp) {
    // The caller must ensure i < s.size(). Each path moves `i` forward, so a loop over the text
    // ends.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this length. It exposes overlong forms: C0
        // AF decodes to 0x2F, below 0x80, and is refused.
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skips only the lead byte, so a good character after it survives: C3 41 fails once,
            // then reads "A".
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values above U+10FFFF are not valid in UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(len);
    return true;
}
}  // namespace

std::vector<TextRun> Markup::parse(std::string_view markup) {
    std::vector<TextRun> runs;
    std::vector<Open> stack;
    String pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextStyle s = style_of(stack);
        // Joins neighbours of equal style: "a[b][/b]c" gives one run, "ac".
        if (!runs.empty() && runs.back().style == s)
            runs.back().text += pending;
        else
            runs.push_back({pending, s});
        pending.clear();
    };
    size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c != '[') {
            pending += c;
            ++i;
            continue;
        }
        // A tag is "[" up to the first "]" with no other "[" between them.
        size_t close = i + 1;
        while (close < markup.size() && markup[close] != ']' && markup[close] != '[') ++close;
        // Only this bracket becomes text and the scan goes on right after it, so "[a[b]" shows
        // "[a" and still opens bold.
        if (close >= markup.size() || markup[close] != ']') {
            pending += '[';
            ++i;
            continue;
        }
        const std::string_view body = markup.substr(i + 1, close - i - 1);
        const size_t next = close + 1;
        // The bracket goes straight to the buffer and is not scanned again, so "[lb]b]" shows
        // "[b]" and opens nothing.
        if (body == "lb") {
            pending += '[';
            i = next;
            continue;
        }
        if (body.starts_with('/')) {
            const auto tag = simple_tag(body.substr(1));
            bool closed = false;
            if (tag) {
                for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
                    if (it->tag == *tag) {
                        // Must come before the erase: the buffered text belongs to the style with
                        // this tag still open.
                        flush();
                        // base() of a reverse iterator points one past its element, hence the
                        // std::next. Only this entry goes: in "[b][i]x[/b]y" the "y" stays italic.
                        stack.erase(std::next(it).base());
                        closed = true;
                        break;
                    }
                }
            }
            if (!closed) pending.append(markup.substr(i, next - i));
            i = next;
            continue;
        }
        Open open{};
        if (stack.size() < MAX_DEPTH && parse_open(body, open)) {
            flush();
            stack.push_back(open);
        } else {
            pending.append(markup.substr(i, next - i));
        }
        i = next;
    }
    // Writes the tail; tags never closed simply hold to the end.
    flush();
    return runs;
}

String Markup::to_plain(std::string_view markup) {
    String out;
    for (const TextRun& r : parse(markup)) out += r.text;
    return out;
}

String Markup::escape_markup(std::string_view text) {
    String out;
    out.reserve(text.size());
    for (char c : text) {
        // A tag can start only at "[", so "]" needs no escape.
        if (c == '[')
            out += "[lb]";
        else
            out += c;
    }
    return out;
}

String Markup::scrub_control_characters(std::string_view text) {
    String out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        if (!decode_utf8(text, i, cp)) {
            // Each failed decode adds one U+FFFD, so a broken sequence may give several.
            append_utf8(out, 0xFFFD);
            continue;
        }
        // Tested before the control check below, which would drop these three. "\r\n" becomes two
        // spaces.
        if (cp == '\t' || cp == '\n' || cp == '\r') {
            out += ' ';
            continue;
        }
        // The range 0x80 to 0x9F is tested on code points because the same byte values occur
        // inside ordinary UTF-8 characters.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) continue;
        append_utf8(out, cp);
    }
    return out;
}
