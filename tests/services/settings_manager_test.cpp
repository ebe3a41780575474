// The settings file: defaults, a round trip of every key, bad files, signals and saving.
#include "services/settings_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/scene_tree.h"
#include "support/log_capture.h"

namespace {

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

    void write(const std::string& text) {
        std::filesystem::create_directories(dir / "sub");
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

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
    SettingsManager out(path);
    out.music_volume = 0.25;
    out.sfx_volume = 0.5;
    out.ambient_volume = 0.125;
    out.fullscreen = true;
    out.hp_bar_combat_only = false;
    out.set_hide_roofs(true);
    out.haptics = false;
    out.set_show_quest_tracker(false);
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
    size_t at = 0;
    for (const char* piece : order) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " in\n" << text;
        at = found;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SettingsFixture, MalformedFileGivesDefaultsAndIsLeftUntilTheNextSave) {
    const std::string corrupt = "[audio]\nmusic_volume=0.2\n[gameplay\nhide_roofs=true\n\x01\x02";
    write(corrupt);
    LogCapture logs;
    SettingsManager s(path);
    s.music_volume = 0.3;  // a reload drops what was in memory too
    s.load_settings();
    expect_defaults(s);
    EXPECT_TRUE(
        logs.has(LogLevel::WARNING, "[SettingsManager] Settings file is malformed; using the defaults."));
    EXPECT_EQ(read(), corrupt);
    s.music_volume = 0.4;
    ASSERT_TRUE(s.save_settings());
    SettingsManager again(path);
    again.load_settings();
    EXPECT_DOUBLE_EQ(again.music_volume, 0.4);
}

TEST_F(SettingsFixture, WrongTypesTakeDefaultsAndVolumesAreClamped) {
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
    EXPECT_EQ(s.seen_tips, (std::vector<String>{"a", "b"}));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring audio/ambient_volume: wrong type."));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring display/fullscreen: wrong type."));
    EXPECT_TRUE(logs.has("[SettingsManager] Ignoring tips/seen: wrong type."));

    write("[audio]\nmusic_volume=0\n[tips]\nseen=\"just one\"\n");  // an integer is a fine real
    s.load_settings();
    EXPECT_DOUBLE_EQ(s.music_volume, 0.0);
    EXPECT_TRUE(s.seen_tips.empty());
}

TEST_F(SettingsFixture, TrackerIsShownUntilChosen) {
    struct Case {
        const char* text;
        bool shown;
    };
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
    std::filesystem::remove(path);
    s.mark_tip_seen("right_click");
    EXPECT_FALSE(std::filesystem::exists(path));  // no second save
    EXPECT_EQ(s.seen_tips.size(), 1u);
    s.mark_tip_seen("bank");
    SettingsManager back(path);
    back.load_settings();
    EXPECT_EQ(back.seen_tips, (std::vector<String>{"right_click", "bank"}));
}

TEST_F(SettingsFixture, FailedSaveLogsTheErrorNumberAndKeepsTheValues) {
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
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsManager::default_path(), "/home/p/.local/share/tile_client/settings.cfg");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsManager::default_path(), "/home/p/.local/share/tile_client/settings.cfg");
    EXPECT_EQ(SettingsManager().get_path(), "/home/p/.local/share/tile_client/settings.cfg");
    if (old_xdg) setenv("XDG_DATA_HOME", keep_xdg.c_str(), 1);
    if (old_home)
        setenv("HOME", keep_home.c_str(), 1);
    else
        unsetenv("HOME");
}
