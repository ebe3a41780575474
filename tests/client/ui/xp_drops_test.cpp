// XP drops: the text of a drop, how drops that arrive together stack, and a drop's life.
#include "client/ui/xp_drops.h"

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "platform/ui/label.h"

namespace {

// Checks XP drops by adding them to a live XpDrops node, stepping the clock and reading the labels
// in its column. Tests that need a node build their own with make_drops, which runs one frame
// before handing it over. They then call shown for the labels as they stand at that moment; the
// list is a snapshot, so it is taken again after a later add.
class XpDropsTest : public HudTest {
protected:
    XpDrops* make_drops() {
        XpDrops* drops = add(std::make_unique<XpDrops>());
        frame();
        return drops;
    }
    // The drops now on screen, oldest first.
    static std::vector<Label*> shown(const XpDrops* drops) {
        std::vector<Label*> out;
        for (const auto& child : drops->get_column()->get_children()) {
            auto* label = dynamic_cast<Label*>(child.get());
            // The template is a Label too, so it is left out by address. A finished drop can
            // remain a child until its queued deletion is carried out.
            if (label && label != drops->get_template() && !label->is_queued_for_deletion())
                out.push_back(label);
        }
        return out;
    }
};

TEST_F(XpDropsTest, SkillNamesAreWrittenAsCapitalisedWords) {
    // Underscores become spaces even at the ends, and a letter after a digit starts no new word,
    // so "ranged2x" keeps its small x.
    const std::pair<const char*, const char*> cases[] = {
        {"mining", "Mining"},
        {"fire_making", "Fire Making"},
        {"WOODCUTTING", "Woodcutting"},
        {"a_b_c", "A B C"},
        {"", ""},
        {"_will_", " Will "},
        {"ranged2x", "Ranged2x"},
        {"café_au", "Café Au"},
    };
    for (const auto& [skill, words] : cases) EXPECT_EQ(XpDrops::skill_words(skill), words) << skill;
}

TEST_F(XpDropsTest, ANonPositiveAmountShowsNothing) {
    XpDrops* drops = make_drops();
    drops->add(0, "mining");
    drops->add(-4, "mining");
    EXPECT_TRUE(shown(drops).empty());
    EXPECT_EQ(drops->get_recent_count(), 0);
}

TEST_F(XpDropsTest, DropsTogetherStackInRowsAndALaterOneStartsAtTheBaseRow) {
    XpDrops* drops = make_drops();
    const double base = drops->get_column()->get_size().y - XpDrops::ROW_PX;
    drops->add(35, "mining");
    drops->add(12, "fire_making");
    std::vector<Label*> now = shown(drops);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->get_text(), "+35 Mining");
    EXPECT_EQ(now[1]->get_text(), "+12 Fire Making");
    EXPECT_TRUE(now[0]->is_visible());
    EXPECT_DOUBLE_EQ(now[0]->offset_top, base);
    EXPECT_DOUBLE_EQ(now[1]->offset_top, base + XpDrops::ROW_PX);

    // They rise together, keeping their 20 pixels.
    run_for(0.3);
    EXPECT_NEAR(now[1]->offset_top - now[0]->offset_top, XpDrops::ROW_PX, 1e-9);
    EXPECT_LT(now[0]->offset_top, base);
    // The first two have moved off the base row by now, so this one starts there and not at base +
    // 2 * ROW_PX.
    drops->add(5, "will");
    now = shown(drops);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_DOUBLE_EQ(now[2]->offset_top, base);
}

TEST_F(XpDropsTest, ADropRisesFadesInItsLastPartAndIsFreed) {
    XpDrops* drops = make_drops();
    const double base = drops->get_column()->get_size().y - XpDrops::ROW_PX;
    drops->add(35, "mining");
    Label* drop = shown(drops).at(0);
    NodeRef<Label> ref(drop);

    run_for(0.95);
    EXPECT_FLOAT_EQ(drop->modulate.a, 1.0f);
    // Quadratic ease-out: past half the rise at half the life.
    EXPECT_LT(drop->offset_top, base - XpDrops::RISE_PX * 0.7);
    run_for(0.45);  // 1.4 s
    EXPECT_GT(drop->modulate.a, 0.2f);
    EXPECT_LT(drop->modulate.a, 0.8f);
    run_for(0.39);  // 1.79 s
    // The raw pointer dangles once the drop is freed, so the reference is checked before the label
    // is read again.
    ASSERT_TRUE(ref.get());
    EXPECT_NEAR(drop->offset_top, base - XpDrops::RISE_PX, 0.1);
    run_for(0.05);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
