// The client's peer: the shared transport limits, and a connection that cannot start is logged.
#include "client/net_transport_peers.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

TEST(NetTransportPeers, UnstartableConnectionIsLogged) {
    LogCapture log;
    EXPECT_EQ(NetTransportPeers::client_peer("ws://bad host", 7777), nullptr);
    EXPECT_TRUE(log.has(LogLevel::ERROR, "[NetTransport] Can't connect to ws://bad host (error 22)"));
    const PeerLimits l = NetTransportPeers::client_limits();
    EXPECT_EQ(l.inbound_bytes, 1024u * 1024u);
    EXPECT_EQ(l.outbound_bytes, 512u * 1024u);
    EXPECT_EQ(l.max_queued_packets, 4096u);
}

}  // namespace
