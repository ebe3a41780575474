// Settings file: typed round trip, lines that do not parse, atomic saves under a kill and by
// two writers at once.
#include "platform/core/config_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/log_capture.h"

namespace {

// mkdtemp writes the unique name over the X's in the buffer, so the buffer must be a writable
// array and not a string literal. The caller gets its own copy of the path and removes the
// directory at the end of its test.
std::string temp_dir() {
    char tmpl[] = "/tmp/cfgtestXXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

}  // namespace

TEST(ConfigFile, RoundTripKeepsOrderAndTypes) {
    ConfigFile cfg;
    cfg.set_value("audio", "music_volume", 0.8);
    cfg.set_value("audio", "muted", false);
    cfg.set_value("display", "mode", 2);
    // Set after the display section was begun, yet expected with the other audio keys: sections
    // and keys come back in the order of their first use. The text holds a quote, a backslash, a
    // newline and a carriage return, which need escapes in a file read line by line.
    cfg.set_value("audio", "name", "quote \" and \\ and\nnewline\r — ok");
    cfg.set_value("display", "scale", 1.0);
    const std::string dir = temp_dir();
    const std::string path = dir + "/settings.cfg";
    ASSERT_TRUE(cfg.save(path));
    ConfigFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.get_sections(), (std::vector<String>{"audio", "display"}));
    EXPECT_EQ(back.get_section_keys("audio"), (std::vector<String>{"music_volume", "muted", "name"}));
    EXPECT_EQ(back.get_value("audio", "music_volume"), Variant(0.8));
    EXPECT_EQ(back.get_value("audio", "muted"), Variant(false));
    EXPECT_EQ(back.get_value("display", "mode"), Variant(2));
    EXPECT_EQ(back.get_value("display", "scale"), Variant(1.0));  // stays a real
    EXPECT_EQ(back.get_value("audio", "name"), Variant("quote \" and \\ and\nnewline\r — ok"));
    // The third argument is the answer for a key that is not there.
    EXPECT_EQ(back.get_value("audio", "missing", 7), Variant(7));
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, LinesThatDoNotParseAreSkippedAndLoggedAndTheRestKept) {
    struct Case {
        const char* text;
        const char* skipped;  // the one log line expected
    };
    // Each text carries a good "[keep] a=1" and one line that does not parse.
    const Case cases[] = {
        {"key=1\n[keep]\na=1\n", "Skipping line 1: key=1"},  // key before any section
        {"[keep]\na=1\nvolume\n", "Skipping line 3: volume"},
        {"[keep]\na=1\nx=abc\n", "Skipping line 3: x=abc"},  // a stray word
        {"[keep]\na=1\nx=nan\n", "Skipping line 3: x=nan"},
        {"[keep]\na=1\nx=inf\n", "Skipping line 3: x=inf"},
        {"[keep]\na=1\nx=null\n", "Skipping line 3: x=null"},
        {"[keep]\na=1\nx=99999999999999999999\n", "Skipping line 3: x=99999999999999999999"},
        {"[keep]\na=1\nx=1e999\n", "Skipping line 3: x=1e999"},
        {"[keep]\na=1\nx=1.5.5\n", "Skipping line 3: x=1.5.5"},
        {"[keep]\na=1\nname=\"open\n", "Skipping line 3: name=\"open"},
        {"[keep]\na=1\nseen=[\"a\",]\n", "Skipping line 3: seen=[\"a\",]"},
        {"[keep]\na=1\nseen=[[1]]\n", "Skipping line 3: seen=[[1]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case and before the parse, so it holds the messages of this case
        // alone.
        LogCapture logs;
        ConfigFile cfg;
        // False means that at least one line was skipped, not that nothing was read: the good key
        // is still there afterwards.
        EXPECT_FALSE(cfg.parse(c.text));
        EXPECT_EQ(cfg.get_value("keep", "a"), Variant(1));
        EXPECT_EQ(cfg.get_section_keys("keep"), std::vector<String>{"a"});
        // Comparing the whole list also proves that a bad line is reported once. Line numbers
        // start at 1, so in the texts that open with [keep] and a=1 the bad line is number 3.
        EXPECT_EQ(logs.lines(), std::vector<std::string>{std::string("[ConfigFile] ") + c.skipped});
    }
    // Keys under a header that does not parse go with it, not into the section before.
    LogCapture logs;
    ConfigFile cfg;
    EXPECT_FALSE(cfg.parse("[a]\nx=1\n[b\ny=2\n[\t]\nz=3\n[c]\nw=4\n"));
    EXPECT_EQ(cfg.get_sections(), (std::vector<String>{"a", "c"}));
    EXPECT_EQ(cfg.get_section_keys("a"), std::vector<String>{"x"});
    EXPECT_EQ(cfg.get_value("c", "w"), Variant(4));
    // The two bad headers and the key under each of them are logged one by one: "[b", "y=2",
    // "[\t]" and "z=3" make four lines.
    EXPECT_EQ(logs.size(), 4u);

    ConfigFile ok;
    // Comments, blank lines and spaces around keys and values are not errors, so the parse reports
    // full success. The exponent form 2.5e-1 reads as 0.25.
    EXPECT_TRUE(ok.parse("; comment\n[a]\n x = -3 \n\n[b]\ny=2.5e-1\n"));
    EXPECT_EQ(ok.get_value("a", "x"), Variant(-3));
    EXPECT_EQ(ok.get_value("b", "y"), Variant(0.25));
}

// A child process saves to the path again and again until it is killed, after 20, 27, 34, 41 and
// 48 milliseconds in the five rounds, so that the kills land at different points of a save. The
// parent then loads whatever is on disk, which must be one complete file.
TEST(ConfigFile, KillDuringSaveLeavesOldOrNewFileNeverTorn) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/settings.cfg";
    ConfigFile old_cfg;
    old_cfg.set_value("s", "which", "old");
    // Saved before the first fork, so there is a whole file to find even if a child is killed
    // before it finishes any save.
    ASSERT_TRUE(old_cfg.save(path));

    for (int attempt = 0; attempt < 5; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ConfigFile big;
            big.set_value("s", "which", "new");
            // The many keys make each save long, so a kill is more likely to fall in the middle of
            // one. The last key, k19999, later shows that the end of the file arrived too.
            for (int i = 0; i < 20000; ++i) big.set_value("s", "k" + std::to_string(i), i);
            // The loop has no exit, so the child never returns into the test runner. SIGKILL
            // cannot be caught, so none of the child's clean-up code runs either.
            for (;;) big.save(path);
        }
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        // Waits until the child is really gone, so no save is under way while the file is read,
        // and no zombie process is left.
        waitpid(child, nullptr, 0);
        ConfigFile read;
        ASSERT_TRUE(read.load(path)) << "torn file after kill " << attempt;
        const String which = read.get_value("s", "which").as_string();
        // The file is not put back between rounds: once a child has completed a save, the later
        // rounds start from "new".
        EXPECT_TRUE(which == "old" || which == "new");
        if (which == "new") {
            EXPECT_EQ(read.get_value("s", "k19999"), Variant(19999));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, ListsRoundTripAndBadListsAreRefused) {
    ConfigFile cfg;
    // The strings hold a comma, a quote and both brackets, which must not be taken for separators
    // or for the end of the list.
    cfg.set_value("tips", "seen", Variant(Array{"right_click", "a, b", "quote \" ] [", 3, true}));
    cfg.set_value("tips", "cr", "one\rtwo\r");
    cfg.set_value("tips", "none", Variant(Array{}));
    ConfigFile back;
    // No file is needed here: to_text gives the same kind of text that parse reads.
    ASSERT_TRUE(back.parse(cfg.to_text())) << cfg.to_text();
    EXPECT_EQ(back.get_value("tips", "seen"), Variant(Array{"right_click", "a, b", "quote \" ] [", 3, true}));
    EXPECT_EQ(back.get_value("tips", "none"), Variant(Array{}));
    EXPECT_EQ(back.get_value("tips", "cr"), Variant("one\rtwo\r"));

    const char* bad[] = {
        "[t]\nseen=[\"a\",]\n",       // empty element
        "[t]\nseen=[\"a\" \"b\"]\n",  // no comma
        "[t]\nseen=[[1]]\n",          // nested
        "[t]\nseen=[\"a]\n",          // open quote
        "[t]\nseen=[1\n",             // unclosed
    };
    LogCapture quiet;
    for (const char* text : bad) {
        ConfigFile c;
        EXPECT_FALSE(c.parse(text)) << text;
        // A refused list must leave no key at all, not a key with the elements read before the
        // error.
        EXPECT_FALSE(c.has_section_key("t", "seen")) << text;
    }
}

TEST(ConfigFile, TwoWritersSavingOneFileBothSucceedAndLeaveAWholeFile) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/settings.cfg";
    // Atomic because both threads add to it. The writers only count, and the main thread checks
    // the sum after both have ended.
    std::atomic<int> failures{0};
    const auto writer = [&](int who) {
        ConfigFile cfg;
        cfg.set_value("s", "who", who);
        for (int i = 0; i < 400; ++i) cfg.set_value("s", "k" + std::to_string(i), i);
        for (int i = 0; i < 150; ++i)
            if (!cfg.save(path)) ++failures;
    };
    {
        // Made before the threads start and destroyed after both are joined, so it is in place for
        // everything they log.
        LogCapture quiet;
        std::thread a(writer, 1);
        std::thread b(writer, 2);
        a.join();
        b.join();
    }
    EXPECT_EQ(failures.load(), 0);
    ConfigFile read;
    ASSERT_TRUE(read.load(path));
    // Either writer may have saved last, so "who" is not checked. Both write 399 under k399, their
    // last key, so it shows a complete file whoever won.
    EXPECT_EQ(read.get_value("s", "k399"), Variant(399));
    // No temporary of either writer is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, FailedSaveKeepsTheErrorNumber) {
    ConfigFile cfg;
    cfg.set_value("a", "b", 1);
    // Cleared first, so that a value left by an earlier call cannot pass for the result of this
    // save.
    errno = 0;
    EXPECT_FALSE(cfg.save("/nonexistent-dir-for-test/settings.cfg"));
    // The directory does not exist, so opening a file in it gives ENOENT. Whatever save does after
    // the failure, such as logging or tidying up, must not leave another number in errno.
    EXPECT_EQ(errno, ENOENT);
}
