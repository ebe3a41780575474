// The wire codec: every value type survives a round trip, and any bad input is refused, not crashed on.
#include "platform/net/msgpack_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Encodes Variants to MessagePack and back, and feeds hand-written bytes to the decoder to check
// foreign forms, refusals and limits. On bad input decode returns an empty optional and puts the
// reason into the error string, which the tests compare word for word. bytes() narrows its ints to
// uint8_t, so values from 0 to 255 and character literals can be mixed in one list.
PackedByteArray bytes(std::initializer_list<int> b) {
    PackedByteArray out;
    for (int v : b) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(MsgpackCodec, EveryValueTypeSurvivesRoundTrip) {
    Dictionary inner{{"z", 1}, {"a", 2}, {"m", Array{1, 2.5, "x"}}};
    // "real" is a whole number that must not come back as an int. The lowest int32 is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int, so negating it would give a wider
    // type.
    Dictionary payload{{"int", 7},
                       {"neg", -123456789012LL},
                       {"real", 7.0},
                       {"text", "h\xC3\xA9llo"},
                       {"yes", true},
                       {"no", false},
                       {"nil", Variant()},
                       {"list", Array{1, 2, 3}},
                       {"ints", PackedInt32Array{1, -2, 2147483647, -2147483647 - 1}},
                       {"bytes", PackedByteArray{0, 255, 10}},
                       {"nested", inner},
                       {"empty_map", Dictionary()},
                       {"empty_list", Array()},
                       {"empty_ints", PackedInt32Array()}};
    const Variant in = Array{"_recv_reliable", 0, Array{38, payload}};
    String error;
    const auto out = MsgpackCodec::decode(MsgpackCodec::encode(in), &error);
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_EQ(*out, in);

    // Index 2 is the argument list, and index 1 within it is the payload that follows the 38.
    const Dictionary& got = out->as_array()[2].as_array()[1].as_dict();
    // int and real stay apart, and so do an int32 array and a list of ints.
    EXPECT_TRUE(got.get("int").is_int());
    EXPECT_TRUE(got.get("real").is_float());
    EXPECT_TRUE(got.get("ints").is_int32_array());
    EXPECT_TRUE(got.get("list").is_array());
    EXPECT_TRUE(got.get("bytes").is_bytes());
    // Maps keep insertion order at every level.
    const Dictionary& nested = got.get_dict("nested");
    ASSERT_EQ(nested.size(), 3u);
    // The keys went in as z, a, m, so a codec that sorted them would put "a" first.
    EXPECT_EQ(nested.entries()[0].first, Variant("z"));
    EXPECT_EQ(nested.entries()[1].first, Variant("a"));
    EXPECT_EQ(got.entries().back().first, Variant("empty_ints"));
}

TEST(MsgpackCodec, WritesTheDocumentedBytes) {
    // Compact ints, float64 reals, ext type 1 with little-endian int32s, bin for bytes.
    EXPECT_EQ(MsgpackCodec::encode(5), bytes({0x05}));
    EXPECT_EQ(MsgpackCodec::encode(-1), bytes({0xff}));
    // 300 is 0x012c, too large for the one-byte form, so 0xcd is followed by two bytes, high byte
    // first.
    EXPECT_EQ(MsgpackCodec::encode(300), bytes({0xcd, 0x01, 0x2c}));
    EXPECT_EQ(MsgpackCodec::encode(1.0), bytes({0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}));
    // Two int32s are 8 bytes, which has the fixed-size header 0xd7 and needs no length byte. The
    // type follows, then 1 and -2 with the low byte first, unlike MessagePack's own numbers.
    EXPECT_EQ(MsgpackCodec::encode(PackedInt32Array{1, -2}),
              bytes({0xd7, 0x01, 0x01, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff}));
    EXPECT_EQ(MsgpackCodec::encode(PackedByteArray{9}), bytes({0xc4, 0x01, 0x09}));
    // 0x82 heads a map of two pairs and 0xa1 a string of one byte. "b" is written first because it
    // was inserted first.
    EXPECT_EQ(MsgpackCodec::encode(Dictionary{{"b", 1}, {"a", 2}}),
              bytes({0x82, 0xa1, 'b', 1, 0xa1, 'a', 2}));
}

TEST(MsgpackCodec, ReadsForeignForms) {
    // What another server's library may write: float32, uint64 within range, str8.
    auto f32 = MsgpackCodec::decode(bytes({0xca, 0x3f, 0xc0, 0, 0}));
    ASSERT_TRUE(f32);
    EXPECT_TRUE(f32->is_float());
    EXPECT_DOUBLE_EQ(f32->as_float(), 1.5);
    // The eight bytes spell 2^32, too large for uint32 but well within int64.
    auto u64 = MsgpackCodec::decode(bytes({0xcf, 0, 0, 0, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(u64);
    EXPECT_EQ(u64->as_int(), 4294967296LL);
    auto s8 = MsgpackCodec::decode(bytes({0xd9, 0x02, 'o', 'k'}));
    ASSERT_TRUE(s8);
    EXPECT_EQ(s8->as_string(), "ok");
}

TEST(MsgpackCodec, RefusesBadInput) {
    struct Case {
        const char* name;
        PackedByteArray data;
        const char* reason;
    };
    // The huge headers claim 2^32 - 1 elements with next to no data behind them, so they must fail
    // as truncated and not lead to a matching allocation. The last case is 2^63, one more than
    // int64 can hold.
    const std::vector<Case> cases = {
        {"empty", {}, "empty data"},
        {"truncated str", bytes({0xa5, 'a', 'b'}), "truncated data"},
        {"truncated array", bytes({0x93, 1, 2}), "truncated data"},
        {"huge array header", bytes({0xdd, 0xff, 0xff, 0xff, 0xff}), "truncated data"},
        {"huge map header", bytes({0xdf, 0xff, 0xff, 0xff, 0xff, 1}), "truncated data"},
        {"reserved byte", bytes({0xc1}), "malformed data"},
        {"trailing bytes", bytes({0x01, 0x02}), "trailing bytes"},
        {"unknown ext", bytes({0xd4, 0x05, 0x00}), "unknown ext type"},
        {"ragged int32 ext", bytes({0xd5, 0x01, 0x00, 0x00}), "int32 array length not a multiple of 4"},
        {"uint64 beyond int64", bytes({0xcf, 0x80, 0, 0, 0, 0, 0, 0, 0}), "integer out of range"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a reason left by the previous case cannot pass for this
        // one.
        String error;
        EXPECT_FALSE(MsgpackCodec::decode(c.data, &error).has_value()) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

TEST(MsgpackCodec, EnforcesDepthAndSizeLimits) {
    PackedByteArray deep(40, 0x91);  // forty nested one-element arrays
    deep.push_back(0x00);
    String error;
    EXPECT_FALSE(MsgpackCodec::decode(deep, &error));
    EXPECT_EQ(error, "nested too deep");
    // The same bytes decode once the second limit, the depth, is raised to 64.
    EXPECT_TRUE(MsgpackCodec::decode(deep, &error, DecodeLimits{1024, 64}));

    // Thirty-two levels pass with the default limits, while the forty above do not.
    PackedByteArray shallow(32, 0x91);
    shallow.push_back(0x00);
    EXPECT_TRUE(MsgpackCodec::decode(shallow, &error)) << error;

    // 2000 bytes of content already exceed the 1000 allowed below, whatever the header adds.
    const PackedByteArray big = MsgpackCodec::encode(PackedByteArray(2000, 7));
    EXPECT_FALSE(MsgpackCodec::decode(big, &error, DecodeLimits{1000, 32}));
    EXPECT_EQ(error, "data too large");
}

TEST(MsgpackCodec, DuplicateKeysKeepTheLastValueInFirstPlace) {
    // Holds three pairs, k = 1, j = 2, k = 3. The last overwrites the first one's value without
    // moving it, so k stays ahead of j.
    const auto out = MsgpackCodec::decode(bytes({0x83, 0xa1, 'k', 1, 0xa1, 'j', 2, 0xa1, 'k', 3}));
    ASSERT_TRUE(out);
    const Dictionary& d = out->as_dict();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.entries()[0].first, Variant("k"));
    EXPECT_EQ(d.get_int("k"), 3);
}

}  // namespace
