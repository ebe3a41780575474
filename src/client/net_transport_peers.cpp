// The one place the network platform meets the shared transport settings: above both, so the
// network platform needs nothing from the shared rules.
#include "client/net_transport_peers.h"

#include "platform/core/log.h"
#include "shared/net_transport.h"

PeerLimits NetTransportPeers::client_limits() {
    PeerLimits limits;
    limits.inbound_bytes = NetTransport::CLIENT_INBOUND_BYTES;
    limits.outbound_bytes = NetTransport::CLIENT_OUTBOUND_BYTES;
    limits.max_queued_packets = NetTransport::MAX_QUEUED_PACKETS;
    return limits;
}

std::unique_ptr<WebSocketPeer> NetTransportPeers::client_peer(const String& host, int port) {
    const String url = NetTransport::url_for(host, port);
    int error = 0;
    auto peer = WebSocketPeer::connect_to_url(url, client_limits(), &error);
    if (!peer) log_error("NetTransport", str_format("Can't connect to %s (error %d)", url.c_str(), error));
    return peer;
}
