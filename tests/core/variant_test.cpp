// Variant, Array and Dictionary: order, defaults, copies and text form.
#include "platform/core/variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"

// Fills dictionaries and variants and reads them back to pin down key order, typed reads with
// fallbacks, number conversion, copying and printed text. Reads that meet a wrong type return the
// default and log a warning, which a LogCapture collects for counting.
TEST(Dictionary, KeepsInsertionOrderAcrossGrowthAndErase) {
    Dictionary d;
    for (int i = 20; i > 0; --i) d[std::to_string(i)] = i;  // past the indexed size
    d.erase("7");
    d["a"] = 1;
    d["20"] = 99;  // overwrite keeps its place
    const Array keys = d.keys();
    // Twenty keys less "7" plus "a" make twenty again, so "a" sits at index 19.
    ASSERT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys[0].as_string(), "20");
    EXPECT_EQ(keys[1].as_string(), "19");
    EXPECT_EQ(keys[19].as_string(), "a");
    EXPECT_EQ(d.get_int("20"), 99);
    EXPECT_FALSE(d.has("7"));
    for (int i = 1; i <= 20; ++i) {
        if (i == 7) continue;
        // Lookups must still hit the right entry after the erase shifted later ones. The -1
        // default exposes a lost key.
        EXPECT_EQ(d.get_int(std::to_string(i), -1), i == 20 ? 99 : i) << i;
    }
}

TEST(Dictionary, ReadersTakeDefaultsForMissingAndWrongTypes) {
    LogCapture logs;
    const Dictionary d{{"n", 5}, {"r", 2.75}, {"s", "text"}, {"b", true}, {"l", Array{1, 2}}};
    EXPECT_EQ(d.get_int("missing", 7), 7);
    EXPECT_EQ(d.get_int("r", 0), 2);             // reals truncate
    EXPECT_DOUBLE_EQ(d.get_float("n", 0), 5.0);  // ints widen
    EXPECT_EQ(d.get_string("n", "dflt"), "dflt");
    EXPECT_EQ(d.get_bool("s", true), true);
    // An Array is not taken for a Dictionary, so an empty one comes back.
    EXPECT_TRUE(d.get_dict("l").empty());
    EXPECT_EQ(d.get_array("l").size(), 2u);
    EXPECT_TRUE(d.get_int32_array("s").empty());
    // One warning per key, however often it is read.
    EXPECT_EQ(d.get_string("n", "x"), "x");
    EXPECT_EQ(logs.count_containing("Key \"n\""), 1u);
    EXPECT_EQ(logs.count(LogLevel::WARNING), logs.size());
}

TEST(Variant, NumbersAndNonFiniteReals) {
    EXPECT_EQ(Variant(std::nan("")).as_int(-3), -3);
    // Reals beyond int64 saturate at its limits, while NaN has no nearest integer and takes the
    // given default.
    EXPECT_EQ(Variant(1e300).as_int(), INT64_MAX);
    EXPECT_EQ(Variant(-1e300).as_int(), INT64_MIN);
    EXPECT_NE(Variant(1), Variant(1.0));  // int and real are different keys
    Dictionary d;
    d[Variant(1)] = "int";
    d[Variant(1.0)] = "real";
    EXPECT_EQ(d.size(), 2u);
}

TEST(Variant, CopiesAreIndependent) {
    Variant a = Dictionary{{"inner", Dictionary{{"x", 1}}}};
    Variant b = a;
    // Changes a value two levels down. If the copy shared its inner dictionary, a would read 2 as
    // well.
    b.dict_mut()["inner"].dict_mut()["x"] = 2;
    EXPECT_EQ(a.as_dict().get_dict("inner").get_int("x"), 1);
    EXPECT_EQ(b.as_dict().get_dict("inner").get_int("x"), 2);
}

TEST(Variant, TextForm) {
    const Variant v = Dictionary{{"a", 1}, {"b", Array{"x", 2.5, Variant()}}, {"c", PackedInt32Array{3, 4}}};
    // Strings are quoted inside containers but bare at the top level, and a whole real keeps its
    // ".0".
    EXPECT_EQ(v.to_string(), "{\"a\": 1, \"b\": [\"x\", 2.5, <null>], \"c\": [3, 4]}");
    EXPECT_EQ(Variant("plain").to_string(), "plain");
    EXPECT_EQ(Variant(2.0).to_string(), "2.0");
}
