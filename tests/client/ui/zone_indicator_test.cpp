// The combat-zone badge: its three looks, when it pulses, and the phone's press-to-read label.
#include "client/ui/zone_indicator.h"

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "platform/ui/label.h"

namespace {

// Drives a ZoneIndicator through update and clicks, then reads its icon, label, tooltip and scale.
// Every test gets a fresh badge from make_badge, which runs a frame so that the badge is in the
// tree with its starting look before the first update. Pulses and the phone label run on the
// stepped clock, so the lengths passed to run_for decide which side of a deadline each check falls
// on.
class ZoneBadgeTest : public HudTest {
protected:
    ZoneIndicator* make_badge() {
        auto badge = std::make_unique<ZoneIndicator>();
        badge->set_rect(Rect2(100, 100, 168, 24));
        ZoneIndicator* added = add(std::move(badge));
        frame();
        return added;
    }
};

TEST_F(ZoneBadgeTest, LooksArePickedPvpFirst) {
    struct Case {
        const char* type;
        bool pvp;
        const char* icon;
        Color color;
        const char* label;
        const char* tooltip;
    };
    // The PvP flag beats the type, so "multi" with the flag set still reads "PvP Zone". Without it
    // only the exact text "multi" gives the multi look; an empty type and the capitalised "Multi"
    // both fall back to single combat.
    const Case cases[] = {
        {"single", true, "⚔⚔💀", Color(1.0f, 0.2f, 0.2f), "PvP Zone",
         "PvP Zone — other players can attack you"},
        {"multi", true, "⚔⚔💀", Color(1.0f, 0.2f, 0.2f), "PvP Zone",
         "PvP Zone — other players can attack you"},
        {"multi", false, "⚔⚔", Color(1.0f, 0.6f, 0.1f), "Multi Combat",
         "Multi Combat — multiple enemies can attack you"},
        {"single", false, "⚔", Color(0.7f, 0.7f, 0.7f), "Single Combat", "Single Combat"},
        {"", false, "⚔", Color(0.7f, 0.7f, 0.7f), "Single Combat", "Single Combat"},
        {"Multi", false, "⚔", Color(0.7f, 0.7f, 0.7f), "Single Combat", "Single Combat"},
    };
    ZoneIndicator* badge = make_badge();
    for (const Case& c : cases) {
        // Through a different state first, so every case is a change.
        badge->update("other", !c.pvp);
        badge->update(c.type, c.pvp);
        EXPECT_EQ(badge->get_icon()->get_text(), c.icon) << c.type << c.pvp;
        EXPECT_EQ(badge->get_icon()->get_font_color(), c.color) << c.type << c.pvp;
        EXPECT_EQ(badge->get_label()->get_text(), c.label) << c.type << c.pvp;
        EXPECT_EQ(badge->tooltip_text, c.tooltip) << c.type << c.pvp;
    }
}

TEST_F(ZoneBadgeTest, TheFirstUpdatePulsesEvenInASingleCombatZoneAndRepeatsDoNot) {
    ZoneIndicator* badge = make_badge();
    EXPECT_EQ(badge->get_label()->get_text(), "Single Combat");
    EXPECT_FALSE(badge->is_pulsing()) << "entering the tree shows the look without a pulse";

    // The look is already the single-combat one, so this pulse comes from the first update itself
    // and not from a visible change.
    badge->update("single", false);
    EXPECT_TRUE(badge->is_pulsing());
    run_for(0.1);
    EXPECT_NEAR(badge->scale.x, ZoneIndicator::PULSE_SCALE, 0.02);
    // The pulse grows about the badge's middle, so the badge stays where it was.
    const Vector2 middle = badge->get_size() * 0.5;
    // The middle is (84, 12) in the badge, so it must stay at x = 184. Scaling about the top-left
    // corner would push it right by 84 times the extra scale.
    EXPECT_NEAR(badge->get_global_transform().xform(middle).x, 100 + middle.x, 1e-6);
    run_for(0.16);
    EXPECT_FALSE(badge->is_pulsing());
    EXPECT_EQ(badge->scale, Vector2(1.0, 1.0));

    badge->update("single", false);
    EXPECT_FALSE(badge->is_pulsing());
}

TEST_F(ZoneBadgeTest, LeavingAPvpTileForAMultiTilePulsesIntoTheMultiLook) {
    ZoneIndicator* badge = make_badge();
    badge->update("multi", true);
    // Lets the first pulse run out, so the one seen below can only come from the second update,
    // where the flag alone changes.
    run_for(0.3);
    EXPECT_EQ(badge->get_label()->get_text(), "PvP Zone");
    badge->update("multi", false);
    EXPECT_TRUE(badge->is_pulsing());
    EXPECT_EQ(badge->get_label()->get_text(), "Multi Combat");
}

TEST_F(ZoneBadgeTest, OnAPhoneAPressShowsTheLabelForTwoSecondsFromTheLastPress) {
    // Phone mode is set before the badge is built, so it is in force when the badge enters the
    // tree.
    as_phone();
    ZoneIndicator* badge = make_badge();
    badge->update("multi", false);
    EXPECT_FALSE(badge->get_label()->is_visible());
    EXPECT_EQ(badge->tooltip_text, "");

    click(badge);
    EXPECT_TRUE(badge->get_label()->is_visible());
    run_for(1.5);
    click(badge);
    // This is 3.4 s after the first press but 1.9 s after the second, so a deadline left over from
    // the first would have hidden the label already. The next 0.2 s passes the second deadline.
    run_for(1.9);
    EXPECT_TRUE(badge->get_label()->is_visible()) << "the second press starts the two seconds again";
    run_for(0.2);
    EXPECT_FALSE(badge->get_label()->is_visible());
}

TEST_F(ZoneBadgeTest, OnADesktopPressesLeaveTheLabelAlone) {
    ZoneIndicator* badge = make_badge();
    badge->get_label()->hide();  // as a scene might have it
    click(badge);
    // Longer than the phone's two seconds, so a timer started by the press would have run out by
    // now.
    run_for(2.5);
    EXPECT_FALSE(badge->get_label()->is_visible());
    badge->get_label()->show();
    run_for(2.5);
    EXPECT_TRUE(badge->get_label()->is_visible());
}

}  // namespace
