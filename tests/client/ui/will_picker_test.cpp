// The Will picker's sections by Will level, its echo list and the spell-first list, chosen
// through real presses.
#include "client/ui/will_picker.h"

#include <gtest/gtest.h>

#include "client/ui/spell_slot_button.h"
#include "hud_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/label.h"

namespace {

// Opens the Will picker at different levels and with different echoes, reads its list back as
// text, and chooses entries through real presses. The picker has two ways in: open lists what can
// go into a given slot, and open_for_spell lists the slots a given spell can go into. Both end in
// the same item_selected signal with slot, type and id. Tests run a frame after opening so that
// the entries are laid out before they are measured or pressed.
class WillPickerTest : public HudTest {
protected:
    WillPicker* make_picker() {
        WillPicker* p = add(std::make_unique<WillPicker>());
        frame();
        return p;
    }
    // The list as text: headers and grey lines as they read, a grid as "[n]".
    static std::vector<String> outline(WillPicker* p) {
        std::vector<String> out;
        // Tries label, grid and button in turn. An entry that is none of these is left out of the
        // text.
        for (Control* c : p->get_entries()) {
            if (auto* l = dynamic_cast<Label*>(c)) {
                out.push_back(l->get_text());
            } else if (auto* g = dynamic_cast<GridContainer*>(c)) {
                out.push_back(str_format("[%zu]", g->get_child_count()));
            } else if (auto* b = dynamic_cast<Button*>(c)) {
                out.push_back(b->get_text());
            }
        }
        return out;
    }
    // Counts just the grids, so headers and grey lines do not shift the index: 0 is spells, 1
    // buffs and 2 echoes. Gives null when there are fewer grids or the child is not a slot button.
    static SpellSlotButton* entry(WillPicker* p, size_t grid_index, int i) {
        size_t seen = 0;
        for (Control* c : p->get_entries()) {
            auto* g = dynamic_cast<GridContainer*>(c);
            if (!g) continue;
            if (seen++ == grid_index) return dynamic_cast<SpellSlotButton*>(g->get_child(i));
        }
        return nullptr;
    }
};

TEST_F(WillPickerTest, SectionsFollowTheWillLevel) {
    struct Row {
        int level;
        std::vector<String> echoes;
        std::vector<String> outline;
    };
    // At level 0 the empty grids stay and a grey line follows each. The echoes section appears
    // just when echoes are passed in, and the unknown id is dropped, so three ids give two
    // entries.
    const Row rows[] = {
        {0,
         {},
         {"— Spells —", "[0]", "No spells unlocked yet (need Will lv 1+)", "— Buffs —", "[0]",
          "Unlock buffs by raising your Will level"}},
        {1, {}, {"— Spells —", "[1]", "— Buffs —", "[9]"}},
        {20, {}, {"— Spells —", "[5]", "— Buffs —", "[15]"}},
        {40,
         {"grit", "no_such_echo", "relentless"},
         {"— Spells —", "[8]", "— Buffs —", "[21]", "— Echoes —", "[2]"}},
    };
    WillPicker* p = make_picker();
    EXPECT_FALSE(p->is_visible()) << "hidden until opened";
    // One picker is opened again for each row, so entries left from the row before would spoil the
    // outline.
    for (const Row& r : rows) {
        p->open(2, r.level, r.echoes);
        frame();
        EXPECT_TRUE(p->is_visible());
        EXPECT_EQ(outline(p), r.outline) << "Will level " << r.level;
    }
    // Slots count from 0 in the code and from 1 on screen, so slot 2 reads as Slot 3.
    EXPECT_EQ(p->get_title()->get_text(), "Assign to Slot 3");
}

TEST_F(WillPickerTest, EntriesShowShortNamesAndTheirFiguresInTooltips) {
    WillPicker* p = make_picker();
    p->open(0, 20, {"relentless"});
    frame();
    SpellSlotButton* bolt = entry(p, 0, 0);
    // Level 20 unlocks five spells, so index 4 is the last of them.
    SpellSlotButton* last_spell = entry(p, 0, 4);
    SpellSlotButton* buff = entry(p, 1, 0);
    SpellSlotButton* echo = entry(p, 2, 0);
    // One assert for the four pointers, since a missing grid or entry gives null and they are
    // dereferenced below.
    ASSERT_TRUE(bolt && last_spell && buff && echo);
    // Names are cut to seven characters here, so the space after Energy is kept.
    EXPECT_EQ(bolt->get_slot_label()->get_text(), "Energy ");
    EXPECT_EQ(bolt->tooltip_text, "Energy Bolt I\n3 WP  •  lv 1");
    EXPECT_EQ(last_spell->tooltip_text, "Energy Bolt II\n7 WP  •  lv 18");
    EXPECT_EQ(buff->get_slot_label()->get_text(), "Steady ");
    EXPECT_EQ(buff->tooltip_text, "Steady Aim\nT1  •  1 WP/tick");
    EXPECT_EQ(echo->get_slot_label()->get_text(), "Relentl");
    // Finding the text at position 0 means that the tooltip starts with it. The rest of the echo's
    // description is left open.
    EXPECT_EQ(echo->tooltip_text.rfind("Relentless\n14 WP  •  Land three hits", 0), 0u);
    EXPECT_GE(bolt->get_size().x, WillPicker::ENTRY_PX);
}

TEST_F(WillPickerTest, ChoosingHidesThenHandsBackTheSlotAndCloseChoosesNothing) {
    WillPicker* p = make_picker();
    std::vector<String> chosen;
    // The check runs inside the handler, so it pins the order: the picker hides first and then
    // tells the choice.
    p->item_selected.connect(p, [&](int slot, const String& type, const String& id) {
        EXPECT_FALSE(p->is_visible()) << "hidden before the choice is told";
        chosen.push_back(str_format("%d %s %s", slot, type.c_str(), id.c_str()));
    });
    p->open(3, 40, {"grit"});
    frame();
    click(entry(p, 0, 1));
    p->open(1, 40, {"grit"});
    frame();
    // Grid 1 holds the buffs, and its second entry is iron_skin.
    click(entry(p, 1, 1));
    p->open(4, 1, {"grit"});  // few enough entries that the echo is on screen without scrolling
    frame();
    click(entry(p, 2, 0));
    EXPECT_EQ(chosen, (std::vector<String>{"3 spell lance_i", "1 buff iron_skin", "4 echo grit"}));
    p->open(0, 1);
    frame();
    click(p->get_close_button());
    EXPECT_FALSE(p->is_visible());
    // Still the three choices from before, so closing sent none.
    EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(WillPickerTest, TheSpellFirstListNamesWhatEachSlotHolds) {
    WillPicker* p = make_picker();
    // Value-initialised, so slot 0 stays empty and gives the line marked as empty.
    std::array<WillHotbarPanel::WillSlot, WillHotbarPanel::SLOT_COUNT> slots{};
    slots[1] = {"spell", "nova_i"};
    slots[2] = {"buff", "iron_skin"};
    slots[3] = {"echo", "grit"};
    // Not in the echo table, so the list falls back to showing the id.
    slots[4] = {"echo", "gone_echo"};
    p->open_for_spell("bolt_ii", 20, slots);
    frame();
    EXPECT_EQ(p->get_title()->get_text(), "Assign Energy Bolt II to:");
    EXPECT_EQ(outline(p),
              (std::vector<String>{"Slot 1  (empty)", "Slot 2  ← Energy Nova I", "Slot 3  ← Iron Skin",
                                   "Slot 4  ← Grit", "Slot 5  ← gone_echo"}));
    std::vector<String> chosen;
    p->item_selected.connect(p, [&](int slot, const String& type, const String& id) {
        chosen.push_back(str_format("%d %s %s", slot, type.c_str(), id.c_str()));
    });
    // This list has no headers, so the entry index is the slot index. Slot 2 already holds a buff,
    // and choosing it still hands back the slot with the new spell.
    click(p->get_entries()[2]);
    EXPECT_EQ(chosen, std::vector<String>{"2 spell bolt_ii"});
    EXPECT_FALSE(p->is_visible());
}

}  // namespace
