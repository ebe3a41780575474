// Splits a ws:// or wss:// URL into what a connection needs; refuses anything else.
#pragma once

#include <optional>

#include "platform/core/variant.h"

struct WebSocketUrl {
    bool secure = false;
    String host;  // without brackets for IPv6
    int port = 0;
    String target = "/";  // path and query sent in the opening request

    // nullopt for another scheme, an empty or ill-formed host, or a port outside 1..65535.
    static std::optional<WebSocketUrl> parse(const String& url);
    // The Host header: the port only when it is not the scheme's default.
    String host_header() const;
    bool host_is_ip() const;
};
