// A scriptable game-server stand-in on 127.0.0.1 (ephemeral port) for tests and hand trials: it
// speaks the client's wire format over ws:// or wss:// on its own thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/variant.h"

// One frame a client sent, as decoded.
struct StubCall {
    String method;
    int64_t channel = 0;
    Array args;
    int64_t msg_type() const { return args.get_int(0, -1); }
    const Dictionary& payload() const { return args.get_dict(1); }
};

// What the stub sends back when a message type arrives.
struct StubReply {
    int msg_type = 0;
    Dictionary payload;
    bool reliable = true;
};

class StubServer {
public:
    enum class Mode {
        ACCEPT,     // complete the WebSocket opening
        REFUSE,     // answer the opening request with 403 and hang up
        HALF_OPEN,  // take the TCP connection and never answer
    };
    struct Options {
        bool tls = false;
        String cert_pem;
        String key_pem;
        int port = 0;  // 0: an ephemeral port
    };

    StubServer();
    explicit StubServer(const Options& options);
    ~StubServer();
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    int port() const;
    // "ws://127.0.0.1:<port>" (or wss:// with `host` in place of the address when given).
    String url(const String& host = "127.0.0.1") const;

    // Script; each setting applies to what happens after it.
    void set_mode(Mode mode);
    // The id sent in the first frame of each new connection; nullopt sends none.
    void set_assign_id(std::optional<int> id);
    // Wait before the id frame and before each reply.
    void set_delay(std::chrono::milliseconds delay);
    // Replies to every receive_reliable / receive_unreliable of `msg_type`, in order.
    void answer(int msg_type, std::vector<StubReply> replies);

    // Actions on every open connection.
    void send(int msg_type, const Dictionary& payload, bool reliable = true);
    void send_frame(const Variant& frame);
    void send_raw(const PackedByteArray& bytes, bool binary = true);
    // A WebSocket close (`clean`) or a plain TCP hang-up.
    void drop(bool clean = true);
    // Bytes written straight to the TCP stream under the WebSocket framing (ws:// only), so a
    // test can send broken frame headers or half a frame.
    void send_wire(const PackedByteArray& bytes);
    // Stops the whole server, as a hung one: nothing is read, answered (pings included) or
    // accepted until `thaw` or the server's end.
    void freeze();
    void thaw();

    // Observations.
    std::vector<StubCall> calls() const;
    // Messages sent to clients (by `send` and as answers), in order.
    std::vector<StubReply> sent() const;
    size_t open_connections() const;
    size_t accepted_connections() const;
    // Close codes the server received from clients, in order.
    std::vector<int> close_codes() const;
    // WebSocket pings the server received (and answered).
    size_t pings_received() const;
    // Frames from clients that broke the wire rules (logged, not in `calls`).
    size_t refused_frames() const;

    // How long a test waits for something that should happen: a bound on a failure only, so
    // generous enough for a loaded machine or a sanitizer build.
    static constexpr std::chrono::milliseconds WAIT{30000};

    // Calls `pump` until `done` holds or the time runs out; true when it held.
    static bool pump_until(const std::function<bool()>& done, const std::function<void()>& pump,
                           std::chrono::milliseconds timeout = WAIT);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};
