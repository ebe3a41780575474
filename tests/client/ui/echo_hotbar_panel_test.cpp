// The echo buttons' states and which presses activate.
#include "client/ui/echo_hotbar_panel.h"

#include <gtest/gtest.h>

#include "client/ui/hotbar_slot.h"
#include "hud_fixture.h"

namespace {

class EchoHotbarTest : public HudTest {
protected:
    // Runs a frame before connecting, so tests start from a panel that has already been through
    // one update.
    EchoHotbarPanel* make() {
        EchoHotbarPanel* p = add(std::make_unique<EchoHotbarPanel>());
        frame();
        p->echo_slot_activated.connect(p, [this](int s) { activated.push_back(s); });
        return p;
    }
    std::vector<int> activated;
};

// The first slot begins open and the second locked. Labels use the first five letters of the name,
// so Relentless becomes "Relen". It charges by stacks, while Grit needs 12 WP.
TEST_F(EchoHotbarTest, ButtonsShowLockedEmptyUnknownStackingShortAndReady) {
    EchoHotbarPanel* p = make();
    EXPECT_EQ(p->get_button(0)->get_text(), "E1");
    EXPECT_EQ(p->get_button(1)->get_text(), "🔒");
    EXPECT_TRUE(p->get_button(1)->is_disabled());
    EXPECT_EQ(p->get_button(1)->tooltip_text, "Complete the Mastery Quest to unlock");

    p->apply_echo_state({"relentless", "grit"}, 2);
    EXPECT_EQ(p->get_button(0)->get_text(), "Relen\n0/3");
    EXPECT_EQ(p->get_button(0)->tooltip_text, "Relentless — 0/3 stacks");
    EXPECT_EQ(p->get_button(1)->get_text(), "Grit\n12WP");
    EXPECT_EQ(p->get_button(1)->tooltip_text, "Grit — Need 12 WP");
    click(p->get_button(0));
    EXPECT_TRUE(activated.empty()) << "not yet charged";

    // The charged flag alone shows as a full 3/3. Exactly 12 WP must be enough for Grit, so the
    // limit is inclusive.
    p->on_echo_charge_changed("relentless", true);
    p->update_wp(12);
    EXPECT_EQ(p->get_button(0)->get_text(), "Relen\n3/3");
    EXPECT_EQ(p->get_button(1)->get_text(), "Grit\n✓");
    EXPECT_EQ(p->get_button(1)->tooltip_text, "Grit — Ready");
    click(p->get_button(0));
    click(p->get_button(1));
    EXPECT_EQ(activated, (std::vector<int>{0, 1}));

    // Activation empties the stacks, and the 5 WP it reports is below Grit's 12, so both slots
    // fall back.
    p->on_echo_activated("relentless", 5);
    EXPECT_EQ(p->get_button(0)->get_text(), "Relen\n0/3");
    EXPECT_EQ(p->get_button(1)->get_text(), "Grit\n12WP");
    // An unknown id still takes the slot and shows "?", while slot 7 is out of range and changes
    // nothing.
    p->on_echo_equipped(1, "not_an_echo");
    p->on_echo_equipped(7, "grit");
    EXPECT_EQ(p->get_button(1)->get_text(), "?");
    p->apply_echo_state({"grit"}, 1);
    EXPECT_EQ(p->get_button(1)->get_text(), "🔒") << "a closed slot locks again";
}

}  // namespace
