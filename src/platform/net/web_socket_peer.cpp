// The Beast side of WebSocketPeer, kept in this one file because Beast is slow to compile.
// All completion handlers run inside poll(), on the caller's thread.
#include "platform/net/web_socket_peer.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>

#include "platform/core/log.h"
#include "platform/net/web_socket_url.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr const char* TAG = "WebSocketPeer";
constexpr size_t READ_CHUNK = 64 * 1024;
// The code WebSocket sets aside for a connection lost without a close frame; it is reported
// locally and is not sent on the wire.
constexpr int CLOSE_ABNORMAL = 1006;

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

// What the connection shares with its owner, whichever stream type carries it.
struct Shared {
    String url;
    WebSocketUrl parts;
    PeerLimits limits;
    WebSocketPeer::State state = WebSocketPeer::State::CONNECTING;
    // Stays true after the connection ends, so a lost connection can be told from an attempt that
    // didn't get through.
    bool opened = false;
    // Stays -1 when an attempt ends before it opened.
    int close_code = -1;
    std::deque<PackedByteArray> inbound;
    size_t inbound_bytes = 0;

    bool inbound_full() const {
        // Tested after a packet has been queued, so the byte total can pass its limit by part of
        // one packet. With a limit of 100 and 90 queued, a 50-byte packet still goes in, and
        // reading stops at 140.
        return inbound.size() >= limits.max_queued_packets || inbound_bytes >= limits.inbound_queued_bytes;
    }
};

// Sits between Beast and the socket (or the TLS stream) and watches the server's bytes on their
// way in. It counts them: any byte, half a frame or a pong included, shows the link is alive.
// And it refuses a 64-bit frame length with its top bit set, which Beast would otherwise wait
// out for ever: it zeroes those length bytes as they pass, and Beast fails the connection with
// 1002 on the non-minimal length that is left. Everything else passes untouched.
template <typename Next>
class FrameGuard {
public:
    using next_layer_type = Next;
    using executor_type = typename Next::executor_type;

    template <typename... Args>
    explicit FrameGuard(Args&&... args) : _next(std::forward<Args>(args)...) {}

    Next& next_layer() { return _next; }
    const Next& next_layer() const { return _next; }
    executor_type get_executor() { return _next.get_executor(); }

    uint64_t bytes_in() const { return _bytes_in; }
    bool refused_length() const { return _refused_length; }
    // Frames whose last byte has come, and whether one has begun and not yet ended: bytes that
    // arrive inside a frame (a pong the server sends after half a frame included) finish nothing.
    uint64_t frames_in() const { return _frames_in; }
    // UPGRADE comes before the first frame and HEAD0 waits for the next one to begin; in the other
    // phases part of a frame is still to come.
    bool mid_frame() const { return _phase != Phase::UPGRADE && _phase != Phase::HEAD0; }

    template <typename Buffers, typename Handler>
    auto async_read_some(const Buffers& buffers, Handler&& handler) {
        // The composed operation enters this lambda twice: first to start the read on the layer
        // below, then with its result. The lambda holds `this`, so the guard must stay in place
        // while a read is pending.
        return asio::async_compose<Handler, void(beast::error_code, size_t)>(
            [this, buffers, started = false](auto& self, beast::error_code ec = {}, size_t n = 0) mutable {
                if (!started) {
                    started = true;
                    _next.async_read_some(buffers, std::move(self));
                    return;
                }
                // Must run before complete(): Beast parses the bytes as soon as its handler runs,
                // and a refused length has to be zeroed in the buffer by then.
                inspect(buffers, n);
                self.complete(ec, n);
            },
            handler, _next);
    }

    template <typename Buffers, typename Handler>
    auto async_write_some(const Buffers& buffers, Handler&& handler) {
        return _next.async_write_some(buffers, std::forward<Handler>(handler));
    }

private:
    enum class Phase { UPGRADE, HEAD0, HEAD1, LENGTH, MASK, PAYLOAD };

    template <typename Buffers>
    void inspect(const Buffers& buffers, size_t n) {
        _bytes_in += n;
        for (auto it = asio::buffer_sequence_begin(buffers);
             n > 0 && it != asio::buffer_sequence_end(buffers); ++it) {
            asio::mutable_buffer b = *it;
            auto* p = static_cast<uint8_t*>(b.data());
            // The buffers describe the room offered, not what came, so the last one used is cut to
            // the bytes still unaccounted for.
            const size_t len = std::min(b.size(), n);
            n -= len;
            for (size_t i = 0; i < len;) {
                if (_phase == Phase::PAYLOAD) {
                    // Payload bytes are jumped over in one go. With 10 bytes left of a payload and
                    // 4 in the buffer, 4 are skipped and 6 wait for the next read.
                    const size_t skip = static_cast<size_t>(std::min<uint64_t>(_payload_left, len - i));
                    i += skip;
                    _payload_left -= skip;
                    if (_payload_left == 0) frame_done();
                    continue;
                }
                step(p[i++]);
            }
        }
    }

    void step(uint8_t& b) {
        switch (_phase) {
            case Phase::UPGRADE:
                // Frames begin after the blank line that ends the upgrade response.
                _upgrade_tail = (_upgrade_tail << 8) | b;
                // The 32-bit tail holds the last four bytes, so the blank line is found even when
                // it is split between two reads. Bytes after it in the same read are already taken
                // as frame header.
                if (_upgrade_tail == 0x0d0a0d0a) _phase = Phase::HEAD0;
                break;
            case Phase::HEAD0:
                // The opcode isn't looked at: control frames and data frames are counted alike.
                _phase = Phase::HEAD1;
                break;
            case Phase::HEAD1: {
                _mask_left = (b & 0x80) ? 4 : 0;
                const int len7 = b & 0x7f;
                _length = 0;
                // Values up to 125 are the length itself, 126 announces two more length bytes and
                // 127 eight. A second byte of 0x7e followed by 01 00 means 256 bytes of payload.
                _length_left = len7 == 126 ? 2 : len7 == 127 ? 8 : 0;
                _long_length = len7 == 127;
                if (_length_left == 0) {
                    _length = static_cast<uint64_t>(len7);
                    length_done();
                } else {
                    _phase = Phase::LENGTH;
                }
                break;
            }
            case Phase::LENGTH:
                // The test is for the first of the eight bytes, which carries the top bit of the
                // whole length.
                if (_long_length && _length_left == 8 && (b & 0x80) != 0) {
                    _refused_length = true;
                    _zeroing = true;
                }
                // `b` refers into the read buffer, so this changes what Beast will see. Zeroing
                // before the byte joins _length gives the guard the same length of 0 that Beast is
                // left with.
                if (_zeroing) b = 0;
                _length = (_length << 8) | b;
                if (--_length_left == 0) {
                    _zeroing = false;
                    length_done();
                }
                break;
            case Phase::MASK:
                if (--_mask_left == 0) payload_starts();
                break;
            case Phase::PAYLOAD:
                break;
        }
    }

    void length_done() {
        if (_mask_left > 0) {
            _phase = Phase::MASK;
        } else {
            payload_starts();
        }
    }
    void payload_starts() {
        _payload_left = _length;
        // An empty frame ends with its header. In the PAYLOAD phase it would count as unfinished
        // until another byte came, and an empty pong could look like a stuck frame.
        if (_length > 0) {
            _phase = Phase::PAYLOAD;
        } else {
            frame_done();
        }
    }
    void frame_done() {
        _phase = Phase::HEAD0;
        ++_frames_in;
    }

    Next _next;
    uint64_t _bytes_in = 0;
    uint64_t _frames_in = 0;
    bool _refused_length = false;
    Phase _phase = Phase::UPGRADE;
    uint32_t _upgrade_tail = 0;
    int _mask_left = 0;
    int _length_left = 0;
    bool _long_length = false;
    bool _zeroing = false;
    uint64_t _length = 0;
    uint64_t _payload_left = 0;
};

// Beast closes the socket under the guard the way it would without it.
template <typename Next, typename Handler>
void async_teardown(beast::role_type role, FrameGuard<Next>& guard, Handler&& handler) {
    using websocket::async_teardown;
    // The using declaration brings in Beast's own overloads beside those found through the
    // argument's type, so the call fits both a plain and a TLS layer under the guard.
    async_teardown(role, guard.next_layer(), std::forward<Handler>(handler));
}

template <typename Next>
void teardown(beast::role_type role, FrameGuard<Next>& guard, beast::error_code& ec) {
    using websocket::teardown;
    teardown(role, guard.next_layer(), ec);
}

// Hides the stream type, so the owner drives a plain and a TLS connection through the same calls.
// Results come back through Shared, not through return values, apart from send().
class Link {
public:
    virtual ~Link() = default;
    virtual void start() = 0;
    virtual bool send(const PackedByteArray& packet) = 0;
    virtual void close(int code, const String& reason) = 0;
    // Drops the socket at once; pending handlers then run with an error and do nothing.
    virtual void abort() = 0;
    // The game took packets: reading paused by a full queue may go on.
    virtual void resume_reading() = 0;
    // Keeps watch on an open link at `now` (seconds): pings when it has been quiet, fails it
    // when nothing at all has come for too long.
    virtual void keep_watch(double now) = 0;
};

// Carries one connection from CONNECTING through OPEN and perhaps CLOSING to CLOSED. Opening is a
// chain of handlers: resolve, connect, TLS where used, then the WebSocket handshake. Once open,
// one read and one write at most are under way, each starting the next from its handler. The
// handlers hold `this`, so the link must outlive those that still get to run, and they check the
// state because it may have changed while they waited.
template <typename Ws>
class LinkOf final : public Link {
public:
    // True for a stream type other than the plain one; it picks the extra handshake step at
    // compile time.
    static constexpr bool TLS = !std::is_same_v<Ws, websocket::stream<FrameGuard<beast::tcp_stream>>>;

    template <typename... StreamArgs>
    LinkOf(asio::io_context& io, Shared& shared, StreamArgs&&... stream_args)
        : _shared(shared), _resolver(io), _deadline(io), _ws(std::forward<StreamArgs>(stream_args)...) {}

    void start() override {
        // One deadline for the whole opening, name lookup included.
        _deadline.expires_after(seconds(_shared.limits.handshake_timeout_s));
        _deadline.async_wait([this](beast::error_code ec) {
            // Cancelling the timer brings the handler here with an error. The state test covers a
            // timer that had already expired, with its handler queued, when the connection opened
            // or closed.
            if (ec || _shared.state != WebSocketPeer::State::CONNECTING) return;
            log_warning(TAG, str_format("Connection to %s: opening timed out.", _shared.url.c_str()));
            fail_quietly();
        });
        _resolver.async_resolve(_shared.parts.host, std::to_string(_shared.parts.port),
                                [this](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return fail("resolve", ec);
                                    if (!connecting()) return;
                                    on_resolved(results);
                                });
    }

    bool send(const PackedByteArray& packet) override {
        if (_shared.state != WebSocketPeer::State::OPEN) {
            log_error(TAG,
                      str_format("Send on a connection that is not open (%s) dropped.", _shared.url.c_str()));
            return false;
        }
        const PeerLimits& lim = _shared.limits;
        // A packet too big by itself is tested first, which also keeps the sum after it from
        // wrapping round. With a limit of 100 bytes and 80 queued, 20 more are taken and 21 are
        // not.
        if (packet.size() > lim.outbound_bytes || _queued_bytes + packet.size() > lim.outbound_bytes ||
            _outbound.size() >= lim.max_queued_packets) {
            log_error(TAG,
                      str_format("Outbound packet of %zu bytes dropped: %zu bytes in %zu packets already "
                                 "queued, limits %zu bytes and %zu packets.",
                                 packet.size(), _queued_bytes, _outbound.size(), lim.outbound_bytes,
                                 lim.max_queued_packets));
            return false;
        }
        // Beast reads from the queued copy while it writes. Adding to the end of a deque leaves
        // references to its elements valid, so new packets may join while the front one is being
        // sent.
        _outbound.push_back(packet);
        _queued_bytes += packet.size();
        if (!_writing) write_next();
        return true;
    }

    void close(int code, const String& reason) override {
        using State = WebSocketPeer::State;
        if (_shared.state == State::CLOSED || _shared.state == State::CLOSING) return;
        if (_shared.state == State::CONNECTING) {
            // Nothing to say goodbye to yet: abandon the attempt.
            _shared.state = State::CLOSED;
            abort_socket();
            return;
        }
        // Set before the handshake starts: from here on send() refuses packets and a second
        // close() does nothing.
        _shared.state = State::CLOSING;
        websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
        // The read loop may see the server's close frame before this handler runs. Whichever
        // reaches finish() first sets the close code, and the later one finds CLOSED and returns.
        _ws.async_close(why, [this, code](beast::error_code) { finish(code); });
    }

    void abort() override {
        _shared.state = WebSocketPeer::State::CLOSED;
        abort_socket();
    }

    // Runs after the network work of the same poll, so bytes that have just come in count before
    // the silence is judged. It keeps two clocks: one for silence, one for a frame that doesn't
    // end.
    void keep_watch(double now) override {
        if (_shared.state != WebSocketPeer::State::OPEN) return;
        const PeerLimits& lim = _shared.limits;
        const auto& guard = _ws.next_layer();
        const uint64_t heard = guard.bytes_in();
        // A frame begun and left unfinished ends the link like silence does, whatever trickles
        // in meanwhile: a server answering pings inside it would otherwise hold it for ever.
        if (!guard.mid_frame() || guard.frames_in() != _frames_at_start || _paused) {
            // The frame clock moves on while no frame is open, when a frame has ended since the
            // last look, and while reading is paused. It stands still as long as the same frame
            // stays open.
            _frames_at_start = guard.frames_in();
            _frame_started = now;
        }
        const bool frame_stuck = now - _frame_started >= lim.dead_after_s;
        // While the game has not drained the queue the socket is not read: that silence is ours.
        if (!_watching || heard != _heard_bytes || _paused) {
            _watching = true;
            _heard_bytes = heard;
            _last_heard = now;
            // New bytes put off the ping as well, so a busy link isn't pinged. If ping_after_s
            // were 10 and dead_after_s 30, a silent link would be pinged at 10 and 20 seconds and
            // dropped at 30.
            _last_ping = now;
        } else if (now - _last_heard >= lim.dead_after_s) {
            log_warning(TAG, str_format("Connection to %s: nothing heard for %.0f s; connection dropped.",
                                        _shared.url.c_str(), now - _last_heard));
            fail_quietly();
            return;
        }
        if (frame_stuck) {
            log_warning(
                TAG, str_format("Connection to %s: a frame left unfinished for %.0f s; connection dropped.",
                                _shared.url.c_str(), now - _frame_started));
            fail_quietly();
            return;
        }
        // Beast allows one ping at a time, so a ping still being written holds back the next. The
        // pong needs no handling here: its bytes pass the guard and count as heard.
        if (now - _last_ping >= lim.ping_after_s && !_pinging) {
            _last_ping = now;
            _pinging = true;
            _ws.async_ping({}, [this](beast::error_code ec) {
                _pinging = false;
                // A ping cut short by a close already under way is no failure of its own.
                if (ec && _shared.state == WebSocketPeer::State::OPEN) fail("ping", ec);
            });
        }
    }

    void resume_reading() override {
        // Only a paused link may start a read here; otherwise a second read would run beside the
        // pending one, which Beast forbids. With the queue still full the link stays paused until
        // a later packet is taken.
        if (!_paused || _shared.inbound_full() || _shared.state != WebSocketPeer::State::OPEN) return;
        _paused = false;
        read_next();
    }

private:
    // A step that completes after the attempt was abandoned goes no further.
    bool connecting() const { return _shared.state == WebSocketPeer::State::CONNECTING; }

    void on_resolved(const tcp::resolver::results_type& results) {
        // Tries the resolved addresses in turn until one accepts; an error means that none did.
        beast::get_lowest_layer(_ws).async_connect(results,
                                                   [this](beast::error_code ec, const tcp::endpoint&) {
                                                       if (ec) return fail("connect", ec);
                                                       if (!connecting()) return;
                                                       if constexpr (TLS) {
                                                           start_tls();
                                                       } else {
                                                           start_ws();
                                                       }
                                                   });
    }

    void start_tls() {
        if constexpr (TLS) {
            SSL* ssl = _ws.next_layer().next_layer().native_handle();
            const WebSocketUrl& u = _shared.parts;
            bool ok = true;
            if (u.host_is_ip()) {
                // An address is checked against the IP entries of the certificate. It isn't sent
                // as a server name, since that TLS extension carries DNS names only.
                ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), u.host.c_str()) == 1;
            } else {
                // Two separate jobs: the first call tells the server which certificate to present,
                // the second makes verification compare the name in it. Without the second, a
                // valid certificate for another host would pass.
                ok = SSL_set_tlsext_host_name(ssl, u.host.c_str()) == 1 &&
                     SSL_set1_host(ssl, u.host.c_str()) == 1;
            }
            if (!ok) {
                log_warning(TAG, str_format("Can't set up the certificate check for %s.", u.host.c_str()));
                return fail_quietly();
            }
            _ws.next_layer().next_layer().async_handshake(asio::ssl::stream_base::client,
                                                          [this](beast::error_code ec) {
                                                              if (ec) return fail("TLS handshake", ec);
                                                              if (!connecting()) return;
                                                              start_ws();
                                                          });
        }
    }

    void start_ws() {
        // The TCP stream's own timer is switched off before the WebSocket layer starts its timers,
        // as Beast asks for; the two would get in each other's way.
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout opt{};
        // Beast applies this limit to the closing handshake too, so a server that doesn't answer
        // our close frame can't hold the link in CLOSING for ever.
        opt.handshake_timeout = seconds(_shared.limits.handshake_timeout_s);
        // Idle checks and pings are left to keep_watch(), which follows the owner's clock and
        // makes allowance for paused reading.
        opt.idle_timeout = websocket::stream_base::none();
        opt.keep_alive_pings = false;
        _ws.set_option(opt);
        _ws.binary(true);
        // The inbound limit is ours (see on_read): over it a message is skipped, not fatal.
        _ws.read_message_max(0);
        _ws.async_handshake(_shared.parts.host_header(), _shared.parts.target, [this](beast::error_code ec) {
            if (ec) return fail("handshake", ec);
            if (!connecting()) return;
            _shared.state = WebSocketPeer::State::OPEN;
            _shared.opened = true;
            // The deadline covers the opening alone; an open link is watched by keep_watch().
            _deadline.cancel();
            read_next();
        });
    }

    void read_next() {
        // Reads a piece and not a whole message, so that on_read() can act on the size while a
        // message is still arriving.
        _ws.async_read_some(_rx, READ_CHUNK, [this](beast::error_code ec, size_t n) { on_read(ec, n); });
    }

    void on_read(beast::error_code ec, size_t n) {
        if (ec) {
            if (ec == websocket::error::closed) {
                // The server's close frame ends the read loop here. Its code is 0 when the frame
                // carried none, which finish() turns into 1005.
                finish(_ws.reason().code);
            } else if (_shared.state == WebSocketPeer::State::CLOSED) {
                // Closed on our side already.
            } else if (_ws.next_layer().refused_length()) {
                log_warning(TAG, str_format("Connection to %s: frame length with its reserved top bit set; "
                                            "connection failed with 1002.",
                                            _shared.url.c_str()));
                fail_quietly();
            } else if (ec == websocket::condition::protocol_violation) {
                log_warning(TAG,
                            str_format("Connection to %s: protocol error (%s); connection failed with 1002.",
                                       _shared.url.c_str(), ec.message().c_str()));
                fail_quietly();
            } else {
                fail("read", ec);
            }
            return;
        }
        // Goes on counting while a message is skipped, so the log line can give its full size.
        _message_bytes += n;
        const PeerLimits& lim = _shared.limits;
        if (_message_bytes > lim.inbound_bytes) {
            _skipping = true;
            // Throws away each further piece as it comes, so an oversized message costs about the
            // limit plus one chunk of memory. With a limit of 100000 bytes, two full chunks make
            // 131072 and skipping starts at the second.
            _rx.clear();
        }
        if (_ws.is_message_done()) {
            if (_skipping) {
                log_warning(TAG, str_format("Inbound packet of %zu bytes over the %zu-byte limit dropped.",
                                            _message_bytes, lim.inbound_bytes));
            } else if (!_ws.got_binary()) {
                log_warning(TAG,
                            str_format("Text packet of %zu bytes dropped: only binary packets are taken.",
                                       _message_bytes));
            } else {
                // A flat_buffer keeps its bytes in one contiguous block, so a single pointer
                // covers a message that came in several pieces.
                const auto* p = static_cast<const uint8_t*>(_rx.data().data());
                _shared.inbound.emplace_back(p, p + _rx.size());
                _shared.inbound_bytes += _rx.size();
            }
            _rx.clear();
            _message_bytes = 0;
            _skipping = false;
            // Back-pressure: the server's further messages wait in TCP until the game drains.
            if (_shared.inbound_full()) {
                // Returning without read_next() ends the read loop; resume_reading() is what
                // starts it again. The pause falls between messages, after the per-message state
                // has been reset.
                _paused = true;
                return;
            }
        }
        read_next();
    }

    // Needs a non-empty queue and no write under way, as Beast permits one write at a time. The
    // packet stays at the front until its handler runs, because the buffer points into it, and
    // until then it counts towards the outbound limits.
    void write_next() {
        _writing = true;
        _ws.async_write(asio::buffer(_outbound.front()), [this](beast::error_code ec, size_t) {
            _writing = false;
            // The size must be read before the pop destroys the packet.
            _queued_bytes -= _outbound.front().size();
            _outbound.pop_front();
            if (ec) {
                if (_shared.state == WebSocketPeer::State::OPEN) fail("write", ec);
                return;
            }
            // Once the link is closing, packets still waiting in the queue are not sent.
            if (!_outbound.empty() && _shared.state == WebSocketPeer::State::OPEN) write_next();
        });
    }

    void fail(const char* step, const beast::error_code& ec) {
        // Abandoning an attempt makes its pending handlers fail too; they end here without a log
        // line or a change of close code.
        if (_shared.state == WebSocketPeer::State::CLOSED) return;
        // An aborted operation was cancelled from this side, so it isn't logged as a network
        // fault.
        if (ec != asio::error::operation_aborted) {
            log_warning(TAG, str_format("Connection to %s: %s failed: %s", _shared.url.c_str(), step,
                                        ec.message().c_str()));
        }
        fail_quietly();
    }

    void fail_quietly() {
        if (_shared.opened) _shared.close_code = CLOSE_ABNORMAL;
        _shared.state = WebSocketPeer::State::CLOSED;
        abort_socket();
    }

    void finish(int code) {
        // Keeps the first result when both the read loop and our own close report the end.
        if (_shared.state == WebSocketPeer::State::CLOSED) return;
        _shared.close_code = code > 0 ? code : 1005;  // 1005: closed without a status code
        _shared.state = WebSocketPeer::State::CLOSED;
        abort_socket();
    }

    // Closing the socket makes its pending operations finish with an error, so their handlers
    // still have to run in a later poll. Errors are dropped because the socket may not be
    // connected, or may be closed already.
    void abort_socket() {
        _deadline.cancel();
        _resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    // Owned by Impl, which declares it before the link and so destroys it after.
    Shared& _shared;
    tcp::resolver _resolver;
    asio::steady_timer _deadline;
    Ws _ws;
    beast::flat_buffer _rx;
    size_t _message_bytes = 0;
    bool _skipping = false;
    bool _paused = false;
    bool _watching = false;
    uint64_t _heard_bytes = 0;
    double _last_heard = 0.0;
    double _last_ping = 0.0;
    uint64_t _frames_at_start = 0;
    double _frame_started = 0.0;
    bool _pinging = false;
    std::deque<PackedByteArray> _outbound;
    size_t _queued_bytes = 0;
    bool _writing = false;
};

using PlainWs = websocket::stream<FrameGuard<beast::tcp_stream>>;
using TlsWs = websocket::stream<FrameGuard<beast::ssl_stream<beast::tcp_stream>>>;

}  // namespace

// Declaration order is destruction order reversed: the link goes before the context it runs on.
struct WebSocketPeer::Impl {
    // The hint of 1 tells Asio that a single thread runs this context.
    asio::io_context io{1};
    std::unique_ptr<asio::ssl::context> tls;
    Shared shared;
    std::unique_ptr<Link> link;
    std::function<double()> clock;
};

// Returns before any network work is done: start() queues the first steps and poll() carries them
// out. `error` therefore reports a bad URL (EINVAL) or a failed TLS setup (EPROTO), while a failed
// connection shows later as CLOSED.
std::unique_ptr<WebSocketPeer> WebSocketPeer::connect_to_url(const String& url, const PeerLimits& limits,
                                                             int* error, const PeerTrust& trust) {
    auto refuse = [&](int code) -> std::unique_ptr<WebSocketPeer> {
        if (error) *error = code;
        return nullptr;
    };
    const auto parts = WebSocketUrl::parse(url);
    if (!parts) return refuse(EINVAL);

    auto impl = std::make_unique<Impl>();
    impl->shared.url = url;
    impl->shared.parts = *parts;
    impl->shared.limits = limits;
    if (parts->secure) {
        impl->tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        auto& ctx = *impl->tls;
        beast::error_code ec;
        ctx.set_verify_mode(asio::ssl::verify_peer, ec);
        // With the system store off and no extra authorities there is nothing to verify against,
        // and the handshake fails.
        if (!ec && trust.system_store) ctx.set_default_verify_paths(ec);
        for (const String& pem : trust.extra_authorities_pem) {
            // Stops at the first failure, because the next call would overwrite `ec` and hide it.
            if (ec) break;
            ctx.add_certificate_authority(asio::buffer(pem), ec);
        }
        if (ec) {
            log_warning(TAG, str_format("Can't set up TLS for %s: %s", url.c_str(), ec.message().c_str()));
            return refuse(EPROTO);
        }
        // The first io runs the resolver and the deadline; the second goes down through the guard
        // to the TCP stream. The link keeps a reference to `shared`, which stays valid when `impl`
        // is moved because the object itself stays on the heap.
        impl->link = std::make_unique<LinkOf<TlsWs>>(impl->io, impl->shared, impl->io, ctx);
    } else {
        impl->link = std::make_unique<LinkOf<PlainWs>>(impl->io, impl->shared, impl->io);
    }
    impl->link->start();
    if (error) *error = 0;
    return std::unique_ptr<WebSocketPeer>(new WebSocketPeer(std::move(impl)));
}

WebSocketPeer::WebSocketPeer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

WebSocketPeer::~WebSocketPeer() {
    // Cancel whatever is in flight and let its handlers run (and see CLOSED) while the link they
    // point at still exists; handlers that arrive later die with the context, never invoked.
    _impl->link->abort();
    // A context that has run out of work stays stopped, and poll() would then return without
    // running the cancelled handlers.
    _impl->io.restart();
    for (int round = 0; round < 64 && _impl->io.poll() > 0; ++round) {
    }
    _impl->link.reset();
}

void WebSocketPeer::poll() {
    // The context stops whenever it runs out of work, as when reading is paused and nothing is
    // being sent; work added since then needs a restart to run.
    if (_impl->io.stopped()) _impl->io.restart();
    _impl->io.poll();
    _impl->link->keep_watch(_impl->clock ? _impl->clock() : steady_seconds());
}

// Sets the time for keep_watch() alone. The opening deadline and Beast's own timeouts stay on the
// steady clock.
void WebSocketPeer::set_clock(std::function<double()> now_seconds) {
    _impl->clock = std::move(now_seconds);
}

WebSocketPeer::State WebSocketPeer::get_ready_state() const {
    return _impl->shared.state;
}
bool WebSocketPeer::was_opened() const {
    return _impl->shared.opened;
}
const String& WebSocketPeer::get_url() const {
    return _impl->shared.url;
}
size_t WebSocketPeer::get_available_packet_count() const {
    return _impl->shared.inbound.size();
}

PackedByteArray WebSocketPeer::get_packet() {
    auto& q = _impl->shared.inbound;
    // An empty result can also be a real empty message, so callers ask
    // get_available_packet_count() first.
    if (q.empty()) return {};
    PackedByteArray p = std::move(q.front());
    q.pop_front();
    // The total must drop before resume_reading(), which tests it to decide whether there is room
    // again.
    _impl->shared.inbound_bytes -= p.size();
    _impl->link->resume_reading();
    return p;
}

bool WebSocketPeer::send(const PackedByteArray& packet) {
    return _impl->link->send(packet);
}

void WebSocketPeer::close(int code, const String& reason) {
    _impl->link->close(code, reason);
}

// Blocks in the network work itself, up to `until`, so a close frame can go out and be answered
// without further poll() calls. keep_watch() doesn't run here.
void WebSocketPeer::wait_closed(std::chrono::steady_clock::time_point until) {
    while (!is_finished() && std::chrono::steady_clock::now() < until) {
        if (_impl->io.stopped()) _impl->io.restart();
        if (_impl->io.run_one_until(until) == 0 && _impl->shared.state == State::CLOSED) break;
    }
}

bool WebSocketPeer::is_finished() const {
    // CLOSED alone isn't enough: cancelled handlers may still be queued and point at the link. The
    // context counts as stopped once a poll finds no work left, so at least one poll must follow
    // the close.
    return _impl->shared.state == State::CLOSED && _impl->io.stopped();
}

int WebSocketPeer::get_close_code() const {
    return _impl->shared.close_code;
}
