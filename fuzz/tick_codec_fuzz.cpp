// Tick decoding on arbitrary integer arrays, and pack/decode agreement on arbitrary fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "shared/tick_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (set_log_sink([](const LogRecord&) {}), true);
    (void)quiet;
    PackedInt32Array ints(size / 4);
    if (!ints.empty()) std::memcpy(ints.data(), data, ints.size() * 4);
    const auto players = TickCodec::players(Variant(ints));
    const auto enemies = TickCodec::enemies(Variant(ints));
    for (const auto& p : players)
        if (p.hp < 0 || p.hp > 65535 || p.activity < 0 || p.activity > 31 || p.facing < 0 || p.facing > 7 ||
            p.tile.x < 0 || p.tile.x > 65535 || p.tile.y < 0 || p.tile.y > 65535)
            std::abort();
    if (!enemies.empty() && enemies.size() != players.size()) std::abort();

    // Re-pack what was decoded: the codec must give back the same records.
    PackedInt32Array again;
    for (const auto& p : players)
        TickCodec::put_player(again, p.peer_id, p.tile, p.hp, p.moving, p.skulled, p.activity, p.facing);
    const auto back = TickCodec::players(again);
    if (back != players) std::abort();
    return 0;
}
