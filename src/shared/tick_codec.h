// Packs players and enemies into three 32-bit integers each for the tick message, and back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/activity.h"
#include "shared/enemy_tick_record.h"
#include "shared/player_tick_record.h"

class TickCodec {
public:
    static constexpr int INTS_PER_PLAYER = 3;
    static constexpr int INTS_PER_ENEMY = 3;
    static constexpr int FLAG_MOVING = 1;
    static constexpr int FLAG_SKULLED = 2;
    static constexpr int ACTIVITY_SHIFT = 2;
    static constexpr int FACING_SHIFT = 7;

    // x in the high 16 bits, y in the low; negative whenever x >= 32768.
    static constexpr int32_t pack_xy(Vector2i tile) {
        return static_cast<int32_t>((static_cast<uint32_t>(tile.x) & 0xFFFFu) << 16 |
                                    (static_cast<uint32_t>(tile.y) & 0xFFFFu));
    }
    static constexpr Vector2i unpack_xy(int32_t v) {
        return {static_cast<int>((v >> 16) & 0xFFFF), static_cast<int>(v & 0xFFFF)};
    }

    // Server side: appends one record. Hit points and activity are clamped, facing masked.
    static void put_player(PackedInt32Array& out, int32_t peer_id, Vector2i tile, int64_t hp, bool moving,
                           bool skulled, int activity = Activity::NONE, int facing = 0);
    static void put_enemy(PackedInt32Array& out, int32_t enemy_id, Vector2i tile, int64_t hp);

    // Client side: the value of the tick's "p" / "e" key. An absent key (nil) is nobody
    // here; any other type, or a length that is not whole records, logs and gives nobody.
    static std::vector<PlayerTickRecord> players(const Variant& value);
    static std::vector<EnemyTickRecord> enemies(const Variant& value);
    static std::vector<PlayerTickRecord> players(const PackedInt32Array& ints);
    static std::vector<EnemyTickRecord> enemies(const PackedInt32Array& ints);
    // The same into `out` (cleared first), for a caller that keeps one buffer from tick to tick.
    static void players(const Variant& value, std::vector<PlayerTickRecord>& out);
    static void enemies(const Variant& value, std::vector<EnemyTickRecord>& out);
    static void players(const PackedInt32Array& ints, std::vector<PlayerTickRecord>& out);
    static void enemies(const PackedInt32Array& ints, std::vector<EnemyTickRecord>& out);
};
