// Address parsing for the login screen and URL forming for the client peer.
#include "shared/net_transport.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/core/log.h"
#include "shared/constants.h"

namespace {

// Turns what a user types into a host and port, and a host and port into a WebSocket URL.
// parse_address() trims the text and tries its readings in a fixed order: nothing typed, a full
// URL, a bare IPv6 literal, a bracketed one, text ending in a port, and last a bare host. A full
// URL travels whole in the host field, and url_for() hands it back unchanged whatever port comes
// with it. No state is kept between calls.
constexpr std::string_view WHITE_SPACE = " \t\n\r\v\f";

// The result is a view into the caller's text and must not outlive it. Text of nothing but white
// space gives an empty view.
std::string_view trim(std::string_view s) {
    const size_t first = s.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(WHITE_SPACE);
    return s.substr(first, last - first + 1);
}

bool is_url(std::string_view s) {
    return s.starts_with("ws://") || s.starts_with("wss://");
}

// An optionally signed run of digits. Sets `in_range` when its value is a usable port.
bool read_port_text(std::string_view s, int& port, bool& in_range) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // False means "not a number", so the caller may read the text another way. A number out of
    // range still returns true: "host:99999" is then reported as a bad port, not taken for a host
    // name.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
    unsigned long long value = 0;
    // from_chars accepts no plus sign, and no minus for an unsigned value, so the sign has to be
    // stripped first.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Too many digits for any integer is still an integer, just not a port.
    in_range = ec == std::errc() && ptr == s.data() + s.size() && !negative && value >= 1 && value <= 65535;
    port = in_range ? static_cast<int>(value) : 0;
    return true;
}

ParsedAddress make(std::string_view host, int port, bool valid = true) {
    return ParsedAddress{String(host), valid ? port : 0, valid};
}

// A ws:// or wss:// address is used as typed; its port (if any) is read for the record only.
ParsedAddress parse_url(std::string_view url) {
    const bool secure = url.starts_with("wss://");
    std::string_view authority = url.substr(secure ? 6 : 5);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    size_t colon = std::string_view::npos;
    if (authority.starts_with("[")) {
        // Colons inside the brackets belong to the address. Only one right after the closing
        // bracket starts a port: "[::1]" has none, "[::1]:9000" has 9000.
        const size_t close = authority.find(']');
        if (close != std::string_view::npos && close + 1 < authority.size() && authority[close + 1] == ':')
            colon = close + 1;
    } else {
        colon = authority.rfind(':');
    }
    const int default_port = secure ? NetTransport::SECURE_PORT : 80;
    if (colon == std::string_view::npos) return make(url, default_port);
    int port = 0;
    bool in_range = false;
    if (!read_port_text(authority.substr(colon + 1), port, in_range)) return make(url, default_port);
    return make(url, port, in_range);
}

}  // namespace

bool NetTransport::is_ipv6_literal(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN || text.find(':') == std::string_view::npos)
        return false;
    // inet_pton needs a terminated string, which a view does not promise, hence the copy. The
    // length check above counts the terminator, so 45 characters is the longest text let through.
    const String s(text);
    in6_addr addr{};
    return ::inet_pton(AF_INET6, s.c_str(), &addr) == 1;
}

bool NetTransport::is_ip_literal(std::string_view text) {
    if (is_ipv6_literal(text)) return true;
    if (text.empty() || text.size() >= INET_ADDRSTRLEN) return false;
    const String s(text);
    in_addr addr{};
    return ::inet_pton(AF_INET, s.c_str(), &addr) == 1;
}

String NetTransport::url_for(std::string_view host, int port) {
    if (is_url(host)) return String(host);
    const String shown = is_ipv6_literal(host) ? "[" + String(host) + "]" : String(host);
    if (port == SECURE_PORT) return str_format("wss://%s", shown.c_str());
    return str_format("ws://%s:%d", shown.c_str(), port);
}

ParsedAddress NetTransport::parse_address(std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) return make(Constants::SERVER_IP, Constants::SERVER_PORT);
    if (is_url(t)) return parse_url(t);
    // An IPv6 literal is full of colons; it must be recognised before any split at one.
    if (is_ipv6_literal(t)) return make(t, Constants::SERVER_PORT);
    if (t.starts_with("[")) {
        const size_t close = t.find(']');
        // Brackets around anything but an IPv6 literal, or followed by something other than a
        // port, fall through to the general split below.
        if (close != std::string_view::npos && is_ipv6_literal(t.substr(1, close - 1))) {
            const std::string_view inner = t.substr(1, close - 1);
            const std::string_view rest = t.substr(close + 1);
            if (rest.empty()) return make(inner, Constants::SERVER_PORT);
            int port = 0;
            bool in_range = false;
            if (rest.front() == ':' && read_port_text(rest.substr(1), port, in_range))
                return make(inner, port, in_range);
        }
    }
    const size_t colon = t.rfind(':');
    if (colon != std::string_view::npos) {
        int port = 0;
        bool in_range = false;
        if (read_port_text(t.substr(colon + 1), port, in_range))
            return make(t.substr(0, colon), port, in_range);
    }
    const bool local = t == "localhost" || is_ip_literal(t);
    return make(t, local ? Constants::SERVER_PORT : SECURE_PORT);
}
