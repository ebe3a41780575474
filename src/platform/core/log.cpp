// Console sink writes info to stdout and warnings/errors to stderr, one line each.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Turns a tag and a message into one escaped line and hands it to the active sink. log_info,
// log_warning and log_error go through emit, which cuts an overlong message, escapes it with
// well-formed UTF-8 kept whole, and only then takes the mutex to call the sink. The sink and its
// mutex are function-local statics built on first use, so logging works even from another file's
// static initialiser. A sink runs with that mutex held, so it must neither log nor swap sinks
// itself.
std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}

LogSink& current_sink() {
    static LogSink sink;
    return sink;
}

void console_sink(const LogRecord& record) {
    FILE* out = record.level == LogLevel::INFO ? stdout : stderr;
    const char* prefix = record.level == LogLevel::ERROR     ? "ERROR: "
                         : record.level == LogLevel::WARNING ? "WARNING: "
                                                             : "";
    std::fprintf(out, "%s%s\n", prefix, record.line.c_str());
    std::fflush(out);
}

// Length of the UTF-8 sequence at `i` when it is well formed (shortest form, no surrogates,
// at most U+10FFFF), else 0; `cp` gets its code point.
size_t utf8_sequence(std::string_view s, size_t i, char32_t& cp) {
    // The lead byte's top bits give the length: in E2 80 A8 the top four bits of E2 are 14, so
    // three bytes. Its low bits give 2, and adding 00 and 28 six bits at a time builds U+2028.
    const auto b0 = static_cast<unsigned char>(s[i]);
    const size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as an overlong form.
    static constexpr char32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SHORTEST[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// C1 controls, line and paragraph separators, and the bidirectional overrides and isolates.
bool shown_escaped(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

void append_escaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t len = b >= 0x80 ? utf8_sequence(text, i, cp) : 0;
        if (len > 0 && !shown_escaped(cp)) {
            out.append(text.substr(i, len));
        } else if (len > 0) {
            out += "\\u";
            // Four hex digits are enough, since every code point shown_escaped picks lies below
            // 0x10000.
            for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(cp >> shift) & 0xF];
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 0xF];
        }
        i += len > 0 ? len : 1;
    }
}

// The first `max_bytes` of `text`, not splitting a UTF-8 sequence, then a note of its length.
std::string clipped(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // text[cut] is the first byte dropped; while it is a continuation byte the cut backs up. The
    // six bytes of "abc€" cut at 4 back up to 3 and leave "abc".
    size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out(text.substr(0, cut));
    out += str_format("… (%zu bytes)", text.size());
    return out;
}

void emit(LogLevel level, std::string_view tag, std::string_view message) {
    LogRecord record;
    record.level = level;
    record.line.reserve(tag.size() + std::min(message.size(), LOG_MESSAGE_MAX_BYTES) + 16);
    record.line += '[';
    append_escaped(record.line, tag);
    record.line += "] ";
    // Cut before escaping, so the limit counts the message's own bytes and no escape is split; the
    // escaped line can be longer.
    if (message.size() > LOG_MESSAGE_MAX_BYTES) {
        append_escaped(record.line, clipped(message, LOG_MESSAGE_MAX_BYTES));
    } else {
        append_escaped(record.line, message);
    }
    std::lock_guard<std::mutex> lock(sink_mutex());
    if (current_sink()) {
        current_sink()(record);
    } else {
        console_sink(record);
    }
}

}  // namespace

std::string log_clip(std::string_view text, size_t max_bytes) {
    return clipped(text, max_bytes);
}

std::string log_escape(std::string_view text) {
    std::string out;
    append_escaped(out, text);
    return out;
}

LogSink set_log_sink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    // A moved-from std::function has an unspecified state, so the slot is refilled at once, under
    // the same lock.
    LogSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void log_info(std::string_view tag, std::string_view message) {
    emit(LogLevel::INFO, tag, message);
}
void log_warning(std::string_view tag, std::string_view message) {
    emit(LogLevel::WARNING, tag, message);
}
void log_error(std::string_view tag, std::string_view message) {
    emit(LogLevel::ERROR, tag, message);
}

std::string str_format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the measuring pass gets a copy and args stays
    // fresh for the writing pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // Zero is empty output and a negative count a formatting error; both return an empty string.
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed));
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return out;
}
