// The Will bar and its slot buttons, driven through their presses and pushed state.
#include "client/ui/will_hotbar_panel.h"

#include <gtest/gtest.h>

#include <set>

#include "client/ui/spell_slot_button.h"
#include "client/ui/will_icons.h"
#include "hud_fixture.h"
#include "placeholder_will_icons.h"
#include "platform/render/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "shared/buff_db.h"
#include "shared/echo_db.h"
#include "shared/spell_db.h"

namespace {

// Fills the slots of a WillHotbarPanel, pushes will points and spell, buff and echo notices into
// it, and reads back labels, tooltips, tints and signals. The fixture makes a bar and runs one
// frame before a test uses it. The bar combines what a slot holds with the state pushed so far, so
// the order of the calls decides what a check sees. The last two tests need no bar and check icon
// paths and placeholder pictures against the spell, buff and echo tables. Colours are compared by
// channel within 1e-4, so small float differences do not fail a test.
bool same_color(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class WillBarTest : public HudTest {
protected:
    // Hands the bar over to the tree and returns a plain pointer for the test to use. The frame
    // runs before the slots are touched.
    WillHotbarPanel* make_bar() {
        WillHotbarPanel* bar = add(std::make_unique<WillHotbarPanel>());
        frame();
        return bar;
    }
    // Reads the button's own label, so it shows what was drawn into the slot rather than the
    // stored record.
    static String label_of(WillHotbarPanel* bar, int slot) {
        return bar->get_slot_button(slot)->get_slot_label()->get_text();
    }
};

TEST_F(WillBarTest, EachKindOfSlotShowsItsLabelTooltipAndTint) {
    struct Row {
        const char* what;
        const char* type;
        const char* id;
        const char* label;
        const char* tooltip;
        Color tint;
    };
    const Row rows[] = {
        {"empty", "", "", "+", "Tap to assign", Color(1, 1, 1, 0.5f)},
        {"spell", "spell", "bolt_i", "Energ", "Energy Bolt I (3 WP)", Color(1, 1, 1)},
        {"unknown spell shows its id", "spell", "zap", "zap", "zap (0 WP)", Color(1, 1, 1)},
        {"idle buff", "buff", "steady_aim", "Steady", "Steady Aim", Color(0.8f, 0.8f, 1.0f)},
        {"echo without cost or stacks", "echo", "wellspring", "Wells\n8WP", "Wellspring\n8 WP",
         Color(1.0f, 0.4f, 0.4f, 0.9f)},
        {"stacking echo", "echo", "relentless", "Relen\n0/3", "Relentless\n14 WP",
         Color(0.8f, 0.8f, 1.0f, 0.9f)},
        {"unknown echo", "echo", "nope", "nope\n✓", "nope\n0 WP", Color(0.7f, 1.0f, 0.7f)},
    };
    WillHotbarPanel* bar = make_bar();
    for (const Row& r : rows) {
        // Slot 0 is rewritten for each row, so a label, tooltip or tint left over from the row
        // before would show up.
        bar->set_slot(0, r.type, r.id);
        SpellSlotButton* b = bar->get_slot_button(0);
        EXPECT_EQ(b->get_slot_label()->get_text(), r.label) << r.what;
        EXPECT_EQ(b->tooltip_text, r.tooltip) << r.what;
        EXPECT_TRUE(same_color(b->modulate, r.tint)) << r.what;
    }
    // The unknown echo is still drawn under its id, but the lookup leaves a line in the log.
    EXPECT_TRUE(logs.has("[EchoDB] Unknown echo id: nope"));
}

TEST_F(WillBarTest, ZeroMaximumKeepsTheBarAtOne) {
    WillHotbarPanel* bar = make_bar();
    // The label keeps the true figures, 0/0, while the bar's maximum is held at 1, so the bar is
    // not left with an empty range.
    bar->update_wp(0, 0);
    EXPECT_EQ(bar->get_wp_label()->get_text(), "0/0");
    EXPECT_DOUBLE_EQ(bar->get_wp_bar()->max_value, 1.0);
    bar->update_wp(7, 20);
    EXPECT_EQ(bar->get_wp_label()->get_text(), "7/20");
    EXPECT_DOUBLE_EQ(bar->get_wp_bar()->get_value(), 7.0);
}

TEST_F(WillBarTest, AnEchoTurnsReadyWhenWillPointsReachItsCostAndAfterUseFallsBack) {
    WillHotbarPanel* bar = make_bar();
    bar->set_slot(2, "echo", "grit");  // cost 12, no stacks
    // One point short of the cost of 12, so the slot shows the cost.
    bar->update_wp(11, 50);
    EXPECT_EQ(label_of(bar, 2), "Grit\n12WP");
    // Exactly the cost is enough, which pins the comparison as at least and not more than.
    bar->update_wp(12, 50);
    EXPECT_EQ(label_of(bar, 2), "Grit\n✓");
    // The activation's WP counts for the cost test, the bar keeps its value.
    bar->notify_echo_activated("grit", 3);
    EXPECT_EQ(label_of(bar, 2), "Grit\n12WP");
    EXPECT_EQ(bar->get_wp_label()->get_text(), "12/50");
}

TEST_F(WillBarTest, AStackingEchoChargesAndEmptiesOnUse) {
    WillHotbarPanel* bar = make_bar();
    // Far more than the cost of 14, so the missing charge is what keeps the echo from being ready.
    bar->update_wp(100, 100);
    bar->set_slot(1, "echo", "relentless");
    bar->set_slot(4, "echo", "relentless");
    EXPECT_EQ(label_of(bar, 1), "Relen\n0/3");
    // One charged notice takes the count straight from 0/3 to 3/3, in both slots that hold the
    // echo.
    bar->notify_echo_charge("relentless", true);
    for (int slot : {1, 4}) {
        EXPECT_EQ(label_of(bar, slot), "Relen\n3/3");
        EXPECT_TRUE(same_color(bar->get_slot_button(slot)->modulate, Color(1.0f, 0.9f, 0.2f)));
    }
    // 86 is 100 less the cost of 14 and would still pay for another use, so the fall to 0/3 comes
    // from the spent charge and not from the points.
    bar->notify_echo_activated("relentless", 86);
    EXPECT_EQ(label_of(bar, 4), "Relen\n0/3");
}

TEST_F(WillBarTest, TheSameSpellInTwoSlotsLightsBothAndBuffsFollowTheirState) {
    WillHotbarPanel* bar = make_bar();
    bar->set_slot(0, "spell", "bolt_i");
    bar->set_slot(3, "spell", "bolt_i");
    bar->set_slot(1, "spell", "lance_i");
    bar->set_slot(2, "buff", "iron_skin");
    std::vector<String> used;
    // Answers the request from inside the signal, so the bar has to cope with being updated while
    // it is still handling the press.
    bar->use_spell_requested.connect(bar, [&](const String& id) {
        used.push_back(id);
        bar->notify_active_spell(id);
    });
    click(bar->get_slot_button(3));
    // One press sends one request, although two slots hold the spell.
    EXPECT_EQ(used, std::vector<String>{"bolt_i"});
    const Color cyan(0.5f, 0.9f, 1.0f);
    EXPECT_TRUE(same_color(bar->get_slot_button(0)->modulate, cyan));
    EXPECT_TRUE(same_color(bar->get_slot_button(3)->modulate, cyan));
    EXPECT_TRUE(same_color(bar->get_slot_button(1)->modulate, Color(1, 1, 1)));

    bar->notify_buff_state("iron_skin", true);
    EXPECT_TRUE(same_color(bar->get_slot_button(2)->modulate, Color(0.4f, 1.0f, 0.4f)));
    bar->notify_buff_state("iron_skin", false);
    EXPECT_TRUE(same_color(bar->get_slot_button(2)->modulate, Color(0.8f, 0.8f, 1.0f)));
    // An empty id stands for no active spell and takes the tint off again.
    bar->notify_active_spell("");
    EXPECT_TRUE(same_color(bar->get_slot_button(0)->modulate, Color(1, 1, 1)));
}

TEST_F(WillBarTest, PressesAskForThePickerOrUseWhatTheSlotHolds) {
    WillHotbarPanel* bar = make_bar();
    std::vector<String> events;
    bar->assign_slot_requested.connect(bar, [&](int s) { events.push_back(str_format("assign %d", s)); });
    bar->use_spell_requested.connect(bar, [&](const String& id) { events.push_back("spell " + id); });
    bar->use_buff_requested.connect(bar, [&](const String& id) { events.push_back("buff " + id); });
    bar->use_echo_requested.connect(bar, [&](const String& id) { events.push_back("echo " + id); });
    bar->set_slot(1, "buff", "iron_skin");
    bar->set_slot(2, "echo", "grit");
    bar->set_slot(3, "spell", "nova_i");
    // Slots 0 and 4 were left empty and ask for the picker. The presses run from left to right, so
    // the list of events also shows which slot sent what.
    for (int i = 0; i < WillHotbarPanel::SLOT_COUNT; ++i) click(bar->get_slot_button(i));
    EXPECT_EQ(events,
              (std::vector<String>{"assign 0", "buff iron_skin", "echo grit", "spell nova_i", "assign 4"}));
}

TEST_F(WillBarTest, SlotsOutsideTheRowAreIgnoredAndRecordsAreCopies) {
    WillHotbarPanel* bar = make_bar();
    // -1 and 5 lie just outside the row, which runs from 0 to 4.
    bar->set_slot(-1, "spell", "bolt_i");
    bar->set_slot(5, "spell", "bolt_i");
    bar->set_slot(4, "buff", "iron_skin");
    const auto slots = bar->get_slots();
    // If -1 were clamped to 0, the spell would show up here in the first slot.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)], (WillHotbarPanel::WillSlot{"", ""}));
    EXPECT_EQ(slots[4], (WillHotbarPanel::WillSlot{"buff", "iron_skin"}));
}

TEST_F(WillBarTest, AnIconReplacesTheNameButAnEchoKeepsItsStatusLine) {
    Image img(8, 8);
    img.fill(Color(0.2f, 0.9f, 0.3f));
    write_png("assets/will/bolt_i.png", img);
    write_png("assets/will/relentless.png", img);
    // A missing file is remembered, as the single log line below shows, so an earlier test could
    // have marked these ids as missing. This has to come after the files are written and before
    // the bar looks for them.
    WillIcons::forget_missing();
    WillHotbarPanel* bar = make_bar();
    bar->set_slot(0, "spell", "bolt_i");
    bar->set_slot(1, "echo", "relentless");
    bar->set_slot(2, "spell", "lance_i");  // no file: the short name stays
    EXPECT_TRUE(bar->get_slot_button(0)->get_icon_rect()->get_texture());
    EXPECT_EQ(label_of(bar, 0), "");
    // The picture takes the place of the name, but the count has no other place to appear and
    // stays.
    EXPECT_EQ(label_of(bar, 1), "0/3");
    EXPECT_EQ(label_of(bar, 2), "Energ");
    EXPECT_FALSE(bar->get_slot_button(2)->get_icon_rect()->get_texture());
    // This and the next call make the bar redraw, which would log the missing icon again if it
    // were not remembered.
    bar->update_wp(3, 10);
    bar->notify_active_spell("lance_i");
    EXPECT_EQ(logs.count_containing("[WillIcons] No icon at assets/will/lance_i.png"), 1u)
        << "once, however often it redraws";
    // The total is also 1, so the two icons that were found logged nothing.
    EXPECT_EQ(logs.count_containing("[WillIcons]"), 1u);
    bar->set_slot(0, "", "");
    EXPECT_FALSE(bar->get_slot_button(0)->get_icon_rect()->get_texture()) << "an emptied slot drops its icon";
}

TEST(WillIconsTest, PathsComeOnlyFromCatalogueIds) {
    EXPECT_EQ(WillIcons::icon_path("spell", "bolt_i"), "assets/will/bolt_i.png");
    EXPECT_EQ(WillIcons::icon_path("buff", "iron_skin"), "assets/will/iron_skin.png");
    EXPECT_EQ(WillIcons::icon_path("echo", "grit"), "assets/will/grit.png");
    // An id that is not in the table gives an empty path, so its text is not built into a file
    // name.
    EXPECT_EQ(WillIcons::icon_path("spell", "../../etc/passwd"), "");
    EXPECT_EQ(WillIcons::icon_path("buff", "bolt_i"), "") << "an id of another table";
    // A type other than spell, buff or echo gives an empty path too, even with an id that one of
    // the tables knows.
    EXPECT_EQ(WillIcons::icon_path("item", "grit"), "");
}

TEST(WillIconsTest, ThePlaceholderWorldDrawsADistinctIconForEveryTableId) {
    const auto icons = PlaceholderWillIcons::images();
    std::set<std::string> paths;
    // Holds the raw pixels. Equal pictures collapse into one entry, so the set is as large as the
    // list just when no two are alike.
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& [path, img] : icons) {
        paths.insert(path);
        pictures.insert(img.data());
        EXPECT_EQ(img.get_size(), Vector2i(PlaceholderWillIcons::SIZE, PlaceholderWillIcons::SIZE)) << path;
    }
    // Built from the tables through the same icon_path the bar's icons use, so a new row without a
    // picture fails, and so does a picture without a row.
    std::set<std::string> expected;
    for (const SpellDefinition& row : SpellDB::SPELLS) expected.insert(WillIcons::icon_path("spell", row.id));
    for (const BuffDefinition& row : BuffDB::BUFFS) expected.insert(WillIcons::icon_path("buff", row.id));
    for (const EchoDefinition& row : EchoDB::ECHOES) expected.insert(WillIcons::icon_path("echo", row.id));
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(pictures.size(), icons.size()) << "no two icons are the same picture";
}

}  // namespace
