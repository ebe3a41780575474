// Tick records: the worked example, clamping and masking, and damaged or wrong-typed input.
#include "shared/tick_codec.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

// A player takes three ints: the id, the tile and the packed state. The tile (300, 200) becomes
// 300 * 65536 + 200 = 19661000, and the low 16 bits of 50659370 are the 42 hit points. These
// literals pin the layout, which both ends of the exchange must share.
TEST(TickCodec, WorkedExamplePacksAndDecodes) {
    PackedInt32Array out;
    TickCodec::put_player(out, 5, {300, 200}, 42, true, false, Activity::CHOP, 6);
    EXPECT_EQ(out, (PackedInt32Array{5, 19661000, 50659370}));
    const auto players = TickCodec::players(Variant(out));
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], (PlayerTickRecord{5, {300, 200}, 42, true, false, Activity::CHOP, 6}));
}

// x fills the high 16 bits and y the low 16, each cut to 16 bits first so that a negative y cannot
// spill into x. For (40000, 5) the sum 2621440005 exceeds the signed range and reads as
// -1673527291, yet unpacks correctly.
TEST(TickCodec, TilePackingTable) {
    struct Case {
        Vector2i tile;
        int32_t packed;
        // Differs from tile when a coordinate lies outside 0 to 65535: -1 returns as 65535 and
        // 65536 returns as 0.
        Vector2i back;
    };
    const Case cases[] = {
        {{40000, 5}, -1673527291, {40000, 5}},
        {{-1, 0}, static_cast<int32_t>(0xFFFF0000u), {65535, 0}},
        {{0, -1}, 0xFFFF, {0, 65535}},
        {{65535, 65535}, -1, {65535, 65535}},
        {{65536, 3}, 3, {0, 3}},
        {{0, 0}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TickCodec::pack_xy(c.tile), c.packed) << c.tile.to_string();
        EXPECT_EQ(TickCodec::unpack_xy(c.packed), c.back) << c.tile.to_string();
    }
}

// Hit points are clamped to 0..65535 and activity to 0..31, while facing keeps its low three bits
// and so wraps around: 9 becomes 1, 8 becomes 0 and -1 becomes 7.
TEST(TickCodec, PlayerFieldsAreClampedOrMasked) {
    struct Case {
        // 64 bits wide so that INT64_MAX reaches put_player unchanged and the clamp has to happen
        // before any narrowing.
        int64_t hp;
        int activity;
        int facing;
        int hp_back, activity_back, facing_back;
    };
    const Case cases[] = {
        {70000, 40, 9, 65535, 31, 1}, {-5, -3, -1, 0, 0, 7},          {65535, 31, 8, 65535, 31, 0},
        {0, 15, 7, 0, 15, 7},         {INT64_MAX, 0, 2, 65535, 0, 2},
    };
    for (const auto& c : cases) {
        PackedInt32Array out;
        TickCodec::put_player(out, 77, {800, 0}, c.hp, false, true, c.activity, c.facing);
        // Even with the fields at their maximum, the packed state must leave the sign bit clear.
        EXPECT_GE(out[2], 0);
        const auto r = TickCodec::players(out);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].hp, c.hp_back) << c.hp;
        EXPECT_EQ(r[0].activity, c.activity_back) << c.activity;
        EXPECT_EQ(r[0].facing, c.facing_back) << c.facing;
        // The two flags are given opposite values, so swapped bits, or a neighbouring field that
        // overflows into them, would show here.
        EXPECT_TRUE(r[0].skulled);
        EXPECT_FALSE(r[0].moving);
        EXPECT_EQ(r[0].tile, Vector2i(800, 0));
    }
    PackedInt32Array defaults;
    // Leaves out activity and facing to pin their default arguments.
    TickCodec::put_player(defaults, 1, {1, 1}, 10, false, false);
    EXPECT_EQ(TickCodec::players(defaults)[0].facing, 0);  // east, not south
    EXPECT_EQ(TickCodec::players(defaults)[0].activity, Activity::NONE);
}

// An enemy's hit points have an int to themselves, so 70000 survives where a player's would stop
// at 65535. Negative values become 0, and 2^40 stops at 2147483647 instead of being cut to its low
// 32 bits, which would give 0. A negative id passes through unchanged.
TEST(TickCodec, EnemyHitPointsKeepTheWholeInteger) {
    PackedInt32Array out;
    TickCodec::put_enemy(out, 9001, {40000, 5}, 70000);
    TickCodec::put_enemy(out, -4, {1, 2}, -20);
    TickCodec::put_enemy(out, 3, {1, 2}, int64_t{1} << 40);
    const auto r = TickCodec::enemies(Variant(out));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (EnemyTickRecord{9001, {40000, 5}, 70000}));
    EXPECT_EQ(r[1], (EnemyTickRecord{-4, {1, 2}, 0}));
    EXPECT_EQ(r[2].hp, 2147483647);
}

// Each put_player call appends to the array, and decoding returns the records in that order. The
// fields vary with i at different rates, so a mixed-up record would be noticed.
TEST(TickCodec, RecordsKeepTheirOrder) {
    PackedInt32Array out;
    for (int i = 0; i < 50; ++i)
        TickCodec::put_player(out, i, {i, 2 * i}, i, i % 2 == 0, false, i % 16, i % 8);
    const auto r = TickCodec::players(out);
    ASSERT_EQ(r.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(r[i].peer_id, i);
        EXPECT_EQ(r[i].tile, Vector2i(i, 2 * i));
        EXPECT_EQ(r[i].moving, i % 2 == 0);
        EXPECT_EQ(r[i].activity, i % 16);
    }
}

// Seven ints hold two whole player records and one int over. The two are not salvaged: a length
// that does not divide evenly empties the result and logs one error with the count.
TEST(TickCodec, CutShortRecordsDiscardTheWholeList) {
    LogCapture logs;
    const PackedInt32Array seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(TickCodec::players(Variant(seven)).empty());
    EXPECT_TRUE(TickCodec::enemies(Variant(PackedInt32Array{1, 2, 3, 4})).empty());
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[TickCodec] Player records cut short (7 ints)",
                                                      "[TickCodec] Enemy records cut short (4 ints)"}));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 2u);
}

// An absent list is normal and passes silently, while a value of another type gives an empty
// result and a warning that names the type found.
TEST(TickCodec, AbsentKeyIsSilentWrongTypeWarnsOnce) {
    LogCapture logs;
    // The numbers under "p" are those of the worked example, so it is the container type alone
    // that gets them refused.
    const Dictionary tick{{"p", Array{5, 19661000, 50659370}}, {"e", "nobody"}};
    EXPECT_TRUE(TickCodec::players(tick.get("missing")).empty());
    EXPECT_TRUE(TickCodec::enemies(Variant()).empty());
    EXPECT_EQ(logs.size(), 0u);

    EXPECT_TRUE(TickCodec::players(tick.get("p")).empty());  // a plain list is not the packed form
    EXPECT_TRUE(TickCodec::enemies(tick.get("e")).empty());
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "[TickCodec] Player records are not a 32-bit integer array (Array)",
                                "[TickCodec] Enemy records are not a 32-bit integer array (String)"}));
    EXPECT_EQ(logs.count(LogLevel::WARNING), 2u);
    // An empty packed array is a valid list without records. The log still has the two earlier
    // lines afterwards.
    EXPECT_TRUE(TickCodec::players(Variant(PackedInt32Array{})).empty());
    EXPECT_EQ(logs.size(), 2u);
}

// A buffer kept from tick to tick holds only the last tick's records, whatever the one before
// left in it: a longer list, or one that a damaged or absent list must leave empty.
TEST(TickCodec, AReusedBufferHoldsOnlyTheLastTick) {
    // Takes up the messages that the damaged cases produce. Their text is checked in the tests
    // above.
    LogCapture logs;
    PackedInt32Array many, few;
    for (int i = 0; i < 5; ++i) TickCodec::put_player(many, i, {i, i}, 10 + i, true, false);
    TickCodec::put_player(few, 9, {3, 4}, 7, false, true);
    PackedInt32Array enemies;
    for (int i = 0; i < 4; ++i) TickCodec::put_enemy(enemies, 100 + i, {i, 1}, i);
    // In order: a shorter list, a list cut short, an absent one, a wrong type, and the same full
    // list again. The last would return ten players instead of five if decoding appended to the
    // buffer.
    const struct Case {
        Variant players, enemies;
    } cases[] = {
        {Variant(few), Variant(PackedInt32Array{100, 0, 1})},
        {Variant(PackedInt32Array{1, 2, 3, 4}), Variant(PackedInt32Array{1, 2})},
        {Variant(), Variant()},
        {Variant("nobody"), Variant(Array{1, 2, 3})},
        {Variant(many), Variant(enemies)},
    };
    std::vector<PlayerTickRecord> players;
    std::vector<EnemyTickRecord> kept;
    for (const Case& c : cases) {
        // Refills both buffers before each case. Without this, a case that follows an empty result
        // would start with nothing left over to clear.
        TickCodec::players(Variant(many), players);
        TickCodec::enemies(Variant(enemies), kept);
        TickCodec::players(c.players, players);
        TickCodec::enemies(c.enemies, kept);
        // The overload that returns a new vector has no earlier contents, so it serves as the
        // reference for the reused buffer.
        EXPECT_EQ(players, TickCodec::players(c.players)) << c.players.to_string();
        EXPECT_EQ(kept, TickCodec::enemies(c.enemies)) << c.enemies.to_string();
    }
}
