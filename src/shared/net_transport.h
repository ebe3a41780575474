// Server addresses and WebSocket URLs, and the buffer limits both peers are built with.
// The WebSocket peer itself lives in the network platform (src/platform/net), which builds
// it from url_for() and the limits below; this library never includes the network code.
#pragma once

#include <string_view>

#include "shared/parsed_address.h"

class NetTransport {
public:
    static constexpr int SECURE_PORT = 443;  // "wss://", and the port of a bare host name
    // The two sides mirror each other: what one sends is what the other takes in.
    static constexpr int SERVER_INBOUND_BYTES = 512 * 1024;
    static constexpr int SERVER_OUTBOUND_BYTES = 1024 * 1024;
    static constexpr int CLIENT_INBOUND_BYTES = 1024 * 1024;
    static constexpr int CLIENT_OUTBOUND_BYTES = 512 * 1024;
    static constexpr int MAX_QUEUED_PACKETS = 4096;

    // "ws://host:port", "wss://host" for port 443, or the host itself when it is already a
    // ws:// or wss:// URL. IPv6 hosts are bracketed.
    static String url_for(std::string_view host, int port);

    // What the user typed on the login screen: empty means the local server; "host:port";
    // "localhost" or an IP literal alone means port 7777; any other bare host means 443.
    static ParsedAddress parse_address(std::string_view text);

    // Whether the text is an IPv4 or IPv6 address literal (no brackets).
    static bool is_ip_literal(std::string_view text);
    static bool is_ipv6_literal(std::string_view text);
};
