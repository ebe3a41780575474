// The client's connection: opening and closing it, sending, the remote-call end points and
// what the connection's events do.
#include "client/client.h"
#include "client/net_transport_peers.h"
#include "client/network_handler.h"
#include "client/ui/login_screen.h"
#include "platform/core/log.h"
#include "platform/net/remote_calls.h"
#include "shared/net_transport.h"

namespace {
// Opens the connection by handing a new peer to _remote, and keeps host and port so that a
// reconnect can reuse them. Messages go out through _remote as calls on the server peer, and those
// arriving at the _recv_ methods pass to _network_handler. Once connected, a waiting login is sent
// or, without one, a reconnect if a session token is held. A failed attempt drops the waiting
// login and makes the login screen usable again.
constexpr const char* TAG = "Client";
}

void Client::connect_to_server(const String& ip, int port) {
    // Kept before the peer is made, so reconnect_to_server can try the same address even after an
    // attempt that fails here.
    _connection.server_host = ip;
    _connection.server_port = port;
    std::unique_ptr<WebSocketPeer> peer = NetTransportPeers::client_peer(ip, port);
    if (!peer) {
        _on_connection_failed();
        return;
    }
    _remote->set_peer(std::move(peer));
    log_info(TAG, str_format("Connecting to %s …", NetTransport::url_for(ip, port).c_str()));
}

void Client::reconnect_to_server() {
    connect_to_server(_connection.server_host, _connection.server_port);
}

void Client::disconnect_from_server() {
    if (_remote->has_peer()) _remote->set_peer(nullptr);
}

RemoteCalls::Status Client::get_connection_status() const {
    return _remote->get_status();
}

bool Client::send_reliable(int32_t msg_type, const Dictionary& payload) {
    // Nothing is queued: without a connected peer the message is dropped and the caller gets
    // false.
    if (!_remote->has_peer() || _remote->get_status() != RemoteCalls::Status::CONNECTED) return false;
    return _remote->rpc(RemoteCalls::SERVER_PEER_ID, "receive_reliable", Array{msg_type, payload});
}

bool Client::send_unreliable(int32_t msg_type, const Dictionary& payload) {
    if (!_remote->has_peer() || _remote->get_status() != RemoteCalls::Status::CONNECTED) return false;
    return _remote->rpc(RemoteCalls::SERVER_PEER_ID, "receive_unreliable", Array{msg_type, payload});
}

void Client::_recv_reliable(int64_t msg_type, const Dictionary& payload) {
    _network_handler->handle_message(msg_type, payload);
}

void Client::_recv_unreliable(int64_t msg_type, const Dictionary& payload) {
    _network_handler->handle_message(msg_type, payload);
}

// send_reliable calls this name on the server; the client takes its own messages in
// _recv_reliable, so a call here is only logged.
void Client::receive_reliable(int64_t, const Dictionary&) {
    log_error(TAG, "receive_reliable called on client — this should never happen.");
}

void Client::receive_unreliable(int64_t, const Dictionary&) {
    log_error(TAG, "receive_unreliable called on client — this should never happen.");
}

void Client::_on_connected() {
    log_info(TAG, "Connected to server.");
    _network_handler->on_connected();
    if (_account.pending_login) {
        const PendingLogin login = std::move(*_account.pending_login);
        // Moving the value out leaves the optional engaged, so without this reset the next connect
        // would send a moved-from login instead of trying the session token.
        _account.pending_login.reset();
        _network_handler->send_login(login.username, login.password, login.is_register, login.invite);
    } else if (!_network_handler->get_session_token().empty()) {
        _network_handler->send_reconnect();
    }
}

void Client::_on_connection_failed() {
    log_warning(TAG, "Connection failed.");
    // The login it waited for will never be sent: the typed password goes now rather than
    // with the scene.
    _account.pending_login.reset();
    _network_handler->on_connection_failed();
    if (LoginScreen* screen = get_login_screen()) {
        show_login_status("Could not connect to server.");
        screen->set_interactable(true);
    }
}

void Client::_on_server_disconnected() {
    log_warning(TAG, "Disconnected from server.");
    _network_handler->on_disconnected();
}

void Client::_on_reconnected() {
    _connection.local_peer_id = _remote->get_unique_id();
    auto& remote_players = _world_state.remote_players;
    // Searches by the id just assigned: an entry under it would show the local player a second
    // time as a remote one. The entry goes even when its avatar is already null.
    auto it = remote_players.find(_connection.local_peer_id);
    if (it != remote_players.end()) {
        if (Node* avatar = it->second.get()) avatar->queue_free();
        remote_players.erase(it);
    }
    log_info(TAG, str_format("Reconnected as peer %d", _connection.local_peer_id));
}
