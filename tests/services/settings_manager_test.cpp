// The settings file: defaults, a round trip of every key, bad files, signals and saving.
#include "services/settings_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/core/scene_tree.h"
#include "support/log_capture.h"

namespace {

// The path lies in a folder "sub" that SetUp does not create. Loading therefore starts with
// neither file nor folder, and a save has to make the folder itself; tests that need a file first
// call write.
struct SettingsFixture : ::testing::Test {
    std::filesystem::path dir;
    std::string path;

    void SetUp() override {
        char tmpl[] = "/tmp/settingsXXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
        path = (dir / "sub" / "settings.cfg").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces the whole file. Binary mode keeps control bytes as given, and the temporary stream
    // is closed when the statement ends, so a load straight afterwards sees the full text.
    void write(const std::string& text) {
        std::filesystem::create_directories(dir / "sub");
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns the exact bytes, so a comparison with the text written shows whether a load or save
    // touched the file. A missing file reads as an empty string.
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// The defaults are not all zero or false: ambient volume is 0.7, and the combat-only bar, haptics
// and the quest tracker start on.
void expect_defaults(const SettingsManager& s) {
    EXPECT_DOUBLE_EQ(s.music_volume, 1.0);
    EXPECT_DOUBLE_EQ(s.sfx_volume, 1.0);
    EXPECT_DOUBLE_EQ(s.ambient_volume, 0.7);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(s.hp_bar_combat_only);
    EXPECT_FALSE(s.hide_roofs());
    EXPECT_TRUE(s.haptics);
    EXPECT_TRUE(s.show_quest_tracker());
    EXPECT_FALSE(s.quest_tracker_chosen);
    EXPECT_TRUE(s.seen_tips.empty());
}

}  // namespace

TEST_F(SettingsFixture, NoFileGivesDefaultsQuietlyAndWritesNothing) {
    LogCapture logs;
    SettingsManager s(path);
    s.load_settings();
    expect_defaults(s);
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFixture, EveryKeyRoundTripsInTableOrder) {
    // Each value set here differs from its default, so a key that is dropped on saving or on
    // loading shows up as a failed comparison.
    SettingsManager out(path);
    out.music_volume = 0.25;
    out.sfx_volume = 0.5;
    out.ambient_volume = 0.125;
    out.fullscreen = true;
    out.hp_bar_combat_only = false;
    out.set_hide_roofs(true);
    out.haptics = false;
    out.set_show_quest_tracker(false);
    // Without this flag the hidden tracker would not survive the trip, since loading shows the
    // tracker until the player has chosen.
    out.quest_tracker_chosen = true;
    out.seen_tips = {"right_click", "will_intro"};
    ASSERT_TRUE(out.save_settings());  // creates the folder too

    SettingsManager in(path);
    in.load_settings();
    EXPECT_DOUBLE_EQ(in.music_volume, 0.25);
    EXPECT_DOUBLE_EQ(in.sfx_volume, 0.5);
    EXPECT_DOUBLE_EQ(in.ambient_volume, 0.125);
    EXPECT_TRUE(in.fullscreen);
    EXPECT_FALSE(in.hp_bar_combat_only);
    EXPECT_TRUE(in.hide_roofs());
    EXPECT_FALSE(in.haptics);
    EXPECT_FALSE(in.show_quest_tracker());
    EXPECT_TRUE(in.quest_tracker_chosen);
    EXPECT_EQ(in.seen_tips, (std::vector<String>{"right_click", "will_intro"}));

    const std::string text = read();
    const char* order[] = {"[audio]",    "music_volume", "sfx_volume",         "ambient_volume",
                           "[display]",  "fullscreen",   "[gameplay]",         "hp_bar_combat_only",
                           "hide_roofs", "haptics",      "show_quest_tracker", "quest_tracker_chosen",
                           "[tips]",     "seen="};
    // Each search starts where the last piece was found. A key written too early lies before that
    // point, is not found, and fails the assertion with the full text printed.
    size_t at = 0;
    for (const char* piece : order) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " in\n" << text;
        at = found;
    }
    // No temporary file may be left beside the settings after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SettingsFixture, LinesThatDoNotParseKeepTheirDefaultsAndTheRestIsTaken) {
    // Five lines are skipped here: the nan volume, the null haptics, the 20-digit number that
    // exceeds 64 bits, the stray words, and the control bytes at the end. The good lines between
    // and after them still count.
    const std::string text =
        "[audio]\nmusic_volume=0.2\nsfx_volume=nan\nambient_volume=0.5\n"
        "[gameplay]\nhide_roofs=true\nhaptics=null\nhp_bar_combat_only=false\n"
        "big=99999999999999999999\nstray words here\n"
        "[tips]\nseen=[\"right_click\"]\n\x01\x02";
    write(text);
    LogCapture logs;
    SettingsManager s(path);
    s.music_volume = 0.3;  // a reload replaces what was in memory
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.music_volume, 0.2);
    EXPECT_DOUBLE_EQ(s.sfx_volume, 1.0);
    EXPECT_DOUBLE_EQ(s.ambient_volume, 0.5);
    EXPECT_TRUE(s.hide_roofs());
    EXPECT_TRUE(s.haptics);
    EXPECT_FALSE(s.hp_bar_combat_only);
    EXPECT_EQ(s.seen_tips, std::vector<String>{"right_click"});
    EXPECT_EQ(logs.count_containing("[ConfigFile] Skipping line"), 5u);
    EXPECT_TRUE(logs.has(LogLevel::WARNING,
                         "[SettingsManager] Settings file is partly malformed; the lines skipped keep their "
                         "defaults."));
    // Loading a damaged file must not rewrite it, so the player's text stays as it was.
    EXPECT_EQ(read(), text);
}

TEST_F(SettingsFixture, AFileNotReadWholeIsReplacedOnlyOnceThePlayerChangesASetting) {
    struct Case {
        const char* why;
        std::string text;
    };
    // The first two cases still yield music_volume 0.2. The third adds 2 << 20, or 2,097,152,
    // filler characters, and then nothing is taken from the file, not even the valid volume at its
    // top.
    const Case cases[] = {
        {"a line that does not parse", "[audio]\nmusic_volume=0.2\nsfx_volume=nan\n"},
        {"a key of the wrong type", "[audio]\nmusic_volume=0.2\nsfx_volume=\"loud\"\n"},
        {"far too large", "[audio]\nmusic_volume=0.2\n" + std::string(2 << 20, ';')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous round ended with a good saved file, so the bad text has to be written anew
        // for each case.
        write(c.text);
        LogCapture logs;
        SettingsManager s(path);
        s.load_settings();
        // A tip shown and the settings panel closed unchanged: neither replaces the file.
        s.mark_tip_seen("right_click");
        // The tip is remembered in memory although its usual immediate save is held back.
        EXPECT_TRUE(s.has_seen_tip("right_click"));
        // Holding back is reported as success: the call returns true while the file keeps its old
        // text.
        EXPECT_TRUE(s.save_settings());
        EXPECT_EQ(read(), c.text);
        // The player's own change is saved, with what was read and the tip.
        s.sfx_volume = 0.4;
        // The changed volume lifts the hold. This save writes everything in memory, so the earlier
        // tip goes out with it.
        ASSERT_TRUE(s.save_settings());
        SettingsManager back(path);
        back.load_settings();
        EXPECT_DOUBLE_EQ(back.sfx_volume, 0.4);
        // Tells the oversized case by its length: there the saved music volume is the default 1.0,
        // as the 0.2 was never read.
        EXPECT_DOUBLE_EQ(back.music_volume, c.text.size() > (1u << 20) ? 1.0 : 0.2);
        EXPECT_EQ(back.seen_tips, std::vector<String>{"right_click"});
        // From then on the file is ours again: a tip saves at once.
        back.mark_tip_seen("bank");
        SettingsManager again(path);
        again.load_settings();
        EXPECT_EQ(again.seen_tips, (std::vector<String>{"right_click", "bank"}));
    }
}

TEST_F(SettingsFixture, ASettingsPathThatIsAFifoDoesNotHoldStartUp) {
    std::filesystem::create_directories(dir / "sub");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    LogCapture logs;
    // Opening a FIFO for reading normally blocks until a writer appears, so the load runs on its
    // own thread and the test can give up after ten seconds.
    auto loading = std::async(std::launch::async, [&] {
        SettingsManager s(path);
        s.load_settings();
        s.mark_tip_seen("right_click");  // and it is not replaced by a plain file either
        return s.music_volume;
    });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, so the test ends with its failure rather than hanging.
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
        // The future from std::async waits in its destructor, so the thread must be released and
        // finished before FAIL returns from the test.
        loading.wait();
        FAIL() << "loading the settings waited on the FIFO";
    }
    EXPECT_DOUBLE_EQ(loading.get(), 1.0);
    // Neither the load nor the tip may put a plain file in the place of the FIFO.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    // Something that is no file to read counts as a file that cannot be read: nothing is logged.
    EXPECT_EQ(logs.count(LogLevel::WARNING) + logs.count(LogLevel::ERROR), 0u);
}

TEST_F(SettingsFixture, WrongTypesTakeDefaultsAndVolumesAreClamped) {
    // Numbers out of range are clamped, 1.5 to 1.0 and -0.25 to 0.0, while a wrong type falls back
    // to the default, so "loud" gives 0.7. An integer 1 is not accepted as a boolean.
    write(
        "[audio]\nmusic_volume=1.5\nsfx_volume=-0.25\nambient_volume=\"loud\"\n"
        "[display]\nfullscreen=1\n"
        "[gameplay]\nhp_bar_combat_only=\"no\"\nhide_roofs=0.0\nhaptics=[true]\n"
        "show_quest_tracker=false\nquest_tracker_chosen=\"yes\"\n"
        "[tips]\nseen=[\"a\", 3, \"b\"]\n");
    LogCapture logs;
    SettingsManager s(path);
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.music_volume, 1.0);
    EXPECT_DOUBLE_EQ(s.sfx_volume, 0.0);
    EXPECT_DOUBLE_EQ(s.ambient_volume, 0.7);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(s.hp_bar_combat_only);
    EXPECT_FALSE(s.hide_roofs());
    EXPECT_TRUE(s.haptics);
    EXPECT_TRUE(s.show_quest_tracker());  // not chosen (wrong type): shown
    EXPECT_FALSE(s.quest_tracker_chosen);
    // The list is filtered, not dropped: the 3 goes and both strings stay, yet the key is still
    // reported as having a wrong type.
    EXPECT_EQ(s.seen_tips, (std::vector<String>{"a", "b"}));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring audio/ambient_volume: wrong type."));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring display/fullscreen: wrong type."));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring tips/seen: wrong type."));

    write("[audio]\nmusic_volume=0\n[tips]\nseen=\"just one\"\n");  // an integer is a fine real
    // The same manager is loaded again, so the empty tip list below also shows that the tips "a"
    // and "b" from the first load do not linger.
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.music_volume, 0.0);
    EXPECT_TRUE(s.seen_tips.empty());
}

TEST_F(SettingsFixture, TrackerIsShownUntilChosen) {
    struct Case {
        const char* text;
        bool shown;
    };
    // The stored value counts only when quest_tracker_chosen is true. In the last case the choice
    // is recorded but the value is missing, so the default, shown, applies.
    const Case cases[] = {
        {"[gameplay]\nshow_quest_tracker=false\nquest_tracker_chosen=false\n", true},
        {"[gameplay]\nshow_quest_tracker=false\n", true},
        {"[gameplay]\nshow_quest_tracker=false\nquest_tracker_chosen=true\n", false},
        {"[gameplay]\nquest_tracker_chosen=true\n", true},
    };
    for (const Case& c : cases) {
        write(c.text);
        SettingsManager s(path);
        std::vector<bool> toggles;
        // Connected before loading, so a signal sent during the load is recorded. The tracker
        // starts as shown, and thus only the case that hides it sends one.
        s.quest_tracker_toggled.connect([&](bool shown) { toggles.push_back(shown); });
        s.load_settings();
        EXPECT_EQ(s.show_quest_tracker(), c.shown) << c.text;
        EXPECT_EQ(toggles, c.shown ? std::vector<bool>{} : std::vector<bool>{false}) << c.text;
    }
}

TEST_F(SettingsFixture, SignalsFireOnChangesOnlyAlsoWhileLoading) {
    write("[gameplay]\nhide_roofs=true\n");
    SettingsManager s(path);
    std::vector<bool> roofs, tracker;
    s.hide_roofs_changed.connect([&](bool v) { roofs.push_back(v); });
    s.quest_tracker_toggled.connect([&](bool v) { tracker.push_back(v); });
    s.load_settings();
    // Loading moves hide_roofs from its default false to true, which counts as one change.
    EXPECT_EQ(roofs, std::vector<bool>{true});
    s.load_settings();  // same value again: silent
    s.set_hide_roofs(true);
    s.set_show_quest_tracker(true);
    EXPECT_EQ(roofs, std::vector<bool>{true});
    EXPECT_TRUE(tracker.empty());
    s.set_hide_roofs(false);
    s.set_show_quest_tracker(false);
    EXPECT_EQ(roofs, (std::vector<bool>{true, false}));
    EXPECT_EQ(tracker, std::vector<bool>{false});
}

TEST_F(SettingsFixture, MarkingATipTwiceSavesOnce) {
    SettingsManager s(path);
    EXPECT_FALSE(s.has_seen_tip("right_click"));
    s.mark_tip_seen("right_click");
    EXPECT_TRUE(s.has_seen_tip("right_click"));
    ASSERT_TRUE(std::filesystem::exists(path));
    // The file is removed so that a second save would betray itself by creating it again.
    std::filesystem::remove(path);
    s.mark_tip_seen("right_click");
    EXPECT_FALSE(std::filesystem::exists(path));  // no second save
    EXPECT_EQ(s.seen_tips.size(), 1u);
    // A new tip saves the whole list from memory, so "right_click" is back on disk although its
    // file was deleted.
    s.mark_tip_seen("bank");
    SettingsManager back(path);
    back.load_settings();
    EXPECT_EQ(back.seen_tips, (std::vector<String>{"right_click", "bank"}));
}

TEST_F(SettingsFixture, FailedSaveLogsTheErrorNumberAndKeepsTheValues) {
    // A plain file stands where the path needs a folder. That makes the save fail for any user,
    // including root, whom permission bits would not stop.
    std::ofstream(dir / "plain_file") << "x";
    SettingsManager s((dir / "plain_file" / "settings.cfg").string());
    s.music_volume = 0.6;
    LogCapture logs;
    EXPECT_FALSE(s.save_settings());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[SettingsManager] Failed to save settings: 20"));  // ENOTDIR
    EXPECT_DOUBLE_EQ(s.music_volume, 0.6);
}

TEST_F(SettingsFixture, DefaultPathFollowsXdgDataHomeThenHome) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    const std::string keep_xdg = old_xdg ? old_xdg : "", keep_home = old_home ? old_home : "";
    setenv("XDG_DATA_HOME", "/data/x", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsManager::default_path(), "/data/x/tile_client/settings.cfg");
    // A relative XDG_DATA_HOME is treated like an unset one, and the path falls back to HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsManager::default_path(), "/home/p/.local/share/tile_client/settings.cfg");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsManager::default_path(), "/home/p/.local/share/tile_client/settings.cfg");
    EXPECT_EQ(SettingsManager().get_path(), "/home/p/.local/share/tile_client/settings.cfg");
    // XDG_DATA_HOME is already unset here and needs no else branch, whereas HOME still holds the
    // test value and must be removed if it was absent before.
    if (old_xdg) setenv("XDG_DATA_HOME", keep_xdg.c_str(), 1);
    if (old_home)
        setenv("HOME", keep_home.c_str(), 1);
    else
        unsetenv("HOME");
}
