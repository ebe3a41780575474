// Typed server addresses to host and port, and host and port to WebSocket URLs.
#include "shared/net_transport.h"

#include <gtest/gtest.h>

// Each text is parsed and the result goes straight into url_for, so a row pins both steps. A bare
// name gets port 443, while localhost, an IP address or empty text gets 7777. Port 443 then gives
// wss with no port shown, and other ports give ws.
TEST(NetTransport, ParseAddressTable) {
    struct Case {
        const char* text;
        // For a typed URL this is the whole URL, not just the name in it, which lets url_for
        // return it unchanged.
        const char* host;
        int port;
        const char* url;
    };
    // A colon splits off a port only when a number follows. "host:" and "host:80a" therefore stay
    // whole as the host and get 443, as any bare name does.
    const Case cases[] = {
        {"", "127.0.0.1", 7777, "ws://127.0.0.1:7777"},
        {"   \t ", "127.0.0.1", 7777, "ws://127.0.0.1:7777"},
        {"localhost", "localhost", 7777, "ws://localhost:7777"},
        {"  10.0.0.5  ", "10.0.0.5", 7777, "ws://10.0.0.5:7777"},
        {"game.example.org", "game.example.org", 443, "wss://game.example.org"},
        {"game.example.org:9000", "game.example.org", 9000, "ws://game.example.org:9000"},
        {"game.example.org:443", "game.example.org", 443, "wss://game.example.org"},
        {"localhost:+8080", "localhost", 8080, "ws://localhost:8080"},
        {"host:", "host:", 443, "wss://host:"},
        {"host:80a", "host:80a", 443, "wss://host:80a"},
        // IPv6 literals are seen whole, before any split at a colon.
        {"::1", "::1", 7777, "ws://[::1]:7777"},
        {"fe80::1", "fe80::1", 7777, "ws://[fe80::1]:7777"},
        {"2001:db8::beef", "2001:db8::beef", 7777, "ws://[2001:db8::beef]:7777"},
        {"[::1]", "::1", 7777, "ws://[::1]:7777"},
        {"[::1]:9000", "::1", 9000, "ws://[::1]:9000"},
        {"[2001:db8::1]:443", "2001:db8::1", 443, "wss://[2001:db8::1]"},
        // A URL is used as typed, its port included.
        {"wss://host.example.org:8443", "wss://host.example.org:8443", 8443, "wss://host.example.org:8443"},
        {"ws://10.0.0.2:7000/game", "ws://10.0.0.2:7000/game", 7000, "ws://10.0.0.2:7000/game"},
        {"wss://host.example.org", "wss://host.example.org", 443, "wss://host.example.org"},
        {"ws://[::1]:7001", "ws://[::1]:7001", 7001, "ws://[::1]:7001"},
    };
    for (const auto& c : cases) {
        const ParsedAddress a = NetTransport::parse_address(c.text);
        EXPECT_TRUE(a.valid) << c.text;
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
        // Uses the parsed host and port, not the expected ones, so a wrong parse shows up in the
        // URL as well.
        EXPECT_EQ(NetTransport::url_for(a.host, a.port), c.url) << c.text;
    }
}

// A port that is a number but falls outside 1 to 65535 makes the address invalid and leaves port
// at 0. The very long one has to be refused too, not wrapped into range. Text that is no number is
// another case and is accepted as part of the host above.
TEST(NetTransport, PortOutsideRangeIsRefused) {
    const char* refused[] = {
        "host:0",      "host:65536",   "host:-5",          "10.0.0.1:99999999999999999999999",
        "[::1]:70000", "wss://host:0", "ws://host:65536/x"};
    for (const char* text : refused) {
        const ParsedAddress a = NetTransport::parse_address(text);
        EXPECT_FALSE(a.valid) << text;
        EXPECT_EQ(a.port, 0) << text;
    }
    // The two ends of the range still pass.
    EXPECT_TRUE(NetTransport::parse_address("host:65535").valid);
    EXPECT_TRUE(NetTransport::parse_address("host:1").valid);
}

TEST(NetTransport, UrlRules) {
    // A host that already has a scheme wins over the port argument: 7777 is ignored here, and
    // below 443 does not turn ws into wss.
    EXPECT_EQ(NetTransport::url_for("wss://a.example.org:9443", 7777), "wss://a.example.org:9443");
    EXPECT_EQ(NetTransport::url_for("ws://a", 443), "ws://a");
    EXPECT_EQ(NetTransport::url_for("a.example.org", 443), "wss://a.example.org");
    EXPECT_EQ(NetTransport::url_for("a.example.org", 7777), "ws://a.example.org:7777");
    EXPECT_EQ(NetTransport::url_for("[::1]", 7777), "ws://[::1]:7777");  // already bracketed
}

TEST(NetTransport, IpLiterals) {
    EXPECT_TRUE(NetTransport::is_ip_literal("192.168.1.20"));
    EXPECT_TRUE(NetTransport::is_ip_literal("::ffff:10.0.0.1"));
    EXPECT_FALSE(NetTransport::is_ip_literal("256.1.1.1"));
    EXPECT_FALSE(NetTransport::is_ip_literal("1.2.3"));
    EXPECT_FALSE(NetTransport::is_ip_literal("example.org"));
    EXPECT_FALSE(NetTransport::is_ip_literal(""));
}

// What one side may send has to equal what the other will take in, in both directions. Raising one
// limit alone fails here.
TEST(NetTransport, BufferLimitsMirrorEachOther) {
    EXPECT_EQ(NetTransport::SERVER_OUTBOUND_BYTES, NetTransport::CLIENT_INBOUND_BYTES);
    EXPECT_EQ(NetTransport::CLIENT_OUTBOUND_BYTES, NetTransport::SERVER_INBOUND_BYTES);
    EXPECT_EQ(NetTransport::CLIENT_INBOUND_BYTES, 1024 * 1024);
    EXPECT_EQ(NetTransport::MAX_QUEUED_PACKETS, 4096);
}
