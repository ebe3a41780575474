// The remote-call layer end to end: a real loopback connection to the stub server, the client's
// four end points declared as the client shell declares them.
#include "platform/net/remote_calls.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <thread>

#include "platform/net/msgpack_codec.h"
#include "support/log_capture.h"
#include "support/stub_server.h"

namespace {

using namespace std::chrono_literals;
using Status = RemoteCalls::Status;
using T = Variant::Type;

// Runs RemoteCalls against a StubServer over real loopback sockets. The fixture declares the
// methods and records inbound calls in received and connection events in events. Handlers run
// inside poll(), so a test sees progress only while it pumps, and the deadline for the peer id
// follows now_msec, which stands still unless a test moves it. closed_port lets the system pick a
// free port and releases it on return, which leaves a number nobody is expected to listen on.
int closed_port() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

// Holds lookalikes, 42 beside 42.0 and a list beside an int32 array with the same numbers, so a
// type lost on the way shows up. The inner map has y before x, which would expose sorting.
Dictionary every_type_payload() {
    return Dictionary{{"i", 42},
                      {"r", 42.0},
                      {"s", "text"},
                      {"b", true},
                      {"n", Variant()},
                      {"list", Array{1, 2, 3}},
                      {"ints", PackedInt32Array{1, 2, 3}},
                      {"bytes", PackedByteArray{0xde, 0xad}},
                      {"map", Dictionary{{"z", Dictionary{{"y", 1}, {"x", 2}}}, {"a", Array{Dictionary{}}}}}};
}

// A new fixture object is built for each test, so the records, the clock and the connection start
// afresh.
class RemoteCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Message type and payload reach the handler as one Array, at index 0 and 1. The declared
        // types are checked before the handler runs, so it can rely on both being there.
        calls.declare("_recv_reliable", RpcMode::AUTHORITY, RpcChannel::RELIABLE, {T::INT, T::DICTIONARY},
                      [this](const Array& a) { received.push_back(a); });
        calls.declare("_recv_unreliable", RpcMode::AUTHORITY, RpcChannel::UNRELIABLE, {T::INT, T::DICTIONARY},
                      [this](const Array& a) { received.push_back(a); });
        // Declared because rpc refuses names it does not know: the client sends through this
        // entry, and the handler runs only if the server calls the method back.
        calls.declare("receive_reliable", RpcMode::ANY_PEER, RpcChannel::RELIABLE, {T::INT, T::DICTIONARY},
                      [](const Array&) {
                          log_error("Client",
                                    "receive_reliable called on client — this should never happen.");
                      });
        calls.declare("receive_unreliable", RpcMode::ANY_PEER, RpcChannel::UNRELIABLE,
                      {T::INT, T::DICTIONARY}, [](const Array&) {
                          log_error("Client",
                                    "receive_unreliable called on client — this should never happen.");
                      });
        calls.on_connected = [this] {
            events.push_back("connected");
            // Read inside the handler, to show that the id is already set when the event is
            // raised.
            id_at_connect = calls.get_unique_id();
        };
        calls.on_connection_failed = [this] { events.push_back("failed"); };
        calls.on_server_disconnected = [this] { events.push_back("disconnected"); };
        // Takes real time out of the id deadline, so a slow machine cannot trip it.
        calls.set_clock([this] { return now_msec; });
    }

    // Does not wait for the handshake. The status stays CONNECTING until a later poll has taken in
    // the server's id frame.
    void connect_to(const StubServer& s) { calls.set_peer(WebSocketPeer::connect_to_url(s.url())); }

    // Polls while it waits, since without poll no call, event or change of status would come
    // through. The result tells whether done came true within t, so callers assert on it.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds t = StubServer::WAIT) {
        return StubServer::pump_until(
            done, [this] { calls.poll(); }, t);
    }
    // Polls for a while to show that nothing more happens.
    void pump_for(std::chrono::milliseconds t) {
        // The condition never holds, so the full time is spent polling, and the false result
        // carries no news.
        pump_until([] { return false; }, t);
    }
    bool connected() {
        return pump_until([this] { return calls.get_status() == Status::CONNECTED; });
    }

    RemoteCalls calls;
    uint64_t now_msec = 1000;  // the layer's clock: only the test moves it
    std::vector<Array> received;
    std::vector<String> events;
    // Differs from the 0 of an unassigned id, so an event that never came can be told from one
    // raised too early.
    int id_at_connect = -1;
};

TEST_F(RemoteCallsTest, ReportsConnectedOnlyOnceTheServerAssignedTheId) {
    StubServer server;
    server.set_assign_id(7);
    // Holds back the id frame, which opens a window where the socket is up but the client has no
    // id yet.
    server.set_delay(150ms);
    connect_to(server);
    EXPECT_EQ(calls.get_status(), Status::CONNECTING);
    // The socket opens well before the id frame arrives; until then there is no event.
    ASSERT_TRUE(pump_until([&] { return server.open_connections() == 1; }));
    // Gives the client one more chance to raise a premature event after the server has seen the
    // socket.
    calls.poll();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(calls.get_status(), Status::CONNECTING);
    EXPECT_EQ(calls.get_unique_id(), 0);
    ASSERT_TRUE(connected());
    EXPECT_EQ(events, std::vector<String>{"connected"});
    EXPECT_EQ(id_at_connect, 7);
}

TEST_F(RemoteCallsTest, ConnectedHandlerCanSendAtOnce) {
    // The client sends its login from the connected event.
    StubServer server;
    // Replaces the fixture's handler, so events stays empty here. The call goes out from within
    // poll(), so the layer must already count as connected when it raises the event; a refused rpc
    // would leave the server without a call and the wait below would run out.
    calls.on_connected = [this] {
        calls.rpc(1, "receive_reliable", Array{0, Dictionary{{"username", "ann"}}});
    };
    connect_to(server);
    ASSERT_TRUE(pump_until([&] { return server.calls().size() == 1; }));
    EXPECT_EQ(server.calls()[0].msg_type(), 0);
    EXPECT_EQ(server.calls()[0].payload().get_string("username"), "ann");
}

TEST_F(RemoteCallsTest, CallsCarryEveryValueTypeEachWay) {
    StubServer server;
    const Dictionary payload = every_type_payload();
    // One request of type 5 brings two replies, 50 and then 51, with the same payload.
    server.answer(5, {{50, payload, true}, {51, payload, false}});
    connect_to(server);
    ASSERT_TRUE(connected());
    ASSERT_TRUE(calls.rpc(RemoteCalls::SERVER_PEER_ID, "receive_reliable", Array{5, payload}));
    ASSERT_TRUE(pump_until([&] { return received.size() == 2; }));

    const auto sent = server.calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "receive_reliable");
    // The caller names no channel: 0 comes from the method's declaration, as does the 1 of the
    // unreliable call further down.
    EXPECT_EQ(sent[0].channel, 0);
    EXPECT_EQ(sent[0].args, (Array{5, payload}));

    EXPECT_EQ(received[0], (Array{50, payload}));
    EXPECT_EQ(received[1], (Array{51, payload}));
    const Dictionary& got = received[0][1].as_dict();
    EXPECT_TRUE(got.get("i").is_int());
    EXPECT_TRUE(got.get("r").is_float());
    EXPECT_TRUE(got.get("ints").is_int32_array());
    EXPECT_TRUE(got.get("list").is_array());
    EXPECT_TRUE(got.get("bytes").is_bytes());
    // Order is checked one level inside the nested map, where y went in before x.
    EXPECT_EQ(got.get_dict("map").get_dict("z").entries()[0].first, Variant("y"));

    ASSERT_TRUE(calls.rpc(1, "receive_unreliable", Array{6, Dictionary{}}));
    ASSERT_TRUE(pump_until([&] { return server.calls().size() == 2; }));
    EXPECT_EQ(server.calls()[1].channel, 1);
}

TEST_F(RemoteCallsTest, InboundCallsRunInOrderDuringPoll) {
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    // The flag alternates from one call to the next, yet the calls must arrive as 100 to 119 in
    // the order sent.
    for (int i = 0; i < 20; ++i) server.send(100 + i, Dictionary{{"n", i}}, i % 2 == 0);
    ASSERT_TRUE(StubServer::pump_until([&] { return calls.has_peer(); }, {}, 200ms));
    EXPECT_TRUE(received.empty());  // nothing runs outside poll()
    ASSERT_TRUE(pump_until([&] { return received.size() == 20; }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(received[i].get_int(0), 100 + i);
}

// The issue this guards: a burst larger than the inbound queue, read in one go, used to lose
// everything past the queue's end, the message after the burst included.
TEST_F(RemoteCallsTest, BurstBeyondTheQueueArrivesWholeInOrderBeforeTheDisconnect) {
    LogCapture logs;
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    size_t received_at_disconnect = 0;
    // Notes how many calls had run when the event came. If that equals the final count, the
    // disconnect did not overtake a call.
    calls.on_server_disconnected = [&] { received_at_disconnect = received.size(); };
    constexpr int BURST = 10000;
    for (int i = 0; i < BURST; ++i) server.send(100, Dictionary{{"n", i}});
    server.send(101, Dictionary{{"probe", true}});
    // Follows the burst at once, so the close stands behind thousands of unread frames.
    server.drop();
    // Unpolled, the whole burst lands in the socket, more than the queue takes at once.
    std::this_thread::sleep_for(300ms);
    size_t most_in_one_poll = 0;
    // Uses its own poll step to measure how many calls a single poll hands over. The wait ends
    // when the peer is gone, which has to come after the last call, and it gets 10 s because the
    // burst is spread over many polls.
    ASSERT_TRUE(StubServer::pump_until([&] { return !calls.has_peer(); },
                                       [&] {
                                           const size_t before = received.size();
                                           calls.poll();
                                           most_in_one_poll =
                                               std::max(most_in_one_poll, received.size() - before);
                                       },
                                       10s));
    ASSERT_EQ(received.size(), static_cast<size_t>(BURST + 1));
    // The -1 default exposes a lost payload, and ASSERT stops at the first gap where EXPECT could
    // print thousands of failures.
    for (int i = 0; i < BURST; ++i) ASSERT_EQ(received[i].get_dict(1).get_int("n", -1), i);
    EXPECT_EQ(received.back().get_int(0), 101);
    EXPECT_EQ(received_at_disconnect, received.size());
    EXPECT_LE(most_in_one_poll, RemoteCalls::CALLS_PER_POLL);
    // Holding back a burst is normal work, so it must not leave a warning.
    EXPECT_EQ(logs.count(LogLevel::WARNING) + logs.count(LogLevel::ERROR), 0u);
}

TEST_F(RemoteCallsTest, ServerDisconnectRaisesOneEvent) {
    // A clean and an abrupt end must look the same to the client. The RemoteCalls object is reused
    // in the second round, which also shows that it can connect again after a disconnect.
    for (bool clean : {true, false}) {
        events.clear();
        StubServer server;
        connect_to(server);
        ASSERT_TRUE(connected());
        server.drop(clean);
        ASSERT_TRUE(pump_until([&] { return !events.empty() && events.back() == "disconnected"; }));
        // Polls on after the event, so that a second one would be caught.
        pump_for(50ms);
        EXPECT_EQ(events, (std::vector<String>{"connected", "disconnected"}));
        EXPECT_EQ(calls.get_status(), Status::DISCONNECTED);
        EXPECT_FALSE(calls.has_peer());
        EXPECT_EQ(calls.get_unique_id(), 0);
    }
}

TEST_F(RemoteCallsTest, ConnectionFailedWhenNoConnectionStands) {
    // A closed port, a refused upgrade, and a server that hangs up before naming us.
    calls.set_peer(WebSocketPeer::connect_to_url(str_format("ws://127.0.0.1:%d", closed_port())));
    // The attempt counts as a peer from the start, and its failure is reported by a later poll.
    ASSERT_TRUE(calls.has_peer());
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<String>{"failed"});

    events.clear();
    StubServer refusing;
    refusing.set_mode(StubServer::Mode::REFUSE);
    connect_to(refusing);
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<String>{"failed"});

    events.clear();
    StubServer silent;
    // With no id sent, the drop meets a client whose socket is open but which has not raised
    // connected. That counts as a failed attempt, not as a disconnect.
    silent.set_assign_id(std::nullopt);
    connect_to(silent);
    ASSERT_TRUE(pump_until([&] { return silent.open_connections() == 1; }));
    silent.drop();
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<String>{"failed"});
    EXPECT_EQ(calls.get_status(), Status::DISCONNECTED);
}

TEST_F(RemoteCallsTest, HalfOpenServerTimesOutAsAFailure) {
    StubServer server;
    server.set_mode(StubServer::Mode::HALF_OPEN);
    PeerLimits limits;
    // Shortens the peer's own handshake limit. It runs on real time, as now_msec does not move in
    // this test, and is separate from the id timeout, which starts to matter once the socket is
    // open.
    limits.handshake_timeout_s = 0.3;
    calls.set_peer(WebSocketPeer::connect_to_url(server.url(), limits));
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<String>{"failed"});
}

TEST_F(RemoteCallsTest, ServerThatNeverNamesUsFailsInTime) {
    // The socket opens but the id frame never comes: without a deadline the login would wait
    // for ever.
    LogCapture log;
    StubServer server;
    server.set_assign_id(std::nullopt);
    calls.set_id_timeout(300ms);
    connect_to(server);
    ASSERT_TRUE(pump_until([&] { return server.open_connections() == 1; }));
    // However long the network takes, only the clock brings the deadline.
    now_msec += 299;
    pump_for(50ms);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(calls.get_status(), Status::CONNECTING);
    // Reaches exactly 300 ms, so the deadline includes its last millisecond, and a single poll
    // must act on it.
    now_msec += 1;
    calls.poll();
    EXPECT_EQ(events, std::vector<String>{"failed"});
    EXPECT_EQ(calls.get_status(), Status::DISCONNECTED);
    EXPECT_FALSE(calls.has_peer());
    EXPECT_TRUE(log.has("[RemoteCalls] No peer id from " + server.url() + " in time; connection given up."));
    // The abandoned socket is closed, and a later id frame raises nothing.
    ASSERT_TRUE(pump_until([&] { return server.close_codes().size() == 1; }));
    // Polls on after the close, so that a second event for the same attempt would show.
    pump_for(50ms);
    EXPECT_EQ(events, std::vector<String>{"failed"});

    // Named in time, the same deadline never fires.
    events.clear();
    server.set_assign_id(5);
    connect_to(server);
    ASSERT_TRUE(connected());
    // Goes past the 300 ms timeout, which is still set but no longer applies once the id has
    // arrived.
    now_msec += 400;
    pump_for(50ms);
    EXPECT_EQ(events, std::vector<String>{"connected"});
}

TEST_F(RemoteCallsTest, LocalCloseAndReplacementRaiseNoEvent) {
    StubServer first, second;
    connect_to(first);
    ASSERT_TRUE(connected());
    // A null peer closes the connection from this side. The caller knows about it, so no
    // disconnected event follows.
    calls.set_peer(nullptr);
    EXPECT_EQ(calls.get_status(), Status::DISCONNECTED);
    ASSERT_TRUE(pump_until([&] { return first.close_codes().size() == 1; }));
    EXPECT_EQ(first.close_codes()[0], 1000);  // the server was told goodbye

    connect_to(first);
    ASSERT_TRUE(connected());
    second.set_assign_id(9);
    connect_to(second);  // replaces the open connection
    // Drops the server that is no longer in use, abruptly. Its end must not be taken for the end
    // of the new connection.
    first.drop(false);
    ASSERT_TRUE(connected());
    pump_for(100ms);
    // One entry for each of the three connections and nothing in between, neither for the local
    // close nor for the replacement.
    EXPECT_EQ(events, (std::vector<String>{"connected", "connected", "connected"}));
    EXPECT_EQ(calls.get_unique_id(), 9);

    // A replacement while still connecting: the abandoned attempt fails silently.
    events.clear();
    // On its own this attempt would end in a failed event. Replacing it before a poll has run must
    // discard that result.
    calls.set_peer(WebSocketPeer::connect_to_url(str_format("ws://127.0.0.1:%d", closed_port())));
    connect_to(second);
    ASSERT_TRUE(connected());
    pump_for(100ms);
    EXPECT_EQ(events, std::vector<String>{"connected"});
}

TEST_F(RemoteCallsTest, HandlerThatDropsThePeerStopsTheBatch) {
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    // Declaring the name again replaces the fixture's handler, so a call is recorded once.
    calls.declare("_recv_reliable", RpcMode::AUTHORITY, RpcChannel::RELIABLE, {T::INT, T::DICTIONARY},
                  [this](const Array& a) {
                      received.push_back(a);
                      // Drops the peer from inside its own batch. Calls 3 and 4 may already have
                      // been read by then, and they must not run.
                      if (a.get_int(0) == 2) calls.set_peer(nullptr);
                  });
    for (int i = 1; i <= 4; ++i) server.send(i, {});
    ASSERT_TRUE(pump_until([&] { return !calls.has_peer(); }));
    pump_for(50ms);
    ASSERT_EQ(received.size(), 2u);
    // The handler closed the connection itself, so there is no disconnected event.
    EXPECT_EQ(events, std::vector<String>{"connected"});
}

TEST_F(RemoteCallsTest, BadInboundFramesAreLoggedAndDropped) {
    LogCapture log;
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    struct Case {
        PackedByteArray bytes;
        LogLevel level;
        std::string line;
    };
    // Bytes that do not decode, or decode to something other than the call shape, give a warning,
    // and so does a second id. Well-formed calls that clash with the declarations by name,
    // argument count, type or channel give an error. No conversion is tried: 1.0 is refused where
    // an int is declared. The first 0x93 promises three elements, but its data ends within the
    // first string.
    const Case cases[] = {
        {{0xc1}, LogLevel::WARNING, "[RemoteCalls] Malformed frame dropped: malformed data."},
        {{0x93, 0xa1}, LogLevel::WARNING, "[RemoteCalls] Malformed frame dropped: truncated data."},
        {MsgpackCodec::encode(Array{"_recv_reliable", 0}), LogLevel::WARNING,
         "[RemoteCalls] Malformed frame dropped: not [method, channel, args]."},
        {MsgpackCodec::encode(Array{"_recv_reliable", 7, Array{1, Dictionary{}}}), LogLevel::WARNING,
         "[RemoteCalls] Malformed frame dropped: not [method, channel, args]."},
        {MsgpackCodec::encode(Dictionary{{"m", 1}}), LogLevel::WARNING,
         "[RemoteCalls] Malformed frame dropped: not [method, channel, args]."},
        {MsgpackCodec::encode(Array{"delete_everything", 0, Array{}}), LogLevel::ERROR,
         "[RemoteCalls] Unknown method called by the server: delete_everything"},
        {MsgpackCodec::encode(Array{"_recv_reliable", 0, Array{1}}), LogLevel::ERROR,
         "[RemoteCalls] _recv_reliable takes 2 arguments, got 1; call dropped."},
        {MsgpackCodec::encode(Array{"_recv_reliable", 0, Array{1.0, Dictionary{}}}), LogLevel::ERROR,
         "[RemoteCalls] _recv_reliable argument 1 must be int, got float; call dropped."},
        {MsgpackCodec::encode(Array{"_recv_unreliable", 1, Array{1, Array{}}}), LogLevel::ERROR,
         "[RemoteCalls] _recv_unreliable argument 2 must be Dictionary, got Array; call dropped."},
        {MsgpackCodec::encode(Array{"_peer", 0, Array{3}}), LogLevel::WARNING,
         "[RemoteCalls] Peer id already assigned; frame dropped."},
        {MsgpackCodec::encode(Array{"_recv_reliable", 1, Array{1, Dictionary{}}}), LogLevel::ERROR,
         "[RemoteCalls] _recv_reliable came on channel 1, not its channel 0; call dropped."},
        {MsgpackCodec::encode(Array{"_recv_unreliable", 0, Array{1, Dictionary{}}}), LogLevel::ERROR,
         "[RemoteCalls] _recv_unreliable came on channel 0, not its channel 1; call dropped."},
        // A server's name stays one escaped line, cut with its length.
        {MsgpackCodec::encode(Array{"x\nERROR: [Client] forged\x1b[31m", 0, Array{}}), LogLevel::ERROR,
         "[RemoteCalls] Unknown method called by the server: x\\nERROR: [Client] forged\\x1b[31m"},
        {MsgpackCodec::encode(Array{String(100000, 'n'), 0, Array{}}), LogLevel::ERROR,
         "[RemoteCalls] Unknown method called by the server: " + std::string(LOG_VALUE_MAX_BYTES, 'n') +
             "… (100000 bytes)"},
    };
    for (const Case& c : cases) server.send_raw(c.bytes);
    // Goes last on purpose: calls run in order, so its arrival shows that the bad frames have been
    // dealt with and that none of them cost the connection.
    server.send(77, Dictionary{{"still", "alive"}});
    ASSERT_TRUE(pump_until([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].get_int(0), 77);
    for (const Case& c : cases)
        EXPECT_TRUE(log.has(c.level, c.line)) << c.line << "\n" << ::testing::PrintToString(log.lines());
    EXPECT_EQ(calls.get_status(), Status::CONNECTED);
    // The id from the start of the connection still stands, so the late _peer frame with 3 changed
    // nothing.
    EXPECT_EQ(calls.get_unique_id(), 2);
}

TEST_F(RemoteCallsTest, OversizedFrameIsDroppedAndTheConnectionStays) {
    LogCapture log;
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    // The blob alone is 1 MiB, so the frame with its method name and headers is larger still.
    const Dictionary huge{{"blob", PackedByteArray(1024 * 1024, 1)}};
    server.send(40, huge);
    server.send(41, {});
    ASSERT_TRUE(pump_until([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].get_int(0), 41);
    // Matches only the start of the line, which leaves the exact packet size open.
    EXPECT_EQ(log.count_containing("[WebSocketPeer] Inbound packet of "), 1u);
    EXPECT_EQ(calls.get_status(), Status::CONNECTED);
}

TEST_F(RemoteCallsTest, ServerEntryPointOnTheClientOnlyLogs) {
    LogCapture log;
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    // Channel and argument types match the declaration, so the frame passes the checks and reaches
    // the handler that logs. A mismatch would be dropped before that, with a different message.
    server.send_frame(Array{"receive_reliable", 0, Array{1, Dictionary{}}});
    server.send_frame(Array{"receive_unreliable", 1, Array{1, Dictionary{}}});
    ASSERT_TRUE(pump_until([&] { return log.size() >= 2; }));
    EXPECT_TRUE(
        log.has(LogLevel::ERROR, "[Client] receive_reliable called on client — this should never happen."));
    EXPECT_TRUE(
        log.has(LogLevel::ERROR, "[Client] receive_unreliable called on client — this should never happen."));
    EXPECT_TRUE(received.empty());
}

TEST_F(RemoteCallsTest, FramesBeforeTheIdAndBadIdsAreDropped) {
    LogCapture log;
    StubServer server;
    server.set_assign_id(std::nullopt);
    connect_to(server);
    ASSERT_TRUE(pump_until([&] { return server.open_connections() == 1; }));
    // Comes before the id, so it is dropped and not kept for later: received is still empty once
    // the connection stands.
    server.send(3, {});
    // 1 is the server's own id, so a client cannot be given it. The next frame fails because its 4
    // is a string. Neither ends the attempt, and the proper 4 after them is accepted.
    server.send_frame(Array{"_peer", 0, Array{1}});
    server.send_frame(Array{"_peer", 0, Array{"4"}});
    server.send_frame(Array{"_peer", 0, Array{4}});
    ASSERT_TRUE(connected());
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(calls.get_unique_id(), 4);
    EXPECT_TRUE(log.has("[RemoteCalls] Call of _recv_reliable before the peer id dropped."));
    EXPECT_TRUE(log.has("[RemoteCalls] Bad peer id frame dropped: [1]."));
    EXPECT_TRUE(log.has("[RemoteCalls] Bad peer id frame dropped: [\"4\"]."));
}

TEST_F(RemoteCallsTest, SendsWhileNotConnectedAreDroppedSilently) {
    LogCapture log;
    // Tried with no peer at all, then while connecting, then after a local close. The false result
    // is the only sign the caller gets.
    EXPECT_FALSE(calls.rpc(1, "receive_reliable", Array{1, Dictionary{}}));
    StubServer server;
    server.set_delay(100ms);
    connect_to(server);
    EXPECT_FALSE(calls.rpc(1, "receive_reliable", Array{1, Dictionary{}}));
    ASSERT_TRUE(connected());
    calls.set_peer(nullptr);
    EXPECT_FALSE(calls.rpc(1, "receive_reliable", Array{1, Dictionary{}}));
    pump_for(50ms);
    EXPECT_EQ(log.size(), 0u);
    // The call made while connecting was not queued either, or the server would have received it
    // once the connection stood.
    EXPECT_TRUE(server.calls().empty());
}

TEST_F(RemoteCallsTest, OutboundMistakesAreLogged) {
    LogCapture log;
    StubServer server;
    connect_to(server);
    ASSERT_TRUE(connected());
    // Unlike sends without a connection, these are mistakes in the call itself, so they are logged
    // as well as refused.
    EXPECT_FALSE(calls.rpc(3, "receive_reliable", Array{1, Dictionary{}}));
    EXPECT_FALSE(calls.rpc(1, "no_such_method", Array{}));
    EXPECT_FALSE(
        calls.rpc(1, "receive_reliable", Array{1, Dictionary{{"b", PackedByteArray(600 * 1024, 0)}}}));
    EXPECT_TRUE(
        log.has("[RemoteCalls] No peer 3 to call receive_reliable on: a client reaches only the server."));
    EXPECT_TRUE(log.has("[RemoteCalls] Call of undeclared method no_such_method not sent."));
    // The size limit is enforced by the peer, which logs under its own name, while rpc still
    // reports the refusal as false.
    EXPECT_EQ(log.count_containing("[WebSocketPeer] Outbound packet of "), 1u);
}

}  // namespace

// The layer ends with the client (a quit, SIGTERM, the scene freed): the server hears 1001 going
// away, not a lost connection; a hung server holds the end up for at most a second.
TEST(RemoteCallsEnd, TheServerHearsGoingAwayAndAHungOneCannotHoldTheEndUp) {
    // Keeps the layer on the heap, so a test can choose the moment its destructor runs. It is
    // handed back only after the wait for CONNECTED, so the end meets a live connection.
    auto connected_layer = [](const StubServer& server) {
        auto calls = std::make_unique<RemoteCalls>();
        calls->set_peer(WebSocketPeer::connect_to_url(server.url()));
        EXPECT_TRUE(StubServer::pump_until([&] { return calls->get_status() == Status::CONNECTED; },
                                           [&] { calls->poll(); }));
        return calls;
    };
    StubServer server;
    // Destroys the layer while it is connected, without a set_peer(nullptr) first, which would
    // close with 1000 instead of 1001.
    connected_layer(server).reset();
    // There is no client left to poll, so the step is empty and the server alone has to notice the
    // close.
    ASSERT_TRUE(StubServer::pump_until([&] { return !server.close_codes().empty(); }, {}));
    EXPECT_EQ(server.close_codes(), std::vector<int>{1001});

    StubServer hung;
    auto calls = connected_layer(hung);
    // From here on the server does not answer, so the destructor cannot count on a reply to its
    // close and has to give up by itself.
    hung.freeze();
    const auto start = std::chrono::steady_clock::now();
    calls.reset();
    // Leaves half a second above the one-second bound for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}
