// Base64 against the standard's own examples, both ways, and text that is not base64.
#include "platform/core/base64.h"

#include <gtest/gtest.h>

// Checks the coder in both directions: fixed pairs, all 256 byte values, and text that must be
// refused. Decode tells success by its return value and writes the bytes through its second
// argument, so a test asserts the return before it compares the output.
TEST(Base64, StandardExamplesBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::encode(plain), coded);
        std::string back;
        ASSERT_TRUE(Base64::decode(coded, back)) << coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, EveryByteSurvivesAndLineBreaksAreSkipped) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string coded = Base64::encode(all);
    // Index 10 lies inside the group of four at 8 to 11, so the break and spaces split a group
    // instead of falling between two.
    coded.insert(10, "\n  ");
    std::string back;
    ASSERT_TRUE(Base64::decode(coded, back));
    EXPECT_EQ(back, all);
}

TEST(Base64, CharactersOutsideTheAlphabetAreRefused) {
    std::string out;
    // The last text ends in a byte above 127, which is negative where char is signed and so must
    // not index a table as it stands.
    for (const char* bad : {"Zm9v!", "Zm-9", "Zm9v\x80"}) EXPECT_FALSE(Base64::decode(bad, out)) << bad;
}
