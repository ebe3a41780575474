// The echo window's three sections, Swap and Equip choosing their slot, and the echo state it
// keeps while hidden.
#include "client/ui/echo_panel.h"

#include <gtest/gtest.h>

#include "client/ui/item_row.h"
#include "hud_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/h_separator.h"
#include "platform/ui/label.h"
#include "shared/echo_db.h"
#include "support/log_capture.h"

namespace {

// One equip request as the panel emitted it. Slots count from 0 here, while the window's text
// counts them from 1.
struct Equip {
    int slot;
    String id;
    bool operator==(const Equip&) const = default;
};

class EchoPanelTest : public HudTest {
protected:
    // The panel is left hidden, so a test can apply state first and open it afterwards with
    // toggle.
    EchoPanel* make() {
        EchoPanel* p = add(std::make_unique<EchoPanel>());
        p->echo_equip_confirmed.connect(p, [this](int s, const String& id) { asked.push_back({s, id}); });
        return p;
    }
    // Builds a payload that carries all three keys. Payloads with a key left out are written by
    // hand in the last test.
    static Dictionary state(const Array& equipped, int available, const Array& unlocked) {
        return Dictionary{{"echo_slots_equipped", equipped},
                          {"echo_slots_available", available},
                          {"echoes_unlocked", unlocked}};
    }
    // Each line as text: a row is "label | button", a separator "---".
    static std::vector<String> lines(const EchoPanel* p) {
        std::vector<String> out;
        for (Control* line : p->get_lines()) {
            // A locked slot is a plain label, so its line has no " | " part, and that is how tests
            // see that it offers no button. A control of any other type adds nothing to the list.
            if (auto* row = dynamic_cast<ItemRow*>(line)) {
                out.push_back(row->get_label()->get_text() + " | " + row->get_button()->get_text());
            } else if (dynamic_cast<HSeparator*>(line)) {
                out.push_back("---");
            } else if (auto* label = dynamic_cast<Label*>(line)) {
                out.push_back(label->get_text());
            }
        }
        return out;
    }
    // The index counts every line, headings and separators included, so slot 1 is at 1 and slot 2
    // at 2. The result is null when that line is not an item row, and the index must lie within
    // the list.
    static ItemRow* row_at(const EchoPanel* p, size_t index) {
        return dynamic_cast<ItemRow*>(p->get_lines()[index]);
    }
    std::vector<Equip> asked;
};

TEST_F(EchoPanelTest, ALockedSecondSlotHasNoButtonAndNothingUnlockedListsEveryEchoAsUpcoming) {
    EchoPanel* p = make();
    EXPECT_FALSE(p->is_open());
    p->toggle();
    ASSERT_TRUE(p->is_open());
    const std::vector<String> shown = lines(p);
    // The 3 is the first heading and its two slot lines, the 2 is a separator and the Upcoming
    // heading, and every echo in the table follows.
    ASSERT_EQ(shown.size(), 3u + 2u + EchoDB::ECHOES.size());
    EXPECT_EQ(shown[0], "Equipped Echoes");
    EXPECT_EQ(shown[1], "Slot 1: Empty | Swap");
    EXPECT_EQ(shown[2], "Slot 2: [LOCKED — reach level 20 in any mastery]");
    EXPECT_EQ(shown[3], "---") << "no banked section without an unlocked echo";
    EXPECT_EQ(shown[4], "Upcoming Echoes");
    const EchoDefinition& first = EchoDB::ECHOES[0];
    const EchoMasteryBinding& binding = EchoDB::get_binding(first.id);
    // Rebuilds the upcoming line from the table, with the mastery's first letter raised, so a
    // change to the data does not break the test. The String temporaries live until the whole call
    // ends, which keeps their c_str pointers valid.
    EXPECT_EQ(shown[5], str_format("[%c%s Lv%d] %s — %s", std::toupper(binding.mastery[0]),
                                   String(binding.mastery.substr(1)).c_str(), binding.level,
                                   String(first.name).c_str(), String(first.description).c_str()));

    click(row_at(p, 1)->get_button());
    EXPECT_TRUE(asked.empty()) << "Swap asks for nothing while no echo is unlocked";
}

// The number 7 is dropped from the unlocked list because it is not a string. The unknown id is
// kept in that list but gets no banked row, while in an equipped slot it is shown as it stands.
TEST_F(EchoPanelTest, BankedEchoesFollowTheServersOrderAndUnknownOnesAreLeftOut) {
    EchoPanel* p = make();
    p->apply_echo_state(
        state(Array{"relentless", "no_such_echo"}, 2, Array{"grit", 7, "no_such_echo", "relentless"}));
    EXPECT_EQ(p->get_unlocked(), (std::vector<String>{"grit", "no_such_echo", "relentless"}));
    EXPECT_TRUE(p->get_lines().empty()) << "a hidden window is built when shown";
    // Created after the state is applied and before the window opens, so it counts only the
    // warnings that come from building the lines.
    LogCapture logs;
    p->toggle();
    EXPECT_EQ(logs.count_containing("[EchoDB] Unknown echo id: no_such_echo"), 2u)
        << "once for the equipped slot, once for the banked echo";
    const std::vector<String> shown = lines(p);
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(shown[1], "Slot 1: Relentless | Swap");
    EXPECT_EQ(shown[2], "Slot 2: no_such_echo | Swap") << "an equipped id without a row shows as itself";
    EXPECT_EQ(shown[3], "---");
    EXPECT_EQ(shown[4], "Banked Echoes");
    EXPECT_EQ(shown[5], "Grit (12WP, melee) | Equip");
    EXPECT_EQ(shown[6], "Relentless (14WP, melee) | Equip") << "equipped echoes are banked too";
    EXPECT_EQ(shown[7], "---");
    // The nine lines are three headings, two slots, two separators and two banked rows. The
    // upcoming section then lists the table without the two unlocked echoes.
    EXPECT_EQ(shown.size(), 9u + EchoDB::ECHOES.size() - 2u) << "the two unlocked echoes are not upcoming";
}

// The next echo is taken in the order of the unlocked list. From ironclad the request is for
// relentless; from grit, the last, it wraps to ironclad. An empty slot, or one holding an echo
// that is not in the list, starts at the first entry.
TEST_F(EchoPanelTest, SwapStepsToTheNextUnlockedEchoWrappingAround) {
    EchoPanel* p = make();
    struct Case {
        const char* held;
        const char* asked_for;
    };
    const Case cases[] = {
        {"", "ironclad"}, {"ironclad", "relentless"}, {"grit", "ironclad"}, {"executioner", "ironclad"}};
    for (const Case& c : cases) {
        asked.clear();
        p->apply_echo_state(state(Array{c.held, ""}, 2, Array{"ironclad", "relentless", "grit"}));
        p->swap(0);
        EXPECT_EQ(asked, (std::vector<Equip>{{0, c.asked_for}})) << "holding '" << c.held << "'";
    }
    // The button of slot 2 asks for slot 2.
    asked.clear();
    p->toggle();
    click(row_at(p, 2)->get_button());
    EXPECT_EQ(asked, (std::vector<Equip>{{1, "ironclad"}}));
}

// Slot 1 wins whenever it is empty, even if slot 2 is empty too. With grit in slot 1 and slot 2
// empty, the request goes to index 1 when two slots are available, but to index 0 when only one
// is, since a closed slot cannot be filled.
TEST_F(EchoPanelTest, EquipFillsSlotOneFirstThenAnOpenEmptySlotTwoElseReplacesSlotOne) {
    EchoPanel* p = make();
    struct Case {
        const char* slot1;
        const char* slot2;
        int available;
        int expected;
    };
    const Case cases[] = {
        {"", "", 2, 0},     {"", "grit", 2, 0},         {"grit", "", 2, 1},
        {"grit", "", 1, 0}, {"grit", "ironclad", 2, 0},
    };
    for (const Case& c : cases) {
        asked.clear();
        p->apply_echo_state(state(Array{c.slot1, c.slot2}, c.available, Array{"relentless"}));
        p->equip("relentless");
        EXPECT_EQ(asked, (std::vector<Equip>{{c.expected, "relentless"}}))
            << "'" << c.slot1 << "', '" << c.slot2 << "', " << c.available << " open";
    }
    p->toggle();
    click(row_at(p, 5)->get_button());
    EXPECT_EQ(asked.back(), (Equip{0, "relentless"})) << "the banked row's Equip button";
}

TEST_F(EchoPanelTest, UpdatesAreKeptAndAnOpenWindowRedraws) {
    EchoPanel* p = make();
    p->toggle();
    p->apply_echo_state(state(Array{"grit", ""}, 2, Array{"grit"}));
    EXPECT_EQ(p->get_equipped()[0], "grit");
    EXPECT_EQ(p->get_equipped()[1], "");
    EXPECT_EQ(p->get_slots_available(), 2);

    p->on_echo_unlocked("relentless");
    // A repeated unlock must not add a second entry. New ids go to the end of the list.
    p->on_echo_unlocked("relentless");
    EXPECT_EQ(p->get_unlocked(), (std::vector<String>{"grit", "relentless"}));
    p->on_echo_equipped(1, "relentless");
    // Slots 5 and -1 lie outside the two that exist, so both updates are ignored and the pair
    // checked below stays intact.
    p->on_echo_equipped(5, "ironclad");
    p->on_echo_equipped(-1, "ironclad");
    EXPECT_EQ(p->get_equipped()[0], "grit");
    EXPECT_EQ(p->get_equipped()[1], "relentless");
    // Read without another toggle, so the new text proves that the updates redrew the open window.
    const std::vector<String> shown = lines(p);
    EXPECT_EQ(shown[2], "Slot 2: Relentless | Swap");
    EXPECT_EQ(shown[6], "Relentless (14WP, melee) | Equip");

    p->close();
    EXPECT_FALSE(p->is_open());
    // An empty id clears the slot.
    p->on_echo_equipped(0, "");
    p->toggle();
    EXPECT_EQ(lines(p)[1], "Slot 1: Empty | Swap") << "changes while hidden show on the next opening";
}

// The window keeps what a payload leaves out or malforms; only the available count is always
// taken (1 when the payload has none).
TEST_F(EchoPanelTest, AnEchoStateChangesOnlyWhatItCarriesInFull) {
    using Ids = std::vector<String>;
    using Slots = std::array<String, 2>;
    // The what text names the row in a failure message, as the payloads are hard to tell apart
    // when printed.
    struct Case {
        const char* what;
        Dictionary payload;
        Slots slots;
        Ids unlocked;
        int available;
    };
    // The state every row starts from. A row that expects these values again shows that its
    // payload left that part alone.
    const Slots before{"grit", "ironclad"};
    const Ids bank{"grit", "ironclad", "relentless"};
    // The equipped list is taken only when it has exactly two entries, but a number inside such a
    // pair just becomes an empty slot. An unlocked list that is present but empty clears the bank,
    // while a missing one, or a value that is not a list, keeps it. The count does not fall back
    // to the earlier 2: without one in the payload it becomes 1.
    const Case cases[] = {
        {"one equipped entry", state(Array{"relentless"}, 2, Array{"relentless"}), before, {"relentless"}, 2},
        {"three equipped entries", state(Array{"a", "b", "c"}, 2, Array{"grit"}), before, {"grit"}, 2},
        {"equipped not a list", Dictionary{{"echo_slots_equipped", "grit"}, {"echo_slots_available", 2}},
         before, bank, 2},
        {"nothing but the count", Dictionary{{"echo_slots_available", 2}}, before, bank, 2},
        {"unlocked not a list", Dictionary{{"echoes_unlocked", 5}}, before, bank, 1},
        {"a pair with a number", state(Array{7, "relentless"}, 2, Array{}), {"", "relentless"}, {}, 2},
        {"an empty payload", Dictionary{}, before, bank, 1},
    };
    for (const Case& c : cases) {
        // A new panel for each row, so nothing carries over from the one before. The full state
        // goes in first, because what is kept can only be seen against known values.
        EchoPanel* p = make();
        p->apply_echo_state(state(Array{before[0], before[1]}, 2, Array{bank[0], bank[1], bank[2]}));
        p->apply_echo_state(c.payload);
        EXPECT_EQ(p->get_equipped(), c.slots) << c.what;
        EXPECT_EQ(p->get_unlocked(), c.unlocked) << c.what;
        EXPECT_EQ(p->get_slots_available(), c.available) << c.what;
        p->queue_free();
    }
}

}  // namespace
