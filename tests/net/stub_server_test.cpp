// The stand-in server keeps the wire rules the client keeps: only the two declared entry points,
// each on its own channel, with a message type and a payload map; everything else is dropped.
#include "support/stub_server.h"

#include <gtest/gtest.h>

#include "platform/net/msgpack_codec.h"
#include "platform/net/web_socket_peer.h"
#include "support/log_capture.h"

TEST(StubServer, DropsFramesThatBreakTheWireRules) {
    LogCapture log;
    StubServer server;
    server.set_assign_id(std::nullopt);
    auto peer = WebSocketPeer::connect_to_url(server.url());
    ASSERT_TRUE(StubServer::pump_until([&] { return peer->get_ready_state() == WebSocketPeer::State::OPEN; },
                                       [&] { peer->poll(); }));
    const Variant broken[] = {
        Array{"delete_everything", 0, Array{1, Dictionary{}}},  // not an entry point
        Array{"_recv_reliable", 0, Array{1, Dictionary{}}},     // the client's end point
        Array{"receive_reliable", 1, Array{1, Dictionary{}}},   // the other channel
        Array{"receive_unreliable", 0, Array{1, Dictionary{}}},
        Array{"receive_reliable", 0, Array{5}},  // no payload: not an empty one
        Array{"receive_reliable", 0, Array{5, Array{}}},
        Array{"receive_reliable", 0, Array{5.0, Dictionary{}}},
        Array{"receive_reliable", 0, Array{5, Dictionary{}, 1}},
        Array{"receive_reliable", 0},
        Dictionary{{"method", "receive_reliable"}},
    };
    for (const Variant& frame : broken) ASSERT_TRUE(peer->send(MsgpackCodec::encode(frame)));
    ASSERT_TRUE(peer->send(PackedByteArray{0xc1}));
    ASSERT_TRUE(
        peer->send(MsgpackCodec::encode(Array{"receive_reliable", 0, Array{7, Dictionary{{"k", 1}}}})));
    ASSERT_TRUE(peer->send(MsgpackCodec::encode(Array{"receive_unreliable", 1, Array{8, Dictionary{}}})));
    ASSERT_TRUE(StubServer::pump_until([&] { return server.calls().size() == 2; }, [&] { peer->poll(); }));
    const auto calls = server.calls();
    EXPECT_EQ(calls[0].msg_type(), 7);
    EXPECT_EQ(calls[0].payload().get_int("k"), 1);
    EXPECT_EQ(calls[1].msg_type(), 8);
    EXPECT_EQ(calls[1].channel, 1);
    EXPECT_EQ(server.refused_frames(), std::size(broken) + 1);
    EXPECT_EQ(log.count_containing("[StubServer] Frame from a client dropped"), std::size(broken) + 1);
}
