// Settings file: typed round trip, malformed input, atomic save under a kill.
#include "platform/core/config_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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
    EXPECT_EQ(back.get_value("audio", "missing", 7), Variant(7));
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, MalformedTextIsRefusedWhole) {
    const char* bad[] = {
        "key=1\n",                // key before any section
        "[audio]\nvolume\n",      // no '='
        "[audio]\nvolume=abc\n",  // bare word
        "[audio\nvolume=1\n",     // broken header
        "[audio]\nvolume=1.5.5\n",
        "[audio]\nname=\"open\n",
        "[\t]\nx=1\n",  // a section without a name would not write back
    };
    for (const char* text : bad) {
        ConfigFile cfg;
        EXPECT_FALSE(cfg.parse(text)) << text;
        EXPECT_TRUE(cfg.get_sections().empty()) << text;
    }
    ConfigFile ok;
    EXPECT_TRUE(ok.parse("; comment\n[a]\n x = -3 \n\n[b]\ny=2.5e-1\n"));
    EXPECT_EQ(ok.get_value("a", "x"), Variant(-3));
    EXPECT_EQ(ok.get_value("b", "y"), Variant(0.25));
}

TEST(ConfigFile, KillDuringSaveLeavesOldOrNewFileNeverTorn) {
    const std::string dir = temp_dir();
    const std::string path = dir + "/settings.cfg";
    ConfigFile old_cfg;
    old_cfg.set_value("s", "which", "old");
    ASSERT_TRUE(old_cfg.save(path));

    for (int attempt = 0; attempt < 5; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ConfigFile big;
            big.set_value("s", "which", "new");
            for (int i = 0; i < 20000; ++i) big.set_value("s", "k" + std::to_string(i), i);
            for (;;) big.save(path);
        }
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ConfigFile read;
        ASSERT_TRUE(read.load(path)) << "torn file after kill " << attempt;
        const String which = read.get_value("s", "which").as_string();
        EXPECT_TRUE(which == "old" || which == "new");
        if (which == "new") {
            EXPECT_EQ(read.get_value("s", "k19999"), Variant(19999));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ConfigFile, ListsRoundTripAndBadListsAreRefused) {
    ConfigFile cfg;
    cfg.set_value("tips", "seen", Variant(Array{"right_click", "a, b", "quote \" ] [", 3, true}));
    cfg.set_value("tips", "cr", "one\rtwo\r");
    cfg.set_value("tips", "none", Variant(Array{}));
    ConfigFile back;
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
    for (const char* text : bad) {
        ConfigFile c;
        EXPECT_FALSE(c.parse(text)) << text;
    }
}

TEST(ConfigFile, FailedSaveKeepsTheErrorNumber) {
    ConfigFile cfg;
    cfg.set_value("a", "b", 1);
    errno = 0;
    EXPECT_FALSE(cfg.save("/nonexistent-dir-for-test/settings.cfg"));
    EXPECT_EQ(errno, ENOENT);
}
