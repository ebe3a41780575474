// Builds the client's WebSocket peer from the shared address rules and transport limits.
#pragma once

#include <memory>

#include "platform/net/web_socket_peer.h"

class NetTransportPeers {
public:
    // The client's buffer sizes and packet cap.
    static PeerLimits client_limits();
    // A peer connecting to NetTransport::url_for(host, port), or nullptr (logged) when the
    // connection cannot even be started. wss:// checks the server against the system's trust store.
    static std::unique_ptr<WebSocketPeer> client_peer(const String& host, int port);
};
