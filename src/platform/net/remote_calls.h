// The remote-call layer of the client: one server connection at a time, methods declared with
// who may call them and on which channel, inbound calls run in order during poll().
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/variant.h"
#include "platform/net/web_socket_peer.h"

enum class RpcMode { AUTHORITY, ANY_PEER };
enum class RpcChannel { RELIABLE = 0, UNRELIABLE = 1 };

class RemoteCalls {
public:
    enum class Status { DISCONNECTED, CONNECTING, CONNECTED };
    static constexpr int SERVER_PEER_ID = 1;
    // Argument type that takes any value.
    static constexpr Variant::Type ANY = Variant::Type::NIL;

    using Handler = std::function<void(const Array& args)>;

    RemoteCalls();
    ~RemoteCalls();
    RemoteCalls(const RemoteCalls&) = delete;
    RemoteCalls& operator=(const RemoteCalls&) = delete;

    // Declares (or redeclares) a method both sides know. An inbound call runs `handler` only
    // when the caller may call it and the arguments match `arg_types` in count and type.
    void declare(const String& method, RpcMode mode, RpcChannel channel, std::vector<Variant::Type> arg_types,
                 Handler handler);

    // Makes `peer` the connection (nullptr: none). The previous one is closed quietly: only
    // the current peer raises events.
    void set_peer(std::unique_ptr<WebSocketPeer> peer);
    bool has_peer() const { return _peer != nullptr; }
    Status get_status() const { return _status; }
    // This client's id as the server assigned it; 0 until then.
    int get_unique_id() const { return _unique_id; }
    // The caller of the inbound call being run; 0 outside one.
    int get_remote_sender_id() const { return _sender_id; }

    // Once a frame, on the main thread: network work, inbound calls, then at most one event.
    void poll();
    // Inbound calls one poll runs at most; the rest wait for the next frames (the peer stops
    // reading while its queue is full, so nothing is lost).
    static constexpr size_t CALLS_PER_POLL = 512;

    // How long a new peer may take to be named by the server (opening included) before the
    // attempt counts as failed; a server that opens the socket and says nothing must not leave
    // the client connecting for ever.
    static constexpr std::chrono::milliseconds DEFAULT_ID_TIMEOUT{10000};
    void set_id_timeout(std::chrono::milliseconds timeout) { _id_timeout = timeout; }

    // Milliseconds from any fixed start; the client hands in its tree's clock, so deadlines
    // follow the frames and tests step them. Defaults to the steady clock.
    using Clock = std::function<uint64_t()>;
    void set_clock(Clock clock);

    // Calls `method` on `peer_id` (only the server, 1, is reachable) on the method's channel.
    // While not connected the call is dropped without a word; false when nothing was sent.
    bool rpc(int peer_id, const String& method, const Array& args);

    // Events of the current peer.
    std::function<void()> on_connected;
    std::function<void()> on_connection_failed;
    std::function<void()> on_server_disconnected;

private:
    struct Method {
        String name;
        RpcMode mode = RpcMode::AUTHORITY;
        RpcChannel channel = RpcChannel::RELIABLE;
        std::vector<Variant::Type> arg_types;
        Handler handler;
    };
    struct Retired {
        std::unique_ptr<WebSocketPeer> peer;
        uint64_t give_up_msec = 0;
    };

    const Method* find(const String& name) const;
    void handle_packet(const PackedByteArray& packet);
    void take_peer_id(const Array& args);
    void retire(std::unique_ptr<WebSocketPeer> peer);
    void poll_retired();

    std::vector<Method> _methods;  // declaration order
    std::unique_ptr<WebSocketPeer> _peer;
    std::vector<Retired> _retired;
    Status _status = Status::DISCONNECTED;
    int _unique_id = 0;
    int _sender_id = 0;
    uint64_t _generation = 0;  // bumps whenever the peer changes, so a handler's swap is noticed
    bool _polling = false;
    std::chrono::milliseconds _id_timeout = DEFAULT_ID_TIMEOUT;
    uint64_t _id_deadline_msec = 0;
    Clock _clock;
};
