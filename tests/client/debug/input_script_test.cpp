// Reading input scripts and finding the controls their steps name.
#include "client/debug/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/canvas_item.h"
#include "platform/core/node.h"
#include "support/log_capture.h"

// One script covers the forms a line can take: a comment, a blank line, a step with a default
// wait, one with its own wait, and steps without any argument. Ten lines of text give eight steps,
// because the comment and the blank line add none.
TEST(InputScript, ParsesStepsCommentsAndWaitTimes) {
    const auto script = InputScript::parse(
        "# a comment\n\nwait LoginButton\ngone CharacterSelect 2.5\r\ntype  two words\nkey ENTER\nframes 3\n"
        "click A/B\nshot /tmp/x.png\nquit\n");
    ASSERT_NE(script, nullptr);
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].op, "wait");
    EXPECT_DOUBLE_EQ(s[0].seconds, InputScript::DEFAULT_WAIT_SECONDS);
    EXPECT_EQ(s[1].arg, "CharacterSelect");
    // This line ends in \r\n, so the carriage return has to be dropped before the last word is
    // read as a number.
    EXPECT_DOUBLE_EQ(s[1].seconds, 2.5);
    // Line numbers count the skipped lines too: "gone" is the second step but stands on the fourth
    // line, which is the number an error message needs.
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].arg, " two words");  // typed exactly, spaces included
    // The count of a "frames" step is kept in the same field as the wait times, so code reading
    // seconds must look at op first.
    EXPECT_DOUBLE_EQ(s[4].seconds, 3.0);
    EXPECT_EQ(s[7].op, "quit");
}

// One bad line refuses the whole script: in the second case "wait A" is fine, yet parse still
// returns null. A wrong count of arguments reports an unknown step, while a right count with an
// unusable value reports a bad number, as with "tile 3" against "tile 3 4.5".
TEST(InputScript, RefusesUnknownStepsKeysAndNumbers) {
    struct Case {
        const char* text;
        const char* log;
    } cases[] = {
        {"jump high\n", "[InputScript] Line 1: unknown step 'jump high'"},
        {"wait A\nkey F13\n", "[InputScript] Line 2: unknown step 'key F13'"},
        {"click\n", "[InputScript] Line 1: unknown step 'click'"},
        {"frames -1\n", "[InputScript] Line 1: bad number '-1'"},
        {"wait A 1e400x\n", "[InputScript] Line 1: bad number '1e400x'"},
        {"frames 2.5\n", "[InputScript] Line 1: bad number '2.5'"},
        {"click A 4\n", "[InputScript] Line 1: unknown step 'click A 4'"},
        {"click A 4 5 6\n", "[InputScript] Line 1: unknown step 'click A 4 5 6'"},
        {"tile 3\n", "[InputScript] Line 1: unknown step 'tile 3'"},
        {"menu 3 4 5\n", "[InputScript] Line 1: unknown step 'menu 3 4 5'"},
        {"tile 3 4.5\n", "[InputScript] Line 1: bad number '4.5'"},
        {"tile\n", "[InputScript] Line 1: unknown step 'tile '"},
        {"at LocalPlayer 3\n", "[InputScript] Line 1: unknown step 'at LocalPlayer 3'"},
        {"at LocalPlayer 3 4 -1\n", "[InputScript] Line 1: bad number '-1'"},
        {"at\n", "[InputScript] Line 1: unknown step 'at'"},
        {"changes 10\n", "[InputScript] Line 1: unknown step 'changes 10'"},
        {"changes 10 -2\n", "[InputScript] Line 1: bad number '-2'"},
    };
    for (const Case& c : cases) {
        // The capture is new for each case because two cases expect the same "bad number '-1'"
        // message; a shared one would let the first satisfy the second.
        LogCapture logs;
        EXPECT_EQ(InputScript::parse(c.text), nullptr) << c.text;
        EXPECT_TRUE(logs.has(c.log)) << c.text;
    }
}

TEST(InputScript, ReadsClickOffsetsWorldTilesArrivalsAndPixels) {
    const auto script = InputScript::parse(
        "click Mask 0 -72\nclick Mask\ntile 215 -3\nat LocalPlayer 215 420 12\nat A/B 1 2\nchanges 610 305 "
        "4.5\nmenu 58 51\n");
    ASSERT_NE(script, nullptr);
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].arg, "Mask");
    EXPECT_EQ(s[0].offset, Vector2(0, -72));
    // Without numbers the offset is zero, so a plain click and one with offset 0 0 read the same.
    EXPECT_EQ(s[1].offset, Vector2());
    EXPECT_EQ(s[2].tile, Vector2i(215, -3));
    EXPECT_EQ(s[3].arg, "LocalPlayer");
    EXPECT_EQ(s[3].tile, Vector2i(215, 420));
    // The third number of "at" is its wait in seconds and may be left out, as the next step shows;
    // the two before it are the tile and are required.
    EXPECT_DOUBLE_EQ(s[3].seconds, 12.0);
    EXPECT_EQ(s[4].arg, "A/B");
    EXPECT_DOUBLE_EQ(s[4].seconds, InputScript::DEFAULT_WAIT_SECONDS);
    EXPECT_EQ(s[5].offset, Vector2(610, 305));
    EXPECT_DOUBLE_EQ(s[5].seconds, 4.5);
    EXPECT_EQ(s[6].tile, Vector2i(58, 51));
}

TEST(InputScript, FindsVisibleNodesByNameOrPathTail) {
    Node root("Root");
    auto* a = root.add_child(std::make_unique<CanvasItem>("A"));
    auto* a_button = a->add_child(std::make_unique<CanvasItem>("Button"));
    auto* b = root.add_child(std::make_unique<CanvasItem>("B"));
    auto* b_button = b->add_child(std::make_unique<CanvasItem>("Button"));
    // Both buttons match the bare name, and the one under the earlier child wins.
    EXPECT_EQ(InputScript::find_visible(&root, "Button"), a_button);
    EXPECT_EQ(InputScript::find_visible(&root, "B/Button"), b_button);
    EXPECT_EQ(InputScript::find_visible(&root, "Root/B/Button"), b_button);
    // Each part of the path has to match: a visible Button is not enough when no parent is called
    // C.
    EXPECT_EQ(InputScript::find_visible(&root, "C/Button"), nullptr);
    a->hide();  // hidden with its parent
    EXPECT_EQ(InputScript::find_visible(&root, "Button"), b_button);
}

TEST(InputScript, TheWaitScaleStretchesTimedStepsOnly) {
    const String path = "/tmp/input_script_scale_" + std::to_string(getpid()) + ".txt";
    {
        // The inner block closes the stream, so the text is on disk before from_environment opens
        // the file.
        std::ofstream out(path);
        out << "wait A 2\ngone B\nat C 1 2 3\nchanges 4 5\nframes 7\nclick D 1 2\n";
    }
    struct Case {
        const char* scale;
        double factor;
        bool logged;
    };
    // An empty scale counts as unset and is not logged. The other unusable values fall back to 1
    // with a message, "nan" among them, which reads as a number but is not above 0.
    for (const Case c :
         {Case{"4", 4.0, false}, Case{"0.5", 0.5, false}, Case{"", 1.0, false}, Case{"0", 1.0, true},
          Case{"-2", 1.0, true}, Case{"fast", 1.0, true}, Case{"nan", 1.0, true}}) {
        SCOPED_TRACE(c.scale);
        LogCapture logs;
        setenv(InputScript::ENV_VAR, path.c_str(), 1);
        setenv(InputScript::WAIT_SCALE_ENV_VAR, c.scale, 1);
        const auto script = InputScript::from_environment();
        ASSERT_NE(script, nullptr);
        const auto& s = script->steps();
        EXPECT_DOUBLE_EQ(s[0].seconds, 2.0 * c.factor);
        // The default wait is stretched like a written one: at scale 4 both "wait A 2" and a bare
        // "gone B" last four times as long.
        EXPECT_DOUBLE_EQ(s[1].seconds, InputScript::DEFAULT_WAIT_SECONDS * c.factor);
        EXPECT_DOUBLE_EQ(s[2].seconds, 3.0 * c.factor);
        EXPECT_DOUBLE_EQ(s[3].seconds, InputScript::DEFAULT_WAIT_SECONDS * c.factor);
        EXPECT_DOUBLE_EQ(s[4].seconds, 7.0) << "frames are counted, not timed";
        EXPECT_EQ(logs.has(String("[InputScript] Ignoring CLIENT_INPUT_SCRIPT_WAIT_SCALE=") + c.scale +
                           ": not a number above 0"),
                  c.logged);
    }
    // The environment belongs to the whole process, so both variables are removed before another
    // test can read them.
    unsetenv(InputScript::ENV_VAR);
    unsetenv(InputScript::WAIT_SCALE_ENV_VAR);
    std::remove(path.c_str());
}
