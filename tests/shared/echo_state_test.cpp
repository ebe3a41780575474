// Reading the echo state payload: defaults, short and malformed lists.
#include "shared/echo_state.h"

#include <gtest/gtest.h>

namespace {

// One row pairs a payload with the three values expected from it. The expected slots are a fixed
// pair, so a missing equipped entry has to be written as an empty string, while the unlocked list
// varies in length.
struct Case {
    const char* what;
    Dictionary payload;
    std::array<String, 2> equipped;
    int available;
    std::vector<String> unlocked;
};

// Each row changes one thing about the payload. The count separates types closely: the string "2"
// falls back to the default 1, the float 2.0 is read as 2, and 1e30, which no 32-bit integer can
// hold, ends at INT32_MAX.
TEST(EchoStateTest, EveryKeyHasItsDefaultAndOddEntriesAreSkipped) {
    const std::vector<Case> cases = {
        {"empty payload", Dictionary(), {"", ""}, 1, {}},
        {"full payload",
         Dictionary{{"echo_slots_equipped", Array{"a", "b"}},
                    {"echo_slots_available", 2},
                    {"echoes_unlocked", Array{"a", "b", "c"}}},
         {"a", "b"},
         2,
         {"a", "b", "c"}},
        {"one equipped entry leaves the second slot empty",
         Dictionary{{"echo_slots_equipped", Array{"a"}}},
         {"a", ""},
         1,
         {}},
        {"entries beyond two are ignored",
         Dictionary{{"echo_slots_equipped", Array{"a", "b", "c"}}},
         {"a", "b"},
         1,
         {}},
        {"a number in a slot is an empty slot",
         Dictionary{{"echo_slots_equipped", Array{7, "b"}}},
         {"", "b"},
         1,
         {}},
        {"numbers among the unlocked are skipped",
         Dictionary{{"echoes_unlocked", Array{"a", 3, Variant(), "b"}}},
         {"", ""},
         1,
         {"a", "b"}},
        {"wrong types fall back",
         Dictionary{{"echo_slots_equipped", "a"}, {"echo_slots_available", "2"}, {"echoes_unlocked", 5}},
         {"", ""},
         1,
         {}},
        {"a float count is read", Dictionary{{"echo_slots_available", 2.0}}, {"", ""}, 2, {}},
        {"a huge count is clamped", Dictionary{{"echo_slots_available", 1e30}}, {"", ""}, INT32_MAX, {}},
    };
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it; the
    // streamed label tells which payload went wrong.
    for (const Case& c : cases) {
        const EchoState s = EchoState::parse(c.payload);
        EXPECT_EQ(s.equipped, c.equipped) << c.what;
        EXPECT_EQ(s.slots_available, c.available) << c.what;
        EXPECT_EQ(s.unlocked, c.unlocked) << c.what;
    }
}

}  // namespace
