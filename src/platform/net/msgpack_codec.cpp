// Variant <-> MessagePack through msgpack-cxx's packer and its event parser (no object zone).
#include "platform/net/msgpack_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <msgpack.hpp>
#include <new>
#include <vector>

namespace {

// The packer's sink: appends straight into the caller's byte array.
struct ByteSink {
    PackedByteArray& out;
    // The packer passes its bytes on without a buffer of its own, so the bytes that pack_float64
    // adds to the same array land in the right order between the packer's writes.
    void write(const char* data, size_t size) {
        const auto* p = reinterpret_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
};

// Always float64, even for whole numbers: the packer would narrow 7.0 to an int, and the
// other side must see a real where we held one.
void pack_float64(PackedByteArray& out, double d) {
    // Shifting the bit pattern puts the highest byte first whatever the machine's byte order,
    // after the float64 marker 0xcb: 7.0 becomes cb 40 1c and six zero bytes.
    const auto u = std::bit_cast<uint64_t>(d);
    out.push_back(0xcb);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((u >> shift) & 0xff));
}

// Walks the value depth first. `pk` must write into the same array as `out`, because floats bypass
// the packer. A container writes its count and then its items, so the count must match what the
// loop emits. Recursion goes as deep as the value is nested; no depth limit applies on this side.
void pack_value(msgpack::packer<ByteSink>& pk, PackedByteArray& out, const Variant& v) {
    switch (v.type()) {
        case Variant::Type::NIL:
            pk.pack_nil();
            break;
        case Variant::Type::BOOL:
            if (v.as_bool()) {
                pk.pack_true();
            } else {
                pk.pack_false();
            }
            break;
        case Variant::Type::INT:
            // The packer picks the shortest form that holds the number: 5 takes one byte, 300
            // takes three.
            pk.pack_int64(v.as_int());
            break;
        case Variant::Type::FLOAT:
            pack_float64(out, v.as_float());
            break;
        case Variant::Type::STRING: {
            const String& s = v.as_string();
            pk.pack_str(static_cast<uint32_t>(s.size()));
            pk.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
            break;
        }
        case Variant::Type::ARRAY: {
            const Array& a = v.as_array();
            pk.pack_array(static_cast<uint32_t>(a.size()));
            for (const Variant& item : a) pack_value(pk, out, item);
            break;
        }
        case Variant::Type::DICTIONARY: {
            const Dictionary& d = v.as_dict();
            pk.pack_map(static_cast<uint32_t>(d.size()));
            for (const auto& [key, value] : d) {
                pack_value(pk, out, key);
                pack_value(pk, out, value);
            }
            break;
        }
        case Variant::Type::PACKED_INT32_ARRAY: {
            const PackedInt32Array& a = v.as_int32_array();
            const auto bytes = static_cast<uint32_t>(a.size() * 4);
            pk.pack_ext(bytes, MsgpackCodec::EXT_INT32_ARRAY);
            if constexpr (std::endian::native == std::endian::little) {
                pk.pack_ext_body(reinterpret_cast<const char*>(a.data()), bytes);
            } else {
                std::vector<char> le(bytes);
                for (size_t i = 0; i < a.size(); ++i) {
                    // Unsigned, so the shifts below work on the plain bit pattern of a negative
                    // number. The lowest byte goes first: 258 becomes 02 01 00 00.
                    const auto u = static_cast<uint32_t>(a[i]);
                    for (int b = 0; b < 4; ++b) le[i * 4 + b] = static_cast<char>((u >> (8 * b)) & 0xff);
                }
                pk.pack_ext_body(le.data(), bytes);
            }
            break;
        }
        case Variant::Type::PACKED_BYTE_ARRAY: {
            const PackedByteArray& b = v.as_bytes();
            pk.pack_bin(static_cast<uint32_t>(b.size()));
            pk.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
            break;
        }
    }
}

// Builds the Variant tree from the parser's events; any `false` stops the parse.
class VariantBuilder {
public:
    explicit VariantBuilder(uint32_t max_depth) : _max_depth(max_depth) { _stack.reserve(16); }

    bool visit_nil() { return put(Variant()); }
    bool visit_boolean(bool v) { return put(Variant(v)); }
    bool visit_positive_integer(uint64_t v) {
        // The wire's unsigned integers reach 2^64 - 1 but the Variant is given an int64, so 2^63
        // and above are refused instead of turning negative.
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return fail("integer out of range");
        return put(Variant(static_cast<int64_t>(v)));
    }
    bool visit_negative_integer(int64_t v) { return put(Variant(v)); }
    // Widening to double is exact, so a float32 keeps its value, though it would be written back
    // as float64.
    bool visit_float32(float v) { return put(Variant(static_cast<double>(v))); }
    bool visit_float64(double v) { return put(Variant(v)); }
    bool visit_str(const char* v, uint32_t size) { return put(Variant(String(v, size))); }
    bool visit_bin(const char* v, uint32_t size) {
        const auto* p = reinterpret_cast<const uint8_t*>(v);
        return put(Variant(PackedByteArray(p, p + size)));
    }
    // The first byte is the ext type, the rest its data.
    bool visit_ext(const char* v, uint32_t size) {
        if (size < 1 || static_cast<int8_t>(v[0]) != MsgpackCodec::EXT_INT32_ARRAY) {
            return fail("unknown ext type");
        }
        // Three ints arrive as size 13: one type byte and 12 bytes of data. The division below
        // would silently drop a remainder, so an uneven length is refused first.
        const uint32_t bytes = size - 1;
        if (bytes % 4 != 0) return fail("int32 array length not a multiple of 4");
        PackedInt32Array a(bytes / 4);
        const char* src = v + 1;
        if constexpr (std::endian::native == std::endian::little) {
            // The source sits one byte into the ext body and may be unaligned for int32, hence a
            // copy and not a cast. An empty array may have no storage to point at, so it skips the
            // call.
            if (bytes) std::memcpy(a.data(), src, bytes);
        } else {
            for (size_t i = 0; i < a.size(); ++i) {
                uint32_t u = 0;
                for (int b = 0; b < 4; ++b)
                    u |= static_cast<uint32_t>(static_cast<uint8_t>(src[i * 4 + b])) << (8 * b);
                a[i] = static_cast<int32_t>(u);
            }
        }
        return put(Variant(std::move(a)));
    }

    // The announced count is ignored. The frame grows as items really arrive, so a header that
    // claims millions of items reserves nothing here.
    bool start_array(uint32_t) {
        // The stack holds the containers already open: with a limit of 32 the 32nd level still
        // opens and the 33rd fails. Arrays and maps share the one count.
        if (_stack.size() >= _max_depth) return fail("nested too deep");
        _stack.emplace_back();
        return true;
    }
    bool start_array_item() { return true; }
    bool end_array_item() { return true; }
    bool end_array() { return close(); }

    bool start_map(uint32_t) {
        if (_stack.size() >= _max_depth) return fail("nested too deep");
        _stack.emplace_back();
        _stack.back().is_map = true;
        return true;
    }
    bool start_map_key() {
        // Marks the map's own frame, which waits under any container opened inside the key. When
        // that container closes, the flag still sends it to the key slot.
        _stack.back().in_key = true;
        return true;
    }
    bool end_map_key() {
        _stack.back().in_key = false;
        return true;
    }
    bool start_map_value() { return true; }
    bool end_map_value() { return true; }
    bool end_map() { return close(); }

    void parse_error(size_t, size_t) {
        // A reason set by fail() is more exact than this one, so it is kept.
        if (_error.empty()) _error = "malformed data";
    }
    void insufficient_bytes(size_t, size_t) {
        if (_error.empty()) _error = "truncated data";
    }
    bool referenced() const { return false; }
    void set_referenced(bool) {}

    Variant& root() { return _root; }
    const String& error() const { return _error; }

private:
    struct Frame {
        bool is_map = false;
        bool in_key = false;
        Array array;
        Dictionary dict;
        Variant key;
    };

    // Places a finished value where the innermost open container expects it: appended to an array,
    // held as a map's key, or stored under the key held before. With nothing open the value is the
    // root.
    bool put(Variant v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return true;
        }
        Frame& f = _stack.back();
        if (!f.is_map) {
            f.array.push_back(std::move(v));
        } else if (f.in_key) {
            f.key = std::move(v);
        } else {
            f.dict.set(std::move(f.key), std::move(v));
            // The key was moved from, so it is reset before the next pair.
            f.key = Variant();
        }
        return true;
    }

    // The frame must leave the stack before put() runs, so that the finished container lands in
    // its parent and not in itself. For [1, [2]] the inner close appends [2] to the outer array,
    // and the outer close finds an empty stack and sets the root.
    bool close() {
        Frame f = std::move(_stack.back());
        _stack.pop_back();
        return f.is_map ? put(Variant(std::move(f.dict))) : put(Variant(std::move(f.array)));
    }

    bool fail(const char* why) {
        _error = why;
        return false;
    }

    uint32_t _max_depth;
    std::vector<Frame> _stack;
    Variant _root;
    String _error;
};

}  // namespace

void MsgpackCodec::encode_into(const Variant& value, PackedByteArray& out) {
    ByteSink sink{out};
    msgpack::packer<ByteSink> pk(sink);
    pack_value(pk, out, value);
}

PackedByteArray MsgpackCodec::encode(const Variant& value) {
    PackedByteArray out;
    encode_into(value, out);
    return out;
}

std::optional<Variant> MsgpackCodec::decode(const uint8_t* data, size_t size, String* error,
                                            const DecodeLimits& limits) {
    auto failed = [&](const String& why) -> std::optional<Variant> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (size == 0) return failed("empty data");
    if (size > limits.max_bytes) return failed("data too large");
    VariantBuilder builder(limits.max_depth);
    size_t offset = 0;
    bool ok = false;
    try {
        ok = msgpack::parse(reinterpret_cast<const char*>(data), size, offset, builder);
    } catch (const std::bad_alloc&) {
        return failed("out of memory");
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    if (!ok) return failed(builder.error().empty() ? String("malformed data") : builder.error());
    // The parser reports success after one complete value even when bytes follow it, and `offset`
    // shows where it stopped. The two bytes 01 02 parse as 1 with offset 1, and are refused here.
    if (offset != size) return failed("trailing bytes");
    // A caller may reuse its error string, so success wipes an earlier reason.
    if (error) error->clear();
    return std::move(builder.root());
}
