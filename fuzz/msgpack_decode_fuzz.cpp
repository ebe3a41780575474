// Fuzzes the frame decoder: any input is refused or decoded, and what decodes re-encodes stably.
#include <cstdint>
#include <cstdlib>

#include "platform/net/msgpack_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    String error;
    const auto value = MsgpackCodec::decode(data, size, &error);
    if (!value) return 0;
    const PackedByteArray once = MsgpackCodec::encode(*value);
    const auto again = MsgpackCodec::decode(once, &error, DecodeLimits{once.size() + 1, 32});
    if (!again) std::abort();
    if (MsgpackCodec::encode(*again) != once) std::abort();
    return 0;
}
