// One WebSocket client connection (ws:// or wss://) carrying binary packets, pumped by poll() on
// the main thread: no thread of its own, so nothing here runs outside a poll() call.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/variant.h"

struct PeerLimits {
    size_t inbound_bytes = 1024 * 1024;  // largest packet taken in
    size_t outbound_bytes = 512 * 1024;  // bytes that may wait to be sent
    size_t max_queued_packets = 4096;    // packets that may wait, either way
    // Inbound bytes that may wait; at either inbound limit reading pauses until the game has
    // taken packets, so TCP holds the rest instead of anything being dropped.
    size_t inbound_queued_bytes = 16 * 1024 * 1024;
    double handshake_timeout_s = 10.0;  // TCP + TLS + WebSocket opening, and the closing handshake
    // An open link quiet this long gets a ping (every server answers one with a pong) ...
    double ping_after_s = 10.0;
    // ... and one from which nothing at all came this long, half a frame included, is dropped.
    double dead_after_s = 30.0;
};

// Certificates a wss:// peer accepts: the system's trust store, plus any PEM authorities given.
struct PeerTrust {
    bool system_store = true;
    std::vector<String> extra_authorities_pem;
};

class WebSocketPeer {
public:
    enum class State { CONNECTING, OPEN, CLOSING, CLOSED };

    // Starts connecting. nullptr when the attempt cannot even begin (bad URL, TLS set-up); then
    // `error` holds the errno-style reason.
    static std::unique_ptr<WebSocketPeer> connect_to_url(const String& url, const PeerLimits& limits = {},
                                                         int* error = nullptr, const PeerTrust& trust = {});
    ~WebSocketPeer();
    WebSocketPeer(const WebSocketPeer&) = delete;
    WebSocketPeer& operator=(const WebSocketPeer&) = delete;

    // Runs whatever network work is ready, without blocking, then keeps watch on the link.
    void poll();
    // The time (seconds, any origin) the link's watch goes by; the steady clock until set.
    void set_clock(std::function<double()> now_seconds);
    State get_ready_state() const;
    // True once the opening handshake completed, so a later CLOSED is a disconnect, not a failure.
    bool was_opened() const;
    const String& get_url() const;

    size_t get_available_packet_count() const;
    // Oldest inbound packet; empty when there is none.
    PackedByteArray get_packet();
    // Queues a binary packet. False (and logged) when not open or over the outbound limits.
    bool send(const PackedByteArray& packet);
    // Starts the closing handshake; the peer reaches CLOSED through later polls.
    void close(int code = 1000, const String& reason = "");
    // Blocks running the network work until the peer is finished or `until` has passed: for
    // the end of the program, when no frame will poll again.
    void wait_closed(std::chrono::steady_clock::time_point until);
    // The close code the other side sent, 1006 for a lost connection, -1 while none.
    int get_close_code() const;
    // CLOSED and no network work left in flight (a cancelled name lookup may still be running
    // for a moment), so destroying the peer cannot block.
    bool is_finished() const;

    struct Impl;

private:
    explicit WebSocketPeer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
