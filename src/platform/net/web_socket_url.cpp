// URL splitting for the WebSocket peer; kept apart from the Beast code so it compiles fast.
#include "platform/net/web_socket_url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace {

bool is_ipv6(const String& s) {
    in6_addr a{};
    return inet_pton(AF_INET6, s.c_str(), &a) == 1;
}

bool is_ipv4(const String& s) {
    in_addr a{};
    return inet_pton(AF_INET, s.c_str(), &a) == 1;
}

bool all_digits(std::string_view s) {
    if (s.empty() || s.size() > 5) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool parse_port(std::string_view s, int& port) {
    if (!all_digits(s)) return false;
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 1 || v > 65535) return false;
    port = v;
    return true;
}

bool host_chars_ok(const String& host) {
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.' || c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::optional<WebSocketUrl> WebSocketUrl::parse(const String& url) {
    WebSocketUrl out;
    std::string_view rest(url);
    if (rest.starts_with("wss://")) {
        out.secure = true;
        rest.remove_prefix(6);
    } else if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    out.port = out.secure ? 443 : 80;

    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (end != std::string_view::npos) {
        std::string_view target = rest.substr(end);
        const size_t hash = target.find('#');
        if (hash != std::string_view::npos) target = target.substr(0, hash);
        if (target.starts_with("?")) {
            out.target = "/" + String(target);
        } else if (!target.empty()) {
            out.target = String(target);
        }
        for (unsigned char c : out.target) {
            if (c <= 0x20 || c == 0x7f) return std::nullopt;
        }
    }
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    if (authority.starts_with("[")) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        out.host = String(authority.substr(1, close - 1));
        std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (!tail.starts_with(":") || !parse_port(tail.substr(1), out.port)) return std::nullopt;
        }
        if (!is_ipv6(out.host)) return std::nullopt;
        return out;
    }

    const size_t colons = std::count(authority.begin(), authority.end(), ':');
    const size_t last = authority.rfind(':');
    if (colons == 1) {
        if (!parse_port(authority.substr(last + 1), out.port)) return std::nullopt;
        out.host = String(authority.substr(0, last));
    } else if (colons > 1) {
        // A bare IPv6 literal, as the address rules can produce: a trailing all-digit group is
        // the port when what stands before it is still an address.
        const String head(authority.substr(0, last));
        int port = 0;
        if (parse_port(authority.substr(last + 1), port) && is_ipv6(head)) {
            out.host = head;
            out.port = port;
        } else {
            out.host = String(authority);
            if (!is_ipv6(out.host)) return std::nullopt;
        }
    } else {
        out.host = String(authority);
    }
    if (!host_chars_ok(out.host)) return std::nullopt;
    if (out.host.find(':') != String::npos && !is_ipv6(out.host)) return std::nullopt;
    return out;
}

String WebSocketUrl::host_header() const {
    const String h = host.find(':') != String::npos ? "[" + host + "]" : host;
    const int def = secure ? 443 : 80;
    return port == def ? h : h + ":" + std::to_string(port);
}

bool WebSocketUrl::host_is_ip() const {
    return is_ipv4(host) || is_ipv6(host);
}
