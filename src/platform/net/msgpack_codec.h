// MessagePack form of the values that cross the wire; decoding is bounded and never trusts its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/core/variant.h"

struct DecodeLimits {
    size_t max_bytes = 1024 * 1024;  // a whole frame
    uint32_t max_depth = 32;         // nested arrays and maps
};

class MsgpackCodec {
public:
    // Ext type that carries a PackedInt32Array as little-endian int32s.
    static constexpr int8_t EXT_INT32_ARRAY = 1;

    static PackedByteArray encode(const Variant& value);
    // Appends to `out`, so a caller can reuse one buffer.
    static void encode_into(const Variant& value, PackedByteArray& out);

    // Exactly one value must fill the input. Any fault (truncation, trailing bytes, unknown ext
    // type, integer beyond int64, limits) gives nullopt and a short reason in `error`.
    static std::optional<Variant> decode(const uint8_t* data, size_t size, String* error = nullptr,
                                         const DecodeLimits& limits = {});
    static std::optional<Variant> decode(const PackedByteArray& bytes, String* error = nullptr,
                                         const DecodeLimits& limits = {}) {
        return decode(bytes.data(), bytes.size(), error, limits);
    }
};
