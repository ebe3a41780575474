// The skills window's rows from XP totals and its place by the chat, the masteries pages with
// their titles, ranks and echoes, the skill-tree node's three states and the Will tutorial's pages.
#include <gtest/gtest.h>

#include "client/ui/item_text.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/skill_tree_node.h"
#include "client/ui/will_tutorial.h"
#include "hud_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/echo_db.h"
#include "shared/mastery_db.h"

namespace {

// Drives the progress windows the way the client does, by pushing XP totals, levels and unlocked
// echoes in, and then reads back the labels, bars, colours and positions a player would see. Each
// fixture opens its window in a test tree and offers helpers that turn rows or lines into plain
// values. Timed movement is advanced by hand with run_for(), and layouts are flushed before any
// rectangle is read. The skill-tree node is the exception, tested alone without a tree.
class SkillPanelTest : public HudTest {
protected:
    SkillPanel* make() { return add(std::make_unique<SkillPanel>()); }
    // Picks the label by the start of its name: "LevelLabel" is read from the row's top line, and
    // any other name gives the XP label below. The row must exist, since the result of get_row()
    // is used unchecked.
    static String text(const SkillPanel* p, const char* row, const char* label) {
        return p->get_row(row)
            ->get_node_as<Label>(String(label).find("Level") == 0 ? "Top/LevelLabel" : "Bottom/XPLabel")
            ->get_text();
    }
    static const ProgressBar* bar(const SkillPanel* p, const char* row) {
        return p->get_row(row)->get_node_as<ProgressBar>("Bottom/XPBar");
    }
};

TEST_F(SkillPanelTest, RowsShowLevelAndProgressOnTheirOwnCurve) {
    SkillPanel* p = make();
    struct Case {
        // The key passed to update_skill(), which can differ from the row it feeds: "provisioning"
        // fills "cooking".
        const char* key;
        int64_t xp;
        const char* row;
        const char* level;
        const char* progress;
        double bar_value;
        double bar_max;
    };
    // Progress is XP gained within the level over the XP that level takes. Melee at 100 shows 17 /
    // 91, so level 2 began at 83 and level 3 comes at 174. Fishing needs 345 for level 2, which is
    // just where the provisioning case starts. Woodcutting reaches its top at 40, will at 99.
    const Case cases[] = {
        {"melee", 100, "melee", "2", "17 / 91", 17, 91},
        {"will", 13'034'431, "will", "99", "MAX", 0, 1},
        {"hitpoints", 1154, "hitpoints", "10", "0 / 204", 0, 204},
        {"provisioning", 345, "cooking", "2", "0 / 397", 0, 397},
        {"woodcutting", 514'928, "woodcutting", "40", "MAX", 0, 1},
        {"fishing", 0, "fishing", "1", "0 / 345", 0, 345},
    };
    // One panel serves all the cases, so every row is filled while the earlier ones keep their
    // values.
    for (const Case& c : cases) {
        p->update_skill(c.key, c.xp);
        EXPECT_EQ(text(p, c.row, "LevelLabel"), c.level) << c.key;
        EXPECT_EQ(text(p, c.row, "XPLabel"), c.progress) << c.key;
        EXPECT_DOUBLE_EQ(bar(p, c.row)->get_value(), c.bar_value) << c.key;
        EXPECT_DOUBLE_EQ(bar(p, c.row)->max_value, c.bar_max) << c.key;
    }
    // At the top the bar is full.
    p->update_skill("will", 20'000'000);
    // The total in the table gave 0 of 1 for this skill; the larger one fills the bar.
    EXPECT_DOUBLE_EQ(bar(p, "will")->get_ratio(), 1.0);
    // The cooking row is fed by provisioning alone.
    p->update_skill("cooking", 9999);
    // Neither key may touch the cooking row. 9999 is far beyond the 742 at which provisioning
    // passes level 2, so a wrongly routed update would change the level checked next.
    p->update_skill("mining", 9999);
    EXPECT_EQ(text(p, "cooking", "LevelLabel"), "2");
    EXPECT_EQ(p->get_row("cooking")->get_node_as<Label>("Top/NameLabel")->get_text(), "Provisioning");
}

TEST_F(SkillPanelTest, AMissingRowIsReportedAndSkipped) {
    // The panel is built but not yet in the tree, so a row can be taken out before the panel looks
    // for its rows and reports the missing one.
    auto panel = std::make_unique<SkillPanel>();
    Node* fishing = panel->get_list()->get_node_as<Node>("Row_Fishing");
    ASSERT_NE(fishing, nullptr);
    panel->get_list()->remove_child(fishing);
    SkillPanel* p = add(std::move(panel));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[SkillPanel] Missing row node: Row_Fishing"));
    EXPECT_EQ(p->get_row("fishing"), nullptr);
    // An update for the missing row must simply do nothing; the melee update after it shows the
    // panel carries on.
    p->update_skill("fishing", 5000);
    p->update_skill("melee", 100);
    EXPECT_EQ(text(p, "melee", "LevelLabel"), "2") << "the other rows still work";
}

TEST_F(SkillPanelTest, TheWindowSitsAboveTheChatJumpingWhileHiddenAndSlidingWhileShown) {
    SkillPanel* p = make();
    // Read afresh on each call, so the same helper follows the window before, during and after a
    // slide.
    const auto bottom_gap = [p] { return p->get_slide().bottom_margin(); };
    EXPECT_FALSE(p->is_visible());
    EXPECT_DOUBLE_EQ(bottom_gap(), 64.0);
    EXPECT_DOUBLE_EQ(p->get_panel()->offset_bottom - p->get_panel()->offset_top, SkillPanel::HEIGHT);

    // The chat state arrives while the window is hidden, so there is nothing to animate: the
    // margin jumps from 64 to 248 and is in place when the window opens.
    p->notify_chat_state(true);
    p->toggle_visible();
    EXPECT_TRUE(p->is_visible());
    EXPECT_DOUBLE_EQ(bottom_gap(), 248.0) << "opened in the raised place at once";
    EXPECT_FALSE(p->get_slide().is_sliding());

    p->notify_chat_state(false);
    EXPECT_TRUE(p->get_slide().is_sliding());
    // Stops partway, where the margin must lie strictly between its two places. The further 0.15
    // makes 0.25 seconds in all, by which time the slide has ended.
    run_for(0.1);
    EXPECT_GT(bottom_gap(), 64.0);
    EXPECT_LT(bottom_gap(), 248.0);
    run_for(0.15);
    EXPECT_DOUBLE_EQ(bottom_gap(), 64.0);
    // Top and bottom must have moved together; if only one edge followed the chat, the height
    // would have changed.
    EXPECT_DOUBLE_EQ(p->get_panel()->offset_bottom - p->get_panel()->offset_top, SkillPanel::HEIGHT);

    // As laid out and drawn: 300 px whatever its rows need, the rows scrolling inside it and the
    // Close button within it.
    Gui::flush_layouts();
    const Rect2 window = p->get_panel()->get_global_rect();
    EXPECT_DOUBLE_EQ(window.size.y, SkillPanel::HEIGHT);
    // The screen is 720 high, so the window ends at 656 and, being 300 tall, starts at 356.
    EXPECT_DOUBLE_EQ(window.end().y, 720.0 - 64.0);
    const auto* scroll = p->get_node_as<ScrollContainer>("Panel/VBox/Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(p->get_node_or_null("Panel/VBox/Scroll/SkillList/Row_Woodcutting"), nullptr);
    const Rect2 close = p->get_node_as<Button>("Panel/VBox/CloseButton")->get_global_rect();
    // Half a pixel is allowed for rounding in the layout.
    EXPECT_LE(close.end().y, window.end().y + 0.5);
    // The scrolling area ends where the button begins, so rows cannot cover it however many there
    // are.
    EXPECT_LE(scroll->get_global_rect().end().y, close.position.y + 0.5);

    click(p->get_node_as<Button>("Panel/VBox/CloseButton"));
    EXPECT_FALSE(p->is_visible());
}

class MasteryPanelTest : public HudTest {
protected:
    // Returns the window already open, as toggle() shows it. A test that needs it hidden toggles
    // once more.
    MasteryPanel* make() {
        MasteryPanel* p = add(std::make_unique<MasteryPanel>());
        p->toggle();
        return p;
    }
    // The page as flat text, in the same order as get_lines(), so an index here also finds the
    // label whose colour is to be checked. Each mastery gives a header followed by its echo lines.
    static std::vector<String> lines(const MasteryPanel* p) {
        std::vector<String> out;
        for (const Label* l : p->get_lines()) out.push_back(l->get_text());
        return out;
    }
    // Index of the page holding the mastery.
    static int page_of(const MasteryPanel* p, std::string_view mastery) {
        // Gives the first page that lists the mastery, or -1 when none does.
        for (size_t i = 0; i < p->get_pages().size(); ++i) {
            const auto& m = p->get_pages()[i].masteries;
            if (std::find(m.begin(), m.end(), mastery) != m.end()) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(MasteryPanelTest, TenPagesGuildsInOrderThenWeaponArts) {
    const MasteryPanel* p = make();
    ASSERT_EQ(p->get_pages().size(), 10u);
    // Guild pages stand in the database's own order, and with ten pages in all the last index, 9,
    // is left for Weapon Arts.
    for (size_t i = 0; i < MasteryDB::GUILDS.size(); ++i) {
        EXPECT_EQ(p->get_pages()[i].title, String(MasteryDB::GUILDS[i].name));
        EXPECT_TRUE(p->get_pages()[i].guild);
    }
    const MasteryPanel::Page& arts = p->get_pages().back();
    EXPECT_EQ(arts.title, "Weapon Arts");
    EXPECT_FALSE(arts.guild);
    EXPECT_EQ(arts.masteries, (std::vector<std::string_view>{"swordplay", "axemastery", "hammersmith",
                                                             "bowmanship", "crossbowmanship", "throwing"}));
    EXPECT_EQ(page_of(p, "calling"), page_of(p, "casting"));
    EXPECT_LT(page_of(p, "calling"), 9) << "the Will masteries only on their guild's page";
}

TEST_F(MasteryPanelTest, AGuildPageWithoutLevelsCountsEveryMemberAsLevelOne) {
    const MasteryPanel* p = make();
    const GuildDefinition& guild = MasteryDB::GUILDS[0];
    // No levels have been pushed yet, so this title rests on the defaults alone.
    EXPECT_EQ(p->get_title()->get_text(), str_format("%s   —   Guild Lv 2", String(guild.name).c_str()));
    const std::vector<String> shown = lines(p);
    const String first = ItemText::words(guild.masteries[0]);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], str_format("%s — Lv 1 (Apprentice)", first.c_str()));
    size_t headers = 0;
    for (const String& line : shown)
        if (line.find(" — Lv ") != String::npos) {
            ++headers;
            EXPECT_NE(line.find("(Apprentice)"), String::npos) << line;
        }
    // Comparing the count with the guild's own list catches a member left out, which the check on
    // each header would not notice.
    EXPECT_EQ(headers, guild.masteries.size());
}

TEST_F(MasteryPanelTest, EchoesUnderTheirRankLevelsAreEarnedOnlyByTheUnlockedList) {
    MasteryPanel* p = make();
    const int arts = 9;
    // Stepping back from page 0 wraps round to 9.
    p->step_page(-1);
    ASSERT_EQ(p->get_page_index(), arts) << "Prev on the first page goes to Weapon Arts";
    EXPECT_EQ(p->get_title()->get_text(), "Weapon Arts");
    // Swordplay at level 40 has earned nothing the server did not list.
    p->set_levels(Dictionary{{"swordplay", 40}, {"axemastery", "high"}});
    // Only one echo is listed, though level 40 is past the ranks at 10, 20 and 30. Relentless
    // therefore gets its tick while War Rhythm stays locked.
    p->set_echoes_unlocked({"relentless"});
    const std::vector<String> shown = lines(p);
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], "Swordplay — Lv 40 (Guildmaster)");
    EXPECT_EQ(shown[1], "    L10  Relentless  ✓");
    EXPECT_EQ(p->get_lines()[1]->get_font_color(), Color(0.55f, 1.0f, 0.6f));
    EXPECT_EQ(shown[2], "    L20   —") << "no echo at that rank level";
    EXPECT_EQ(shown[3], "    L30  War Rhythm  (locked)") << "level 40 alone earns nothing";
    EXPECT_EQ(p->get_lines()[3]->get_font_color(), Color(0.62f, 0.62f, 0.62f));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Axemastery — Lv 1 (Apprentice)"), shown.end())
        << "a level that is not a number counts as 1";

    // A single level pushed into the open window redraws it at once, and may go down as well as
    // up: 40 to 12 takes the rank from Guildmaster to Journeyman.
    p->set_mastery_level("swordplay", 12);
    EXPECT_EQ(lines(p)[0], "Swordplay — Lv 12 (Journeyman)");
    p->step_page(1);
    EXPECT_EQ(p->get_page_index(), 0) << "Next on Weapon Arts goes to the first guild";
    click(p->get_next_button());
    EXPECT_EQ(p->get_page_index(), 1);
    click(p->get_prev_button());
    EXPECT_EQ(p->get_page_index(), 0);
}

TEST_F(MasteryPanelTest, AHiddenWindowKeepsItsPageAndRebuildsWhenShown) {
    MasteryPanel* p = make();
    p->step_page(3);
    p->toggle();
    EXPECT_FALSE(p->is_visible());
    // Arrives while the window is hidden. The new level must be there on reopening, and the page
    // must still be 3 and not the first.
    p->set_mastery_level(String(MasteryDB::GUILDS[3].masteries[0]), 30);
    p->toggle();
    EXPECT_EQ(p->get_page_index(), 3);
    EXPECT_EQ(lines(p)[0],
              str_format("%s — Lv 30 (Master)", ItemText::words(MasteryDB::GUILDS[3].masteries[0]).c_str()));
}

TEST(SkillTreeNodeTest, UnlockedWinsThenPurchasableElseOutOfReach) {
    struct Case {
        bool unlocked, purchasable, disabled;
        Color tint;
    };
    const Case cases[] = {
        {true, true, true, SkillTreeNode::UNLOCKED_TINT},
        {true, false, true, SkillTreeNode::UNLOCKED_TINT},
        {false, true, false, Color(1.0f, 1.0f, 1.0f)},
        {false, false, true, SkillTreeNode::OUT_OF_REACH_TINT},
    };
    // The same node goes through every case, so each state must fully replace the last. The third
    // case has to enable a button the second left disabled, and the fourth has to disable it
    // again.
    SkillTreeNode node;
    for (const Case& c : cases) {
        // An unlocked node is disabled even when it is also purchasable, as there is nothing left
        // to buy.
        node.apply_state(c.unlocked, c.purchasable);
        EXPECT_EQ(node.is_disabled(), c.disabled) << c.unlocked << c.purchasable;
        EXPECT_EQ(node.modulate, c.tint) << c.unlocked << c.purchasable;
    }
}

}  // namespace

namespace {

// Adds nothing to the HUD fixture; it only gives these tests a suite name of their own.
class WillTutorialTest : public HudTest {};

TEST_F(WillTutorialTest, TheButtonWalksThePagesAndFinishHidesItOnce) {
    WillTutorial* t = add(std::make_unique<WillTutorial>());
    int completed = 0;
    // Counts every emission, so a signal fired twice would show as 2 and not pass as done.
    t->tutorial_completed.connect(t, [&completed] { ++completed; });
    EXPECT_FALSE(t->is_visible());
    t->show_tutorial();
    ASSERT_TRUE(t->is_visible());
    struct Step {
        const char* title;
        const char* page;
        const char* button;
    };
    const Step steps[] = {{"Your Will Awakens", "1 / 4", "Next"},
                          {"Offensive Spells", "2 / 4", "Next"},
                          {"Guardian Buffs", "3 / 4", "Next"},
                          {"Restoring Will", "4 / 4", "Finish"}};
    // Each page is checked before its click. Three clicks turn the page and the fourth finishes,
    // so the count must still be 0 when "4 / 4" is on show.
    for (const Step& s : steps) {
        EXPECT_EQ(t->get_title()->get_text(), s.title);
        EXPECT_FALSE(t->get_body()->get_text().empty()) << s.title;
        EXPECT_EQ(t->get_page_label()->get_text(), s.page);
        EXPECT_EQ(t->get_continue_button()->get_text(), s.button);
        EXPECT_EQ(completed, 0);
        click(t->get_continue_button());
    }
    EXPECT_FALSE(t->is_visible());
    EXPECT_EQ(completed, 1);
}

TEST_F(WillTutorialTest, ShowingItAgainStartsFromTheFirstPage) {
    WillTutorial* t = add(std::make_unique<WillTutorial>());
    t->show_tutorial();
    click(t->get_continue_button());
    click(t->get_continue_button());
    // Pages count from 0 here, so two clicks lead to 2, the page labelled "3 / 4".
    ASSERT_EQ(t->get_page(), 2);
    // Called while the tutorial is still open partway through, so the page must be reset by
    // showing it and not by finishing it.
    t->show_tutorial();
    EXPECT_EQ(t->get_page(), 0);
    EXPECT_EQ(t->get_title()->get_text(), "Your Will Awakens");
    EXPECT_EQ(t->get_continue_button()->get_text(), "Next");
}

}  // namespace
