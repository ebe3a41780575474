// Frames are [method, channel, args]; the server's first frame ["_peer", 0, [id]] names us.
#include "platform/net/remote_calls.h"

#include <limits>

#include "platform/core/log.h"
#include "platform/net/msgpack_codec.h"

namespace {

constexpr const char* TAG = "RemoteCalls";
constexpr const char* PEER_METHOD = "_peer";
constexpr std::chrono::milliseconds CLOSE_GRACE{2000};
constexpr std::chrono::milliseconds QUIT_GRACE{1000};
constexpr int CLOSE_GOING_AWAY = 1001;

uint64_t steady_msec() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

RemoteCalls::RemoteCalls() : _clock(steady_msec) {}
RemoteCalls::~RemoteCalls() {
    // The client is going away (quit, SIGTERM, its scene freed): the server hears 1001, and
    // every closing handshake gets a short real-time wait, since no more frames will poll it.
    if (_peer) {
        _peer->close(CLOSE_GOING_AWAY);
        _retired.push_back({std::move(_peer), 0});
    }
    const auto until = std::chrono::steady_clock::now() + QUIT_GRACE;
    for (Retired& r : _retired) r.peer->wait_closed(until);
}

void RemoteCalls::declare(const String& method, RpcMode mode, RpcChannel channel,
                          std::vector<Variant::Type> arg_types, Handler handler) {
    Method m{method, mode, channel, std::move(arg_types), std::move(handler)};
    for (Method& existing : _methods) {
        if (existing.name == method) {
            existing = std::move(m);
            return;
        }
    }
    _methods.push_back(std::move(m));
}

const RemoteCalls::Method* RemoteCalls::find(const String& name) const {
    for (const Method& m : _methods) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

void RemoteCalls::set_clock(Clock clock) {
    // Chosen before the first peer: a deadline already set keeps the old clock's scale.
    _clock = clock ? std::move(clock) : Clock(steady_msec);
}

void RemoteCalls::set_peer(std::unique_ptr<WebSocketPeer> peer) {
    if (_peer) retire(std::move(_peer));
    _peer = std::move(peer);
    ++_generation;
    _unique_id = 0;
    _status = _peer ? Status::CONNECTING : Status::DISCONNECTED;
    _id_deadline_msec = _clock() + static_cast<uint64_t>(_id_timeout.count());
    // The link's watch (pings, a dead server) keeps the same time as the deadlines here.
    if (_peer) _peer->set_clock([this] { return static_cast<double>(_clock()) / 1000.0; });
}

void RemoteCalls::retire(std::unique_ptr<WebSocketPeer> peer) {
    // Say goodbye properly where there is a connection to say it on; an attempt still under way
    // is abandoned. Either way the old peer is polled quietly until it is done, so dropping it
    // never waits on the network.
    peer->close(1000);
    peer->poll();
    if (!peer->is_finished()) {
        _retired.push_back({std::move(peer), _clock() + static_cast<uint64_t>(CLOSE_GRACE.count())});
    }
}

void RemoteCalls::poll_retired() {
    const uint64_t now = _clock();
    for (size_t i = 0; i < _retired.size();) {
        _retired[i].peer->poll();
        if (_retired[i].peer->is_finished() || now >= _retired[i].give_up_msec) {
            _retired.erase(_retired.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void RemoteCalls::poll() {
    if (_polling) return;
    _polling = true;
    poll_retired();
    if (!_peer) {
        _polling = false;
        return;
    }
    const uint64_t generation = _generation;
    _peer->poll();
    for (size_t n = 0;
         n < CALLS_PER_POLL && _peer && generation == _generation && _peer->get_available_packet_count() > 0;
         ++n) {
        handle_packet(_peer->get_packet());
    }
    if (_peer && generation == _generation && _status == Status::CONNECTING &&
        _clock() >= _id_deadline_msec) {
        log_warning(TAG,
                    str_format("No peer id from %s in time; connection given up.", _peer->get_url().c_str()));
        retire(std::move(_peer));
        ++_generation;
        _status = Status::DISCONNECTED;
        _polling = false;
        if (on_connection_failed) on_connection_failed();
        return;
    }
    // A closed peer's last calls run before its end is reported.
    if (_peer && generation == _generation && _peer->get_ready_state() == WebSocketPeer::State::CLOSED &&
        _peer->get_available_packet_count() == 0) {
        const bool was_connected = _status == Status::CONNECTED;
        _peer.reset();
        ++_generation;
        _status = Status::DISCONNECTED;
        _unique_id = 0;
        _polling = false;
        if (was_connected) {
            if (on_server_disconnected) on_server_disconnected();
        } else if (on_connection_failed) {
            on_connection_failed();
        }
        return;
    }
    _polling = false;
}

void RemoteCalls::handle_packet(const PackedByteArray& packet) {
    String error;
    const auto value = MsgpackCodec::decode(packet, &error);
    if (!value) {
        log_warning(TAG, str_format("Malformed frame dropped: %s.", error.c_str()));
        return;
    }
    const Array& frame = value->as_array();
    if (!value->is_array() || frame.size() != 3 || !frame[0].is_string() || !frame[1].is_int() ||
        !frame[2].is_array() || frame[1].as_int() < 0 || frame[1].as_int() > 1) {
        log_warning(TAG, "Malformed frame dropped: not [method, channel, args].");
        return;
    }
    const String& name = frame[0].as_string();
    const Array& args = frame[2].as_array();
    // The name as the log lines show it: a server's string, so cut to a sane length.
    const std::string shown = log_clip(name);
    if (name == PEER_METHOD) {
        take_peer_id(args);
        return;
    }
    if (_status != Status::CONNECTED) {
        log_warning(TAG, str_format("Call of %s before the peer id dropped.", shown.c_str()));
        return;
    }
    const Method* m = find(name);
    if (!m) {
        log_error(TAG, str_format("Unknown method called by the server: %s", shown.c_str()));
        return;
    }
    // On a client every frame comes from the server, the authority.
    const int sender = SERVER_PEER_ID;
    if (m->mode == RpcMode::AUTHORITY && sender != SERVER_PEER_ID) {
        log_error(TAG, str_format("Peer %d may not call %s; call dropped.", sender, shown.c_str()));
        return;
    }
    // Each method has one channel; a call labelled with the other is not the call declared.
    const int64_t channel = frame[1].as_int();
    if (channel != static_cast<int64_t>(m->channel)) {
        log_error(TAG, str_format("%s came on channel %lld, not its channel %d; call dropped.", shown.c_str(),
                                  static_cast<long long>(channel), static_cast<int>(m->channel)));
        return;
    }
    if (args.size() != m->arg_types.size()) {
        log_error(TAG, str_format("%s takes %zu arguments, got %zu; call dropped.", shown.c_str(),
                                  m->arg_types.size(), args.size()));
        return;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const Variant::Type want = m->arg_types[i];
        if (want != ANY && args[i].type() != want) {
            log_error(TAG, str_format("%s argument %zu must be %s, got %s; call dropped.", shown.c_str(),
                                      i + 1, Variant::type_name(want), Variant::type_name(args[i].type())));
            return;
        }
    }
    if (!m->handler) return;
    // The handler may redeclare methods or swap the peer: run a copy, not the table's entry.
    const Handler handler = m->handler;
    const int outer_sender = _sender_id;
    _sender_id = sender;
    handler(args);
    _sender_id = outer_sender;
}

void RemoteCalls::take_peer_id(const Array& args) {
    if (_status == Status::CONNECTED) {
        log_warning(TAG, "Peer id already assigned; frame dropped.");
        return;
    }
    const int64_t id = args.size() == 1 && args[0].is_int() ? args[0].as_int() : 0;
    if (id <= SERVER_PEER_ID || id > std::numeric_limits<int32_t>::max()) {
        log_warning(
            TAG, str_format("Bad peer id frame dropped: %s.", log_clip(Variant(args).to_string()).c_str()));
        return;
    }
    _unique_id = static_cast<int>(id);
    _status = Status::CONNECTED;
    if (on_connected) on_connected();
}

bool RemoteCalls::rpc(int peer_id, const String& method, const Array& args) {
    // The socket may have gone in this very poll, before the disconnect event: still silent.
    if (_status != Status::CONNECTED || !_peer || _peer->get_ready_state() != WebSocketPeer::State::OPEN) {
        return false;
    }
    if (peer_id != SERVER_PEER_ID) {
        log_error(TAG, str_format("No peer %d to call %s on: a client reaches only the server.", peer_id,
                                  method.c_str()));
        return false;
    }
    const Method* m = find(method);
    if (!m) {
        log_error(TAG, str_format("Call of undeclared method %s not sent.", method.c_str()));
        return false;
    }
    const int channel = static_cast<int>(m->channel);
    return _peer->send(MsgpackCodec::encode(Array{method, channel, args}));
}
