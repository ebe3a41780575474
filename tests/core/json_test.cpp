// JSON parsing at its edges: nesting limits, numbers beyond 64 bits, repeated keys, trailing text.
#include "platform/core/json.h"

#include <gtest/gtest.h>

// Feeds Json::parse text at the edges of what it accepts and checks both the values and the
// refusals. The result tests true for accepted text and false for refused text, and the parsed
// value is read through it with an arrow. A second argument, which can be left out, receives the
// reason for a refusal.
TEST(JsonEdges, NestingUpToTheLimitParsesAndOneMoreIsRefused) {
    const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    EXPECT_TRUE(Json::parse(nested(64)));
    EXPECT_FALSE(Json::parse(nested(65)));
    // 32 arrays, one object and 31 arrays make 64 levels, so objects and arrays count toward one
    // shared limit.
    EXPECT_TRUE(Json::parse(std::string(32, '[') + "{\"a\": " + std::string(31, '[') + std::string(31, ']') +
                            "}" + std::string(32, ']')));
}

TEST(JsonEdges, NumbersKeepTheirKind) {
    const auto v =
        Json::parse(R"([9223372036854775807, 18446744073709551615, -9223372036854775808, 1e3, 0.5, -0])");
    ASSERT_TRUE(v);
    const Array& a = v->as_array();
    EXPECT_TRUE(a[0].is_int());
    EXPECT_EQ(a[0].as_int(), INT64_MAX);
    EXPECT_TRUE(a[1].is_float()) << "beyond int64: a real";
    // Without its sign this number is one more than INT64_MAX, so it cannot be read as a positive
    // int64 and negated afterwards.
    EXPECT_EQ(a[2].as_int(), INT64_MIN);
    // The kind follows the way a number is written: 1e3 is a whole number, but its exponent makes
    // it a real, while -0 further on stays an integer.
    EXPECT_TRUE(a[3].is_float());
    EXPECT_DOUBLE_EQ(a[4].as_float(), 0.5);
    EXPECT_TRUE(a[5].is_int());
}

TEST(JsonEdges, ARepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    const auto v = Json::parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(v);
    const Dictionary& d = v->as_dict();
    ASSERT_EQ(d.size(), 2u);
    // The later value overwrites the entry where it stands, so "a" still comes before "b".
    EXPECT_EQ(d.entries()[0].first, Variant("a"));
    EXPECT_EQ(d.get("a"), Variant(int64_t(3)));
}

TEST(JsonEdges, TextAfterTheValueAndBrokenTextAreRefused) {
    for (const char* bad : {"{} {}", "[1,]", "[1 2]", "{\"a\" 1}", "\"open", "tru", "[1]x", "{\"a\": }"})
        EXPECT_FALSE(Json::parse(bad)) << bad;
    EXPECT_TRUE(Json::parse(" \n[1] \t"));
    // Refused text comes with where it went wrong; too deep a nesting says so.
    String why;
    EXPECT_FALSE(Json::parse("[1,\n 2,]", &why));
    // The stray comma follows the line break inside the text, so the reason must name the second
    // line.
    EXPECT_NE(why.find("line 2"), String::npos) << why;
    EXPECT_FALSE(Json::parse(String(65, '[') + String(65, ']'), &why));
    EXPECT_NE(why.find("deeper than 64"), String::npos) << why;
    // The escape names U+00E9, which takes two bytes in UTF-8: c3 a9.
    EXPECT_EQ(Json::parse("\"\\u00e9\"")->as_string(), "\xc3\xa9");
}
