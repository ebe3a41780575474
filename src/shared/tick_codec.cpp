// Tick record packing and the decoding the client runs on every tick.
#include "shared/tick_codec.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {

// Writes each player or enemy as three consecutive 32-bit integers at the end of an array, and
// rebuilds record lists from such arrays. Every decoding overload ends in one of the two that take
// an integer array and an output vector: the Variant forms first pick out the array, and the
// returning forms fill a fresh list. Writer and reader must agree on the order of the integers and
// on the bit positions.
constexpr const char* TAG = "TickCodec";

// An absent key is silent; a present one of the wrong type is a server fault worth seeing.
const PackedInt32Array* int32_array_or_warn(const Variant& value, const char* what) {
    // Stands in for an absent or mistyped value, so callers can dereference without a null check.
    // Its zero length counts as whole records and decodes to an empty list.
    static const PackedInt32Array EMPTY;
    if (value.is_int32_array()) return &value.as_int32_array();
    if (!value.is_nil())
        log_warning(TAG, str_format("%s records are not a 32-bit integer array (%s)", what,
                                    Variant::type_name(value.type())));
    return &EMPTY;
}

// A fresh list from the form that fills a kept one.
template <typename Record, typename Input>
std::vector<Record> decoded(const Input& input, void (*fill)(const Input&, std::vector<Record>&)) {
    std::vector<Record> out;
    fill(input, out);
    return out;
}

}  // namespace

void TickCodec::put_player(PackedInt32Array& out, int32_t peer_id, Vector2i tile, int64_t hp, bool moving,
                           bool skulled, int activity, int facing) {
    // Clamping comes before the mask because the mask alone would turn -1 into 31; clamped, it
    // becomes 0.
    const uint32_t code = static_cast<uint32_t>(std::clamp(activity, 0, Activity::MAX)) & 31u;
    // Bit 0 is moving, bit 1 skulled, bits 2 to 6 the activity and bits 7 to 9 the facing. Moving
    // with code 3 and facing 5 gives 1 + 12 + 640 = 653.
    const uint32_t flags = (moving ? FLAG_MOVING : 0u) | (skulled ? FLAG_SKULLED : 0u) |
                           (code << ACTIVITY_SHIFT) | ((static_cast<uint32_t>(facing) & 7u) << FACING_SHIFT);
    // The upper half of this integer holds the flags, so a larger value must not spill over: 70000
    // is sent as 65535.
    const uint32_t hp16 = static_cast<uint32_t>(std::clamp<int64_t>(hp, 0, 65535));
    out.push_back(peer_id);
    out.push_back(pack_xy(tile));
    out.push_back(static_cast<int32_t>(flags << 16 | hp16));
}

void TickCodec::put_enemy(PackedInt32Array& out, int32_t enemy_id, Vector2i tile, int64_t hp) {
    out.push_back(enemy_id);
    out.push_back(pack_xy(tile));
    // Enemies carry no flags, so hit points have the whole integer and 70000 passes unchanged.
    out.push_back(static_cast<int32_t>(std::clamp<int64_t>(hp, 0, INT32_MAX)));
}

std::vector<PlayerTickRecord> TickCodec::players(const Variant& value) {
    // Naming the record type and passing the Variant settles the type of the function pointer,
    // which selects the filling overload among those sharing this name.
    return decoded<PlayerTickRecord>(value, &TickCodec::players);
}

std::vector<EnemyTickRecord> TickCodec::enemies(const Variant& value) {
    return decoded<EnemyTickRecord>(value, &TickCodec::enemies);
}

std::vector<PlayerTickRecord> TickCodec::players(const PackedInt32Array& ints) {
    return decoded<PlayerTickRecord>(ints, &TickCodec::players);
}

std::vector<EnemyTickRecord> TickCodec::enemies(const PackedInt32Array& ints) {
    return decoded<EnemyTickRecord>(ints, &TickCodec::enemies);
}

void TickCodec::players(const Variant& value, std::vector<PlayerTickRecord>& out) {
    players(*int32_array_or_warn(value, "Player"), out);
}

void TickCodec::enemies(const Variant& value, std::vector<EnemyTickRecord>& out) {
    enemies(*int32_array_or_warn(value, "Enemy"), out);
}

void TickCodec::players(const PackedInt32Array& ints, std::vector<PlayerTickRecord>& out) {
    // Cleared before the length check, so a rejected array leaves an empty list and not last
    // tick's records.
    out.clear();
    if (ints.size() % INTS_PER_PLAYER != 0) {
        // One damaged record discards the whole list: a partial one would misplace everyone.
        log_error(TAG, str_format("Player records cut short (%d ints)", static_cast<int>(ints.size())));
        return;
    }
    out.resize(ints.size() / INTS_PER_PLAYER);
    const int32_t* p = ints.data();
    for (auto& r : out) {
        // Unsigned, so the shift brings in zeros. Flags of 653 split back into moving, activity
        // (653 >> 2) & 31 = 3 and facing 653 >> 7 = 5.
        const uint32_t third = static_cast<uint32_t>(p[2]);
        const uint32_t flags = (third >> 16) & 0xFFFFu;
        r.peer_id = p[0];
        r.tile = unpack_xy(p[1]);
        r.hp = static_cast<int>(third & 0xFFFFu);
        r.moving = (flags & FLAG_MOVING) != 0;
        r.skulled = (flags & FLAG_SKULLED) != 0;
        r.activity = static_cast<int>((flags >> ACTIVITY_SHIFT) & 31u);
        r.facing = static_cast<int>((flags >> FACING_SHIFT) & 7u);
        p += INTS_PER_PLAYER;
    }
}

void TickCodec::enemies(const PackedInt32Array& ints, std::vector<EnemyTickRecord>& out) {
    out.clear();
    if (ints.size() % INTS_PER_ENEMY != 0) {
        log_error(TAG, str_format("Enemy records cut short (%d ints)", static_cast<int>(ints.size())));
        return;
    }
    out.resize(ints.size() / INTS_PER_ENEMY);
    const int32_t* p = ints.data();
    for (auto& r : out) {
        r.enemy_id = p[0];
        r.tile = unpack_xy(p[1]);
        r.hp = p[2];
        p += INTS_PER_ENEMY;
    }
}
