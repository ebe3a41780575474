// Log lines as a person reads them: one line per call, whatever the logged text carries.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

// Sends text through the log functions and compares the captured lines in full. Control
// characters, invisible separators and broken UTF-8 must come out as visible escapes, while
// ordinary UTF-8 passes unchanged. Over-long text is cut by log_clip, tried alone, and also when
// it arrives as a message. One capture serves several calls, so it is cleared before each to hold
// the output of one call.
TEST(Log, OutsideTextStaysOneEscapedLine) {
    struct Case {
        const char* what;
        // A std::string and not a char pointer, since one case has a NUL inside: it is built with
        // an explicit length of 4, or it would end after the "a".
        std::string message;
        std::string line;
    };
    const Case cases[] = {
        {"forged second line", "zone town\nERROR: [Client] Fake", "[T] zone town\\nERROR: [Client] Fake"},
        {"terminal escape sequence", "a\x1b[2J\x1b]0;title\x07z", "[T] a\\x1b[2J\\x1b]0;title\\x07z"},
        {"carriage return and tab", "a\rb\tc", "[T] a\\rb\\tc"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "[T] a\\x00b\\x7f"},
        {"C1 control sequence introducer",
         "a\xc2\x9b"
         "31mb",
         "[T] a\\u009b31mb"},
        {"line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         "[T] a\\u2028b\\u2029"},
        {"right-to-left override",
         "a\xe2\x80\xae"
         "b",
         "[T] a\\u202eb"},
        {"malformed and overlong UTF-8", "a\xff\xc0\xaf\xe2\x80z", "[T] a\\xff\\xc0\\xaf\\xe2\\x80z"},
        {"plain UTF-8 passes", "Café — ✓ 🙂 [lb]", "[T] Café — ✓ 🙂 [lb]"},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        log_error("T", c.message);
        // A list of exactly one line also proves that the line break in the text did not start a
        // second one.
        EXPECT_EQ(logs.lines(), std::vector<std::string>{c.line});
    }
    logs.clear();
    // The tag is escaped like the message, so it cannot break the line either.
    log_warning("Bad\nTag", "x");
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[Bad\\nTag] x"});
}

TEST(Log, OverLongTextIsCutWithANoteOfItsLength) {
    const std::string huge(100000, 'm');
    EXPECT_EQ(log_clip(huge), std::string(LOG_VALUE_MAX_BYTES, 'm') + "… (100000 bytes)");
    EXPECT_EQ(log_clip("short"), "short");
    // Never through the middle of a character.
    std::string accents;
    for (int i = 0; i < 150; ++i) accents += "é";
    // Each "é" is two bytes, so 201 falls in the middle of the 101st. The cut steps back to 200
    // bytes, which is 100 whole characters, and the note gives the full 300.
    EXPECT_EQ(log_clip(accents, 201), accents.substr(0, 200) + "… (300 bytes)");

    LogCapture logs;
    log_info("T", "name " + huge);
    ASSERT_EQ(logs.size(), 1u);
    const std::string line = logs.lines()[0];
    // The 4 is the length of "[T] ", so the limit covers the message without its tag. "name " and
    // 100000 letters make the 100005 bytes in the note.
    EXPECT_EQ(line.size(), 4 + LOG_MESSAGE_MAX_BYTES + std::string("… (100005 bytes)").size());
    EXPECT_TRUE(line.ends_with("mmm… (100005 bytes)")) << line.substr(line.size() - 40);
}
