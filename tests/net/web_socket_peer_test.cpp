// The WebSocket peer against the stub server over real loopback sockets, ws:// and wss://.
#include "platform/net/web_socket_peer.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cerrno>

#include "platform/net/msgpack_codec.h"
#include "platform/net/web_socket_url.h"
#include "support/log_capture.h"
#include "support/stub_server.h"
#include "support/test_certificate.h"

namespace {

using State = WebSocketPeer::State;
using namespace std::chrono_literals;

// Cuts the handshake deadline to half a second, so a peer that can't finish its handshake reaches
// CLOSED quickly. The TLS tests that expect success use these limits too, so their handshakes must
// fit in the same half second.
PeerLimits quick_limits() {
    PeerLimits l;
    l.handshake_timeout_s = 0.5;
    return l;
}

// Polls the peer while waiting for `done`, since these tests drive it by hand on the test's own
// thread. The result says whether `done` came true in time. Passing a `done` that stays false
// turns the call into a fixed stretch of polling, and such callers ignore the result.
bool pump(WebSocketPeer& peer, const std::function<bool()>& done,
          std::chrono::milliseconds t = StubServer::WAIT) {
    return StubServer::pump_until(
        done, [&] { peer.poll(); }, t);
}

bool reaches(WebSocketPeer& peer, State s) {
    return pump(peer, [&] { return peer.get_ready_state() == s; });
}

// Binding to port 0 lets the system pick a free port. The acceptor closes when the function
// returns, so the number belongs to a port that has just stopped listening and a connection to it
// is refused.
int closed_port() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

TEST(WebSocketUrl, SplitsWhatTheAddressRulesProduce) {
    struct Case {
        const char* url;
        bool ok;
        bool secure;
        const char* host;
        int port;
        const char* target;
    };
    // A missing port comes from the scheme, 80 for ws and 443 for wss, and a fragment is cut from
    // the target. Brackets are stripped from an IPv6 host. Without them, the last group may be
    // read as a port: `fe80::abcd:7777` gives port 7777, while `fe80::abcd` and `::1` stay whole
    // and take port 80. Ports outside 1 to 65535 are refused, as are spaces in the host or target.
    const Case cases[] = {
        {"ws://127.0.0.1:7777", true, false, "127.0.0.1", 7777, "/"},
        {"wss://game.example.org", true, true, "game.example.org", 443, "/"},
        {"ws://localhost", true, false, "localhost", 80, "/"},
        {"wss://host:8443/play?x=1#frag", true, true, "host", 8443, "/play?x=1"},
        {"ws://[::1]:9000", true, false, "::1", 9000, "/"},
        {"ws://fe80::abcd:7777", true, false, "fe80::abcd", 7777, "/"},
        {"ws://fe80::abcd", true, false, "fe80::abcd", 80, "/"},
        {"ws://::1", true, false, "::1", 80, "/"},
        {"http://host", false, false, "", 0, ""},
        {"ws://", false, false, "", 0, ""},
        {"ws://host:0", false, false, "", 0, ""},
        {"ws://host:65536", false, false, "", 0, ""},
        {"ws://host:-1", false, false, "", 0, ""},
        {"ws://us er@host", false, false, "", 0, ""},
        {"ws://host/pa th", false, false, "", 0, ""},
        {"ws://bad host", false, false, "", 0, ""},
        {"ws://a:b:c", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        const auto u = WebSocketUrl::parse(c.url);
        // Refused rows end here, so their remaining columns are fillers that nothing compares.
        ASSERT_EQ(u.has_value(), c.ok) << c.url;
        if (!u) continue;
        EXPECT_EQ(u->secure, c.secure) << c.url;
        EXPECT_EQ(u->host, c.host) << c.url;
        EXPECT_EQ(u->port, c.port) << c.url;
        EXPECT_EQ(u->target, c.target) << c.url;
    }
    // The Host header puts back the brackets that parsing took off, and leaves out a port that is
    // the scheme's default.
    EXPECT_EQ(WebSocketUrl::parse("ws://[::1]:9000")->host_header(), "[::1]:9000");
    EXPECT_EQ(WebSocketUrl::parse("wss://h:443")->host_header(), "h");
}

TEST(WebSocketPeer, BadUrlCannotStart) {
    int error = 0;
    // An address that can't be parsed fails in the call itself: there is no peer to poll, and the
    // reason comes back through the error pointer.
    EXPECT_EQ(WebSocketPeer::connect_to_url("tcp://x", {}, &error), nullptr);
    EXPECT_EQ(error, EINVAL);
}

TEST(WebSocketPeer, OpensExchangesAndClosesLocally) {
    StubServer server;
    server.set_assign_id(5);
    auto peer = WebSocketPeer::connect_to_url(server.url());
    ASSERT_NE(peer, nullptr);
    // Connecting is asynchronous: the call returns a peer that still needs polling to get through
    // the handshake.
    EXPECT_EQ(peer->get_ready_state(), State::CONNECTING);
    ASSERT_TRUE(reaches(*peer, State::OPEN));
    // The server's id message may arrive after the state turns OPEN, so the packet is waited for
    // separately.
    ASSERT_TRUE(pump(*peer, [&] { return peer->get_available_packet_count() == 1; }));
    EXPECT_EQ(*MsgpackCodec::decode(peer->get_packet()), Variant(Array{"_peer", 0, Array{5}}));
    // Taking from an empty queue returns an empty array at once; it doesn't wait for a packet.
    EXPECT_TRUE(peer->get_packet().empty());

    const Variant frame = Array{"receive_reliable", 0, Array{3, Dictionary{{"k", 1}}}};
    ASSERT_TRUE(peer->send(MsgpackCodec::encode(frame)));
    ASSERT_TRUE(pump(*peer, [&] { return server.calls().size() == 1; }));
    EXPECT_EQ(server.calls()[0].method, "receive_reliable");
    EXPECT_EQ(server.calls()[0].payload().get_int("k"), 1);

    peer->close(1000);
    // Closing begins with a close handshake, so the state passes through CLOSING and needs further
    // polls to reach CLOSED.
    EXPECT_EQ(peer->get_ready_state(), State::CLOSING);
    ASSERT_TRUE(reaches(*peer, State::CLOSED));
    EXPECT_TRUE(peer->was_opened());
    EXPECT_EQ(peer->get_close_code(), 1000);
    // The two ends finish independently. The peer may be CLOSED before the server has recorded the
    // code, hence one more wait.
    ASSERT_TRUE(pump(*peer, [&] { return server.close_codes().size() == 1; }));
    EXPECT_EQ(server.close_codes()[0], 1000);
}

TEST(WebSocketPeer, FailsToOpen) {
    struct Case {
        const char* name;
        StubServer::Mode mode;
    };
    for (const Case& c : {Case{"refused upgrade", StubServer::Mode::REFUSE},
                          Case{"half-open server", StubServer::Mode::HALF_OPEN}}) {
        StubServer server;
        server.set_mode(c.mode);
        auto peer = WebSocketPeer::connect_to_url(server.url(), quick_limits());
        ASSERT_NE(peer, nullptr) << c.name;
        ASSERT_TRUE(reaches(*peer, State::CLOSED)) << c.name;
        EXPECT_FALSE(peer->was_opened()) << c.name;
        // A connection that never opened reports -1, which keeps it apart from the 1006 of a link
        // lost after opening.
        EXPECT_EQ(peer->get_close_code(), -1) << c.name;
    }
    // With nobody listening, the call still returns a peer, and the refusal shows up later as
    // CLOSED. A null result is for arguments that can't be used at all.
    auto peer = WebSocketPeer::connect_to_url(str_format("ws://127.0.0.1:%d", closed_port()), quick_limits());
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(reaches(*peer, State::CLOSED));
    EXPECT_FALSE(peer->was_opened());
}

TEST(WebSocketPeer, ServerHangUpIsSeen) {
    for (bool clean : {true, false}) {
        StubServer server;
        auto peer = WebSocketPeer::connect_to_url(server.url());
        ASSERT_TRUE(reaches(*peer, State::OPEN));
        server.drop(clean);
        ASSERT_TRUE(reaches(*peer, State::CLOSED)) << clean;
        EXPECT_TRUE(peer->was_opened());
        // A clean hang-up passes on the server's code 1000. If the connection just ends, no close
        // frame brings a code, and the peer reports 1006, which the WebSocket standard reserves
        // for that case.
        EXPECT_EQ(peer->get_close_code(), clean ? 1000 : 1006);
    }
}

TEST(WebSocketPeer, OversizedInboundPacketIsDroppedAndTheNextOneArrives) {
    LogCapture log;
    StubServer server;
    // Turns off the id message the stub otherwise sends on opening, so the packet counts below
    // cover just what this test sends.
    server.set_assign_id(std::nullopt);
    auto peer = WebSocketPeer::connect_to_url(server.url());
    ASSERT_TRUE(reaches(*peer, State::OPEN));
    // One byte over the limit of 1024 * 1024 = 1048576. The peer has to discard this payload and
    // still find the start of the next frame; the two packets after it show that it kept its place
    // in the stream.
    server.send_raw(PackedByteArray(1024 * 1024 + 1, 0x01));
    server.send_raw(PackedByteArray(1024 * 1024, 0x02));  // exactly the limit still passes
    server.send_raw(PackedByteArray{0x03});
    ASSERT_TRUE(pump(*peer, [&] { return peer->get_available_packet_count() == 2; }));
    EXPECT_EQ(peer->get_packet().size(), 1024u * 1024u);
    EXPECT_EQ(peer->get_packet(), PackedByteArray{0x03});
    EXPECT_TRUE(
        log.has(LogLevel::WARNING,
                "[WebSocketPeer] Inbound packet of 1048577 bytes over the 1048576-byte limit dropped."));
    EXPECT_EQ(peer->get_ready_state(), State::OPEN);
}

TEST(WebSocketPeer, TextPacketsAreDropped) {
    LogCapture log;
    StubServer server;
    server.set_assign_id(std::nullopt);
    auto peer = WebSocketPeer::connect_to_url(server.url());
    ASSERT_TRUE(reaches(*peer, State::OPEN));
    // The `false` sends this as a text message. The binary packet behind it acts as a marker: once
    // it has arrived, the text one has already been dealt with, so a count of 1 proves the drop.
    server.send_raw(PackedByteArray{'h', 'i'}, false);
    server.send_raw(PackedByteArray{0x04});
    ASSERT_TRUE(pump(*peer, [&] { return peer->get_available_packet_count() == 1; }));
    EXPECT_EQ(peer->get_packet(), PackedByteArray{0x04});
    EXPECT_TRUE(log.has("[WebSocketPeer] Text packet of 2 bytes dropped: only binary packets are taken."));
}

TEST(WebSocketPeer, OutboundLimitsRefuseAndLog) {
    LogCapture log;
    StubServer server;
    PeerLimits limits;
    limits.outbound_bytes = 1000;
    limits.max_queued_packets = 2;
    auto peer = WebSocketPeer::connect_to_url(server.url(), limits);
    EXPECT_FALSE(peer->send(PackedByteArray{1}));  // not open yet
    ASSERT_TRUE(reaches(*peer, State::OPEN));
    // One byte over the 1000-byte limit with nothing queued. The log's "0 bytes in 0 packets" also
    // shows that the send refused before opening left nothing behind.
    EXPECT_FALSE(peer->send(PackedByteArray(1001, 0)));
    EXPECT_TRUE(log.has(LogLevel::ERROR,
                        "[WebSocketPeer] Outbound packet of 1001 bytes dropped: 0 bytes in 0 packets already "
                        "queued, limits 1000 bytes and 2 packets."));
    // Two packets of 10 bytes come to 20 of the 1000 allowed, so the third is refused by the
    // packet count alone. A poll between these sends could drain the queue and let it through.
    EXPECT_TRUE(peer->send(PackedByteArray(10, 0)));
    EXPECT_TRUE(peer->send(PackedByteArray(10, 0)));
    EXPECT_FALSE(peer->send(PackedByteArray(10, 0)));  // two already waiting: nothing polled yet
}

TEST(WebSocketPeer, ProtocolErrorsFailTheConnectionWith1002) {
    struct Case {
        const char* what;
        std::vector<PackedByteArray> wire;  // written one after another
    };
    // A WebSocket length of 64 bits must have its top bit clear. Here the length bytes start with
    // 0x80, so the header is invalid whatever follows. The next row sends the same ten bytes in
    // pieces of 2, 4 and 4, so the bad bit comes in before the length is complete.
    const PackedByteArray top_bit_length{0x82, 0x7f, 0x80, 0, 0, 0, 0, 0, 0, 1};
    const Case cases[] = {
        {"64-bit length with its top bit set", {top_bit_length}},
        {"the same header split where the top bit arrives",
         {PackedByteArray{0x82, 0x7f}, PackedByteArray{0x80, 0, 0, 0}, PackedByteArray{0, 0, 0, 1}}},
        {"reserved opcode", {PackedByteArray{0x83, 0x00}}},
        {"reserved bit without an extension", {PackedByteArray{0xc2, 0x00}}},
        {"masked frame from the server", {PackedByteArray{0x82, 0x81, 1, 2, 3, 4, 0x55}}},
        {"fragmented ping", {PackedByteArray{0x09, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        StubServer server;
        server.set_assign_id(std::nullopt);
        auto peer = WebSocketPeer::connect_to_url(server.url());
        ASSERT_TRUE(reaches(*peer, State::OPEN));
        for (const PackedByteArray& bytes : c.wire) server.send_wire(bytes);
        ASSERT_TRUE(reaches(*peer, State::CLOSED));
        EXPECT_EQ(peer->get_close_code(), 1006);  // failed on our side, not closed by the server
        // The two ends report different codes: the server is sent 1002 in a close frame, while the
        // peer itself reports 1006.
        ASSERT_TRUE(pump(*peer, [&] { return !server.close_codes().empty(); }));
        EXPECT_EQ(server.close_codes(), std::vector<int>{1002});
        // Exactly one report per connection, also when the faulty header came in several pieces.
        EXPECT_EQ(log.count_containing("connection failed with 1002."), 1u);
        EXPECT_EQ(peer->get_available_packet_count(), 0u);
    }
}

// A link watched on a hand-stepped clock.
struct WatchedLink {
    // Seconds, as the peer reads them through the clock set in `open()`. Time stands still unless
    // a test steps it, so the timeouts below don't depend on how fast the machine runs.
    double now = 0.0;
    StubServer server;
    // Declared last and so destroyed first, while the server and the `now` its clock reads still
    // exist.
    std::unique_ptr<WebSocketPeer> peer;

    bool open() {
        server.set_assign_id(std::nullopt);
        peer = WebSocketPeer::connect_to_url(server.url());
        // The clock captures `this`, so a link must stay where it is in memory once opened.
        peer->set_clock([this] { return now; });
        return reaches(*peer, State::OPEN);
    }
    // Steps the clock to `t` in one-second polls, letting the network answer at each.
    void step_to(double t) {
        // Single-second steps matter: one big jump would let a timeout expire before a pong had
        // any chance to arrive. `min` lands the last step on `t` exactly, and the small tolerance
        // stops rounding from adding another.
        while (now < t - 1e-9) {
            now = std::min(t, now + 1.0);
            pump(
                *peer, [] { return false; }, 5ms);
        }
    }
};

TEST(WebSocketPeer, QuietLinkIsPingedAndTheAnswerKeepsItOpen) {
    WatchedLink link;
    ASSERT_TRUE(link.open());
    // Nine quiet seconds bring no ping; the tenth does.
    link.step_to(9.0);
    EXPECT_EQ(link.server.pings_received(), 0u);
    link.step_to(10.0);
    ASSERT_TRUE(pump(*link.peer, [&] { return link.server.pings_received() == 1; }));
    // Each pong is something heard: a quiet but answering server is never dropped.
    link.step_to(95.0);
    EXPECT_EQ(link.peer->get_ready_state(), State::OPEN);
    // Pings every 10 s would make nine by 95 s. If each pong is noted one step late, they go out
    // at 10, 21, 32 and so on up to 87, which still makes eight.
    EXPECT_GE(link.server.pings_received(), 8u);
}

TEST(WebSocketPeer, SilenceDropsTheLinkInTimeEvenInTheMiddleOfAFrame) {
    for (bool mid_frame : {false, true}) {
        SCOPED_TRACE(mid_frame ? "half a frame, then silence" : "silence");
        LogCapture log;
        WatchedLink link;
        ASSERT_TRUE(link.open());
        // Moving to 5 s first tells two rules apart. Counted from the last thing heard, the 30 s
        // end at 35; counted from opening, they would end at 30 and the check at 34 would fail.
        link.step_to(5.0);
        // A whole message, or 10 bytes of a 100-byte one: either is heard, then nothing.
        if (mid_frame) {
            link.server.send_wire(PackedByteArray{0x82, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        } else {
            link.server.send_raw(PackedByteArray{0x01});
        }
        link.server.freeze();
        // Lets the peer read what was sent while its clock still stands at 5 s, which fixes the
        // moment of the last thing heard.
        pump(
            *link.peer, [] { return false; }, 50ms);
        link.step_to(34.0);
        EXPECT_EQ(link.peer->get_ready_state(), State::OPEN);
        link.step_to(36.0);
        EXPECT_EQ(link.peer->get_ready_state(), State::CLOSED);
        EXPECT_EQ(link.peer->get_close_code(), 1006);
        // A whole message received before the drop can still be read after CLOSED, but half a
        // frame is never handed out as a packet.
        EXPECT_EQ(link.peer->get_available_packet_count(), mid_frame ? 0u : 1u);
        EXPECT_EQ(log.count_containing("nothing heard for 30 s; connection dropped."), 1u);
    }
}

TEST(WebSocketPeer, AFrameLeftUnfinishedDropsTheLinkThoughPongsKeepComing) {
    LogCapture log;
    WatchedLink link;
    ASSERT_TRUE(link.open());
    link.step_to(5.0);
    // 10 bytes of a 100-byte message; the server stays up and answers every ping, but its pongs
    // land inside the frame it never finishes.
    link.server.send_wire(PackedByteArray{0x82, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    pump(
        *link.peer, [] { return false; }, 50ms);
    link.step_to(34.0);
    EXPECT_EQ(link.peer->get_ready_state(), State::OPEN);
    // The link was last quiet from 5 s, so pings fall due around 15 and 25 s. This proves that the
    // server was still being asked for answers during the stall.
    EXPECT_GE(link.server.pings_received(), 2u);
    link.step_to(36.0);
    EXPECT_EQ(link.peer->get_ready_state(), State::CLOSED);
    EXPECT_EQ(link.peer->get_close_code(), 1006);
    // The pongs' bytes keep the silence timer from expiring, so a separate deadline, counted from
    // the start of the frame at 5 s, has to end the link. The log must name that cause and not
    // silence.
    EXPECT_EQ(log.count_containing("a frame left unfinished for 30 s; connection dropped."), 1u);
    EXPECT_EQ(log.count_containing("nothing heard"), 0u);
}

class WebSocketPeerTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cert = new TestCertificate(TestCertificate::make("localhost", {"localhost"}, {"127.0.0.1"}));
        other = new TestCertificate(TestCertificate::make("elsewhere", {"elsewhere.test"}, {}));
    }
    static void TearDownTestSuite() {
        delete cert;
        delete other;
    }
    static StubServer::Options tls(const TestCertificate& c) { return {true, c.cert_pem, c.key_pem}; }
    static inline TestCertificate* cert = nullptr;
    static inline TestCertificate* other = nullptr;
};

TEST_F(WebSocketPeerTls, SelfSignedIsRefusedUntilTrusted) {
    // An empty text would mean the certificate could not be made, so the test stops here and not
    // at a puzzling handshake failure.
    ASSERT_FALSE(cert->cert_pem.empty());
    StubServer server(tls(*cert));
    {
        LogCapture log;
        auto peer = WebSocketPeer::connect_to_url(server.url("localhost"), quick_limits());
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(reaches(*peer, State::CLOSED));
        EXPECT_FALSE(peer->was_opened());
        EXPECT_EQ(log.count_containing("TLS handshake failed"), 1u);
    }
    // The same certificate is accepted once it is given as an authority. Both hosts are tried
    // because a name and an IP address are matched against different entries of a certificate.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        PeerTrust trust;
        trust.extra_authorities_pem = {cert->cert_pem};
        auto peer = WebSocketPeer::connect_to_url(server.url(host), quick_limits(), nullptr, trust);
        ASSERT_TRUE(reaches(*peer, State::OPEN)) << host;
        ASSERT_TRUE(pump(*peer, [&] { return peer->get_available_packet_count() == 1; })) << host;
    }
}

TEST_F(WebSocketPeerTls, TrustedCertificateForAnotherNameIsRefused) {
    StubServer server(tls(*other));
    PeerTrust trust;
    // The authority is accepted here, so the refusal comes down to the host: the certificate is
    // for elsewhere.test while the URL says localhost.
    trust.extra_authorities_pem = {other->cert_pem};
    auto peer = WebSocketPeer::connect_to_url(server.url("localhost"), quick_limits(), nullptr, trust);
    ASSERT_TRUE(reaches(*peer, State::CLOSED));
    EXPECT_FALSE(peer->was_opened());
}

TEST_F(WebSocketPeerTls, BadAuthorityTextCannotStart) {
    PeerTrust trust;
    trust.extra_authorities_pem = {"not a certificate"};
    int error = 0;
    // The authority text is checked during the call, before any connection is needed, so nothing
    // has to listen on port 1. EPROTO sets this failure apart from the EINVAL of a bad URL.
    EXPECT_EQ(WebSocketPeer::connect_to_url("wss://localhost:1", {}, &error, trust), nullptr);
    EXPECT_EQ(error, EPROTO);
}

}  // namespace
