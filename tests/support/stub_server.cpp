// The stub server's Beast side. Every socket operation runs on the server's own thread; the
// test thread only posts work to it and reads results under the mutex.
#include "support/stub_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/msgpack_codec.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Accepts WebSocket clients and plays a scripted game server to them. Test-thread calls either
// change settings and read records under the mutex, or post a lambda to the io_context, which one
// thread runs. An accepted socket becomes a session that goes through the TLS handshake if
// configured, the HTTP upgrade and then a read loop. Each binary message goes to on_frame, which
// records the call and looks up its scripted replies. Replies pass through the delay step into the
// session's queue, which writes one message at a time.
constexpr const char* TAG = "StubServer";

struct Outgoing {
    PackedByteArray bytes;
    bool binary = true;
};

// Encodes the three-element frame both sides use: frame_bytes("_peer", 0, Array{2}) gives the
// MessagePack form of ["_peer", 0, [2]].
PackedByteArray frame_bytes(const char* method, int channel, const Array& args) {
    return MsgpackCodec::encode(Array{method, channel, args});
}

}  // namespace

// Hides whether a connection is plain or TLS, so the server can keep both kinds in one list. Its
// methods touch sockets and unguarded state, so they are called on the server thread.
class StubSession {
public:
    virtual ~StubSession() = default;
    virtual void start() = 0;
    virtual void enqueue(Outgoing out) = 0;
    virtual void close(bool clean) = 0;
    virtual bool is_open() const = 0;
    virtual void write_wire(const PackedByteArray& bytes) = 0;
};

// The mutex guards the fields from mode to frozen. The TLS context, acceptor and port are set up
// before the thread starts and need no lock for that. io is declared first so that it is destroyed
// last, after the acceptor, sessions and held sockets bound to it.
struct StubServer::Impl {
    asio::io_context io{1};
    std::unique_ptr<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    std::thread thread;
    // Stays 0 when listening failed, which is how a caller can tell.
    int port = 0;

    mutable std::mutex mutex;
    Mode mode = Mode::ACCEPT;
    std::optional<int> assign_id = 2;
    std::chrono::milliseconds delay{0};
    std::map<int, std::vector<StubReply>> answers;
    std::vector<StubCall> calls;
    std::vector<StubReply> sent;
    std::vector<int> close_codes;
    size_t accepted = 0;
    size_t pings = 0;
    size_t refused = 0;
    bool frozen = false;
    std::condition_variable thawed;

    // Server thread only.
    std::vector<std::shared_ptr<StubSession>> sessions;
    std::vector<std::shared_ptr<tcp::socket>> held;  // half-open connections

    void accept_next();
    void on_open(const std::shared_ptr<StubSession>& s);
    void on_frame(const std::shared_ptr<StubSession>& s, const PackedByteArray& bytes);
    // A negative code means that the connection ended without a WebSocket close, so there is no
    // code to record.
    void on_closed(int code) {
        std::lock_guard lock(mutex);
        if (code >= 0) close_codes.push_back(code);
    }
    // Sends after the scripted delay, which is read once here: changing it later does not move a
    // reply already waiting. A session that closes during the wait drops the message in enqueue.
    // This takes the mutex, so callers must not hold it.
    void later(const std::shared_ptr<StubSession>& s, Outgoing out) {
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(mutex);
            wait = delay;
        }
        if (wait.count() <= 0) return s->enqueue(std::move(out));
        auto timer = std::make_shared<asio::steady_timer>(io, wait);
        // The handler owns the timer as well as the session; without that copy the timer would be
        // destroyed on return and the wait cancelled.
        timer->async_wait([timer, s, out = std::move(out)](beast::error_code ec) mutable {
            if (!ec) s->enqueue(std::move(out));
        });
    }
    // Sessions stay in the list after they close, so the is_open test is what limits an action to
    // live connections.
    void each_open(const std::function<void(StubSession&)>& fn) {
        for (auto& s : sessions) {
            if (s->is_open()) fn(*s);
        }
    }
};

namespace {

// One connection over either stream type. Every asynchronous handler holds a shared pointer to the
// session, so it lives while an operation is pending and has to be created through make_shared. At
// most one read and one message write are outstanding, as Beast requires.
template <typename Ws>
class SessionOf final : public StubSession, public std::enable_shared_from_this<SessionOf<Ws>> {
public:
    static constexpr bool TLS = !std::is_same_v<Ws, websocket::stream<beast::tcp_stream>>;

    // The arguments go on to the stream's constructor: a socket for a plain stream, a socket and
    // the TLS context for an encrypted one.
    template <typename... Args>
    SessionOf(StubServer::Impl& server, Args&&... args) : _server(server), _ws(std::forward<Args>(args)...) {}

    // The TLS handshake has to finish before any HTTP is read. If it fails the chain ends here and
    // _open stays false, so later actions pass this session by.
    void start() override {
        if constexpr (TLS) {
            _ws.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [self = this->shared_from_this()](beast::error_code ec) {
                                                 if (!ec) self->read_request();
                                             });
        } else {
            read_request();
        }
    }

    // Messages for a session that is not open yet, or is already closing, are dropped silently.
    // Only the first message of a burst starts a write; the others wait in the queue for the write
    // handler to pick them up.
    void enqueue(Outgoing out) override {
        if (!_open) return;
        _out.push_back(std::move(out));
        if (!_writing) write_next();
    }

    void close(bool clean) override {
        if (!_open) return;
        // Cleared first, so a second close does nothing and no new message can join the queue
        // behind the goodbye.
        _open = false;
        if (clean) {
            // A clean close says goodbye after everything already sent, as a real server does.
            _close_after_writes = true;
            if (!_writing) close_cleanly();
        } else {
            // No close frame is sent: the TCP socket goes away and the pending operations end with
            // errors.
            beast::error_code ignored;
            beast::get_lowest_layer(_ws).socket().close(ignored);
        }
    }

    bool is_open() const override { return _open; }

    void write_wire(const PackedByteArray& bytes) override {
        if constexpr (TLS) {
            log_error(TAG, "Raw wire bytes are for ws:// connections only.");
        } else {
            // Blocking, so whatever is posted after it (a freeze) finds the bytes sent.
            beast::error_code ec;
            asio::write(beast::get_lowest_layer(_ws).socket(), asio::buffer(bytes), ec);
        }
    }

private:
    // The upgrade request is read by hand rather than by the WebSocket accept, so that on_request
    // can look at the mode and answer with a refusal instead.
    void read_request() {
        http::async_read(_ws.next_layer(), _buffer, _request,
                         [self = this->shared_from_this()](beast::error_code ec, size_t) {
                             if (!ec) self->on_request();
                         });
    }

    void on_request() {
        StubServer::Mode mode;
        {
            std::lock_guard lock(_server.mutex);
            // The mode is read again here, not remembered from the accept, so a change to REFUSE
            // still affects a connection whose request has not arrived.
            mode = _server.mode;
        }
        if (mode == StubServer::Mode::REFUSE || !websocket::is_upgrade(_request)) {
            // The 11 is HTTP/1.1. The response is shared because async_write only refers to it;
            // the handler's copy keeps it alive until the write ends.
            auto res = std::make_shared<http::response<http::string_body>>(http::status::forbidden, 11);
            res->set(http::field::connection, "close");
            res->body() = "refused";
            res->prepare_payload();
            http::async_write(_ws.next_layer(), *res,
                              [self = this->shared_from_this(), res](beast::error_code, size_t) {
                                  beast::error_code ignored;
                                  beast::get_lowest_layer(self->_ws).socket().close(ignored);
                              });
            return;
        }
        // A message above 8 MiB makes the read fail, which ends the session. on_frame gives the
        // decoder the same figure.
        _ws.read_message_max(8 * 1024 * 1024);
        _ws.binary(true);
        // Beast answers pings by itself while reading, so this only counts them.
        _ws.control_callback([&server = _server](websocket::frame_type kind, beast::string_view) {
            // Not the session itself: the stream keeps this callback, and must not keep its owner.
            if (kind != websocket::frame_type::ping) return;
            std::lock_guard lock(server.mutex);
            ++server.pings;
        });
        _ws.async_accept(_request, [self = this->shared_from_this()](beast::error_code ec) {
            if (ec) return;
            // Must come before on_open: the id frame goes through enqueue, which drops everything
            // while _open is false. Reading starts last, so with no delay the id frame is queued
            // ahead of any reply.
            self->_open = true;
            self->_server.on_open(self);
            self->read_next();
        });
    }

    // Reads one message, handles it fully and only then asks for the next, so frames are processed
    // in arrival order and _rx is never cleared while in use.
    void read_next() {
        _rx.clear();
        _ws.async_read(_rx, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->_open = false;
                // Only a completed WebSocket close has a reason to report; any other failure
                // passes -1, which on_closed ignores.
                self->_server.on_closed(ec == websocket::error::closed ? self->_ws.reason().code : -1);
                return;
            }
            // A flat_buffer keeps its data contiguous, so this pointer and the size cover the
            // whole message.
            const auto* p = static_cast<const uint8_t*>(self->_rx.data().data());
            if (self->_ws.got_text()) {
                // The wire carries MessagePack in binary messages only.
                log_warning(TAG,
                            str_format("Text message of %zu bytes from a client dropped.", self->_rx.size()));
                std::lock_guard lock(self->_server.mutex);
                ++self->_server.refused;
            } else {
                self->_server.on_frame(self, PackedByteArray(p, p + self->_rx.size()));
            }
            self->read_next();
        });
    }

    // Needs a non-empty queue and no write in flight. The front message stays in the deque until
    // the handler runs, because asio::buffer only points at its bytes; adding to the back of a
    // deque does not move it.
    void write_next() {
        _writing = true;
        // Set for each message, since the queue may mix text and binary ones.
        _ws.binary(_out.front().binary);
        _ws.async_write(asio::buffer(_out.front().bytes),
                        [self = this->shared_from_this()](beast::error_code ec, size_t) {
                            self->_writing = false;
                            self->_out.pop_front();
                            if (!ec && !self->_out.empty()) {
                                self->write_next();
                            } else if (self->_close_after_writes) {
                                self->close_cleanly();
                            }
                        });
    }

    // Both callers come here with no write in flight, so clearing the queue cannot free bytes
    // still being sent. Anything left in it was stranded by a failed write.
    void close_cleanly() {
        _close_after_writes = false;
        _out.clear();
        _ws.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](beast::error_code) {});
    }

    StubServer::Impl& _server;
    Ws _ws;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    beast::flat_buffer _rx;
    std::deque<Outgoing> _out;
    bool _writing = false;
    bool _open = false;
    bool _close_after_writes = false;
};

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

void StubServer::Impl::accept_next() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // An error, such as the acceptor being closed at shutdown, ends the accept chain.
        if (ec) return;
        Mode m;
        {
            std::lock_guard lock(mutex);
            ++accepted;
            m = mode;
        }
        if (m == Mode::HALF_OPEN) {
            // Keeping the socket is what keeps the connection up without an answer; letting it go
            // out of scope would close it.
            held.push_back(std::make_shared<tcp::socket>(std::move(socket)));
        } else {
            std::shared_ptr<StubSession> s;
            if (tls) {
                s = std::make_shared<SessionOf<TlsWs>>(*this, std::move(socket), *tls);
            } else {
                s = std::make_shared<SessionOf<PlainWs>>(*this, std::move(socket));
            }
            sessions.push_back(s);
            s->start();
        }
        // Arms the next accept only now, so one accept is pending at a time.
        accept_next();
    });
}

void StubServer::Impl::on_open(const std::shared_ptr<StubSession>& s) {
    std::optional<int> id;
    {
        std::lock_guard lock(mutex);
        id = assign_id;
    }
    // Runs outside the locked block because later takes the same non-recursive mutex and would
    // deadlock.
    if (id) later(s, {frame_bytes("_peer", 0, Array{*id}), true});
}

// The server's side of the client's wire rules: a frame is [method, channel, args]; only the
// two declared entry points run, each on its own channel, with [int msg_type, map payload].
// Anything else is logged and dropped, as the client drops what breaks its rules.
void StubServer::Impl::on_frame(const std::shared_ptr<StubSession>& s, const PackedByteArray& bytes) {
    String error;
    const auto value = MsgpackCodec::decode(bytes, &error, DecodeLimits{8 * 1024 * 1024, 32});
    // Takes the mutex itself, so it must be called with the mutex free.
    auto refuse = [this](const String& why) {
        log_warning(TAG, str_format("Frame from a client dropped: %s.", why.c_str()));
        std::lock_guard lock(mutex);
        ++refused;
    };
    if (!value) return refuse(error);
    const Array& frame = value->as_array();
    if (!value->is_array() || frame.size() != 3 || !frame[0].is_string() || !frame[1].is_int() ||
        !frame[2].is_array()) {
        return refuse("not [method, channel, args]");
    }
    StubCall call{frame[0].as_string(), frame[1].as_int(), frame[2].as_array()};
    const bool reliable = call.method == "receive_reliable";
    if (!reliable && call.method != "receive_unreliable")
        return refuse("unknown method " + log_clip(call.method));
    // Reliable calls belong on channel 0 and unreliable ones on 1: ["receive_reliable", 1, [5,
    // {}]] is refused here.
    if (call.channel != (reliable ? 0 : 1)) return refuse(call.method + " on the other channel");
    if (call.args.size() != 2 || !call.args[0].is_int() || !call.args[1].is_dict()) {
        return refuse(call.method + " takes [int, map]");
    }
    std::vector<StubReply> replies;
    {
        std::lock_guard lock(mutex);
        // The call and its replies are recorded under one lock, so a test that sees the call finds
        // its replies in the sent list too. They are listed when scheduled, even if the client
        // leaves before they are written.
        calls.push_back(call);
        auto it = answers.find(static_cast<int>(call.msg_type()));
        // Copied out so the sending below needs no lock and a new answer() cannot change the list
        // midway.
        if (it != answers.end()) replies = it->second;
        sent.insert(sent.end(), replies.begin(), replies.end());
    }
    // With answer(5, ...) holding one reliable reply of type 6, a call of type 5 produces
    // ["_recv_reliable", 0, [6, payload]].
    for (const StubReply& r : replies) {
        const char* method = r.reliable ? "_recv_reliable" : "_recv_unreliable";
        later(s, {frame_bytes(method, r.reliable ? 0 : 1, Array{r.msg_type, r.payload}), true});
    }
}

size_t StubServer::refused_frames() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->refused;
}

StubServer::StubServer() : StubServer(Options{}) {}

// All of the setup runs on the caller's thread before the server thread exists, so it takes no
// lock.
StubServer::StubServer(const Options& options) : _impl(std::make_unique<Impl>()) {
    Impl& s = *_impl;
    if (options.tls) {
        s.tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        beast::error_code ec;
        s.tls->use_certificate_chain(asio::buffer(options.cert_pem), ec);
        if (!ec) s.tls->use_private_key(asio::buffer(options.key_pem), asio::ssl::context::pem, ec);
        if (ec) log_error(TAG, str_format("Bad test certificate: %s", ec.message().c_str()));
    }
    beast::error_code ec;
    const tcp::endpoint where(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(options.port));
    // Each step runs only if the one before succeeded, so ec keeps the first error.
    s.acceptor.open(where.protocol(), ec);
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(where, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        log_error(TAG, str_format("Can't listen: %s", ec.message().c_str()));
        // Leaves the port at 0 and starts no thread, which is why the destructor tests joinable.
        return;
    }
    // Asked of the socket, because with port 0 the system picks the number.
    s.port = s.acceptor.local_endpoint().port();
    // Has to come before run(), which would return at once if it found no work.
    s.accept_next();
    s.thread = std::thread([&s] { s.io.run(); });
}

StubServer::~StubServer() {
    // A frozen server thread is blocked inside a handler and would never reach the shutdown posted
    // below, so the join would hang.
    thaw();
    Impl& s = *_impl;
    asio::post(s.io, [&s] {
        beast::error_code ignored;
        s.acceptor.close(ignored);
        for (auto& h : s.held) h->close(ignored);
        s.each_open([](StubSession& session) { session.close(false); });
        // Makes run() return even though reads and timers may still be pending.
        s.io.stop();
    });
    if (s.thread.joinable()) s.thread.join();
}

int StubServer::port() const {
    return _impl->port;
}

String StubServer::url(const String& host) const {
    return str_format("%s://%s:%d", _impl->tls ? "wss" : "ws", host.c_str(), _impl->port);
}

void StubServer::set_mode(Mode mode) {
    std::lock_guard lock(_impl->mutex);
    _impl->mode = mode;
}

void StubServer::set_assign_id(std::optional<int> id) {
    std::lock_guard lock(_impl->mutex);
    _impl->assign_id = id;
}

void StubServer::set_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(_impl->mutex);
    _impl->delay = delay;
}

// Replaces the earlier list for this type rather than adding to it; an empty list silences the
// type.
void StubServer::answer(int msg_type, std::vector<StubReply> replies) {
    std::lock_guard lock(_impl->mutex);
    _impl->answers[msg_type] = std::move(replies);
}

// Recorded even if no client is connected. The frame goes straight to the sessions without the
// scripted delay, so it can overtake a reply that is still waiting.
void StubServer::send(int msg_type, const Dictionary& payload, bool reliable) {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->sent.push_back({msg_type, payload, reliable});
    }
    send_raw(frame_bytes(reliable ? "_recv_reliable" : "_recv_unreliable", reliable ? 0 : 1,
                         Array{msg_type, payload}));
}

// Takes any value, well formed or not, and leaves no entry in the sent list.
void StubServer::send_frame(const Variant& frame) {
    send_raw(MsgpackCodec::encode(frame));
}

void StubServer::send_raw(const PackedByteArray& bytes, bool binary) {
    Impl& s = *_impl;
    // The bytes are captured by copy because the caller may return before the server thread runs
    // this.
    asio::post(s.io, [&s, bytes, binary] {
        s.each_open([&](StubSession& x) { x.enqueue({bytes, binary}); });
    });
}

void StubServer::drop(bool clean) {
    Impl& s = *_impl;
    asio::post(s.io, [&s, clean] {
        s.each_open([clean](StubSession& x) { x.close(clean); });
        beast::error_code ignored;
        // Half-open connections have no WebSocket to say goodbye on, so they are hung up whatever
        // clean says.
        for (auto& h : s.held) h->close(ignored);
        s.held.clear();
    });
}

void StubServer::send_wire(const PackedByteArray& bytes) {
    Impl& s = *_impl;
    asio::post(s.io, [&s, bytes] { s.each_open([&](StubSession& x) { x.write_wire(bytes); }); });
}

void StubServer::freeze() {
    Impl& s = *_impl;
    {
        std::lock_guard lock(s.mutex);
        // Set before posting, so a thaw that arrives before the handler runs clears it and the
        // wait ends at once.
        s.frozen = true;
    }
    asio::post(s.io, [&s] {
        std::unique_lock lock(s.mutex);
        // Blocks the only thread that runs the io_context, which stops all socket work. Waiting
        // releases the mutex, so the test can still read the records meanwhile.
        s.thawed.wait(lock, [&s] { return !s.frozen; });
    });
}

void StubServer::thaw() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->frozen = false;
    }
    _impl->thawed.notify_all();
}

size_t StubServer::pings_received() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->pings;
}

// Returns a copy made under the lock, so the caller can walk it while the server thread adds more.
std::vector<StubReply> StubServer::sent() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->sent;
}

std::vector<StubCall> StubServer::calls() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->calls;
}

size_t StubServer::open_connections() const {
    // Read on the server thread, where the sessions live.
    std::promise<size_t> result;
    auto future = result.get_future();
    Impl& s = *_impl;
    asio::post(s.io, [&s, &result] {
        size_t n = 0;
        s.each_open([&n](StubSession&) { ++n; });
        result.set_value(n);
    });
    return future.wait_for(std::chrono::seconds(2)) == std::future_status::ready ? future.get() : 0;
}

size_t StubServer::accepted_connections() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->accepted;
}

std::vector<int> StubServer::close_codes() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->close_codes;
}

bool StubServer::pump_until(const std::function<bool()>& done, const std::function<void()>& pump,
                            std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (pump) pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last try after the deadline, so something that arrived during the final sleep still
    // counts and a zero timeout checks once.
    if (pump) pump();
    return done();
}
