// The login screen, the character select screen, its slots and the creation overlay, driven
// through their real controls with injected clicks and typing.
#include <gtest/gtest.h>

#include <vector>

#include "account_fixture.h"
#include "client/player/villager_sprite.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_create.h"
#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/constants.h"

namespace {

// Drives the account screens through injected clicks, typing and Enter, then compares the texts
// they show with the signals they emit. Each fixture puts a real screen into the scene tree and
// connects its signals to handlers that append to vectors, so a test acts, then reads the recorded
// entries. Submitted holds one login submission with its fields in the order of the signal's
// arguments. The handler fills it by position, so moving one String field past another would swap
// values without a compile error.
struct Submitted {
    String host;
    int port = 0;
    String username;
    String password;
    bool is_register = false;
};

// The tree owns the screen and the fixture keeps only a plain pointer. The recorded submissions
// belong to this class and are destroyed before the base's tree, so the screen must not emit while
// the tree is being torn down.
class LoginScreenTest : public AccountScreenTest {
protected:
    LoginScreenTest() {
        screen = add(std::make_unique<LoginScreen>());
        // A build with NDEBUG starts this field with the hosted server's address. Emptying it
        // gives both kinds of build the same starting point.
        screen->get_address_field()->set_text("");
        screen->login_submitted.connect(
            [this](const String& h, int p, const String& u, const String& pw, bool r) {
                got.push_back({h, p, u, pw, r});
            });
    }
    // Typing adds to what a field already holds, so all three are emptied directly first. Text
    // then arrives through a click and a text event, and an empty argument just leaves its field
    // cleared.
    void fill(const String& address, const String& username, const String& password) {
        screen->get_address_field()->set_text("");
        screen->get_username_field()->set_text("");
        screen->get_password_field()->set_text("");
        if (!address.empty()) type_into(screen->get_address_field(), address);
        if (!username.empty()) type_into(screen->get_username_field(), username);
        if (!password.empty()) type_into(screen->get_password_field(), password);
    }
    LoginScreen* screen = nullptr;
    std::vector<Submitted> got;
};

}  // namespace

// Each row breaks one rule or sits right at its edge. The second name has 21 characters, one too
// many. "  abc  " passes because the spaces around it are not counted, while a password of one
// space is accepted because passwords are not trimmed. Port 70000 is above the 65535 limit and
// port 0 is refused as well.
TEST_F(LoginScreenTest, ChecksBeforeSubmitting) {
    struct Case {
        const char* address;
        const char* username;
        const char* password;
        const char* status;
        bool submitted;
    } cases[] = {
        {"", "ab", "pw", "Username must be 3–20 characters.", false},
        {"", "abcdefghijklmnopqrstu", "pw", "Username must be 3–20 characters.", false},
        {"", "  abc  ", "", "Password cannot be empty.", false},
        {"localhost:70000", "alice", "pw", "Invalid server address.", false},
        {"ws://host:0", "alice", "pw", "Invalid server address.", false},
        {"", "  abc  ", " ", "Connecting…", true},
        {"localhost:9000", "ab\xc3\xa9", "pw", "Connecting…", true},  // three characters, four bytes
    };
    for (const Case& c : cases) {
        // An accepted row leaves the buttons disabled, and the next row's click would then do
        // nothing.
        screen->set_interactable(true);
        got.clear();
        fill(c.address, c.username, c.password);
        click(screen->get_register_button());
        EXPECT_EQ(screen->get_status(), c.status) << c.username << " @" << c.address;
        // The label has to show the same text that get_status() reports, not just the stored
        // string.
        EXPECT_EQ(screen->get_status_label()->get_text(), c.status);
        EXPECT_EQ(got.size(), c.submitted ? 1u : 0u) << c.username;
        // Only a submission disables the buttons.
        EXPECT_EQ(screen->get_login_button()->is_disabled(), c.submitted);
        EXPECT_EQ(screen->get_register_button()->is_disabled(), c.submitted);
    }
}

// Follows one screen through three submissions: Enter in the password field, the Register button,
// then Enter in the name field. Between them the screen must be enabled again by hand, as the
// shell does after a failed attempt.
TEST_F(LoginScreenTest, EnterInNameOrPasswordLogsInAndTheRegisterButtonRegisters) {
    type_into(screen->get_username_field(), "  abc ");
    type_into(screen->get_password_field(), " secret ");
    // The invite code is not an argument of login_submitted. It is read from the screen through
    // invite_code(), which trims it.
    type_into(screen->get_invite_field(), "  INV-1 ");
    // Enter goes to the focused control, and typing the invite code left the focus in that field.
    click(screen->get_password_field());
    key(Key::ENTER);
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(got.size(), 1u);
    // The address field was left empty, which stands for port 7777 on this machine.
    EXPECT_EQ(got[0].host, "127.0.0.1");
    EXPECT_EQ(got[0].port, 7777);
    EXPECT_EQ(got[0].username, "abc");
    EXPECT_EQ(got[0].password, " secret ");  // as typed
    EXPECT_FALSE(got[0].is_register);
    EXPECT_EQ(screen->invite_code(), "INV-1");

    // Disabled while connecting: the buttons, and Enter in either field, do nothing until the
    // shell re-enables them, so one press cannot open a second connection.
    click(screen->get_register_button());
    key(Key::ENTER);
    click(screen->get_username_field());
    key(Key::ENTER);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(screen->get_status(), "Connecting…");
    // Showing a message and enabling the screen are separate calls. Enabling must leave the
    // message alone, or the reason for the failure would vanish as soon as the user could try
    // again.
    screen->show_status("Could not connect to server.");
    screen->set_interactable(true);
    EXPECT_FALSE(screen->get_login_button()->is_disabled());
    EXPECT_EQ(screen->get_status_label()->get_text(), "Could not connect to server.");

    // The part before the colon becomes the host and the part after it the port.
    screen->get_address_field()->set_text("localhost:9100");
    click(screen->get_register_button());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[1].is_register);
    EXPECT_EQ(got[1].host, "localhost");
    EXPECT_EQ(got[1].port, 9100);

    // The registration above disabled the screen again, so Enter would be ignored without this.
    screen->set_interactable(true);
    click(screen->get_username_field());
    key(Key::ENTER);
    // A third submission also shows that the name and password stay in their fields after earlier
    // ones, since nothing has retyped them.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[2].is_register);
}

// Only the displayed text is masked, with one bullet for each character typed: "pw!" gives three.
TEST_F(LoginScreenTest, PasswordIsShownAsBullets) {
    type_into(screen->get_password_field(), "pw!");
    EXPECT_EQ(screen->get_password_field()->get_display_text(), "\u2022\u2022\u2022");
}

// Uses the base fixture because the constructor of LoginScreenTest empties the very field checked
// here.
TEST_F(AccountScreenTest, AddressFieldOnEnteringTheTree) {
    auto* screen = add(std::make_unique<LoginScreen>());
#ifdef NDEBUG
    EXPECT_EQ(screen->get_address_field()->get_text(), Constants::HOSTED_SERVER);
#else
    EXPECT_EQ(screen->get_address_field()->get_text(), "");
#endif
}

// ---- character select ----

namespace {

// Records the three signals of the select screen: the id sent by Play, the name, slot and
// appearance sent by the creation overlay, and a count of Back presses.
class CharacterSelectTest : public AccountScreenTest {
protected:
    CharacterSelectTest() {
        select = add(std::make_unique<CharacterSelect>());
        select->character_selected.connect([this](int id) { selected.push_back(id); });
        select->character_create_submitted.connect([this](const String& n, int slot, const String& a) {
            created.push_back({n, slot, a});
        });
        select->back_navigated.connect([this] { ++backs; });
    }
    // Filled by position from the arguments of character_create_submitted, so the order of the
    // fields matters.
    struct Created {
        String name;
        int slot;
        String appearance;
    };
    CharacterSelect* select = nullptr;
    std::vector<int> selected;
    std::vector<Created> created;
    int backs = 0;
};

}  // namespace

// Five rows meet three slots: the first three are shown in list order and the other two are
// dropped.
TEST_F(CharacterSelectTest, FillsSlotsInListOrder) {
    select->setup(Array{Dictionary{{"id", 11}, {"name", "Ann"}},
                        Dictionary{{"id", 12}, {"name", "Bo"}, {"combat_level", 20}},
                        Dictionary{{"id", 13}, {"name", "Cy"}}, Dictionary{{"id", 14}, {"name", "Dee"}},
                        Dictionary{{"id", 15}, {"name", "Eve"}}});
    Gui::flush_layouts();
    for (int i = 0; i < 3; ++i) {
        CharSlot* slot = select->get_slot(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->is_filled());
        EXPECT_TRUE(slot->get_filled_view()->is_visible());
        EXPECT_FALSE(slot->get_empty_view()->is_visible());
    }
    EXPECT_EQ(select->get_slot(3), nullptr);  // only three slots
    EXPECT_EQ(select->get_slot(0)->get_name_label()->get_text(), "Ann");
    // Ann's row has no combat_level, and the slot then shows level 3.
    EXPECT_EQ(select->get_slot(0)->get_level_label()->get_text(), "Combat level 3");
    EXPECT_EQ(select->get_slot(1)->get_level_label()->get_text(), "Combat level 20");

    click(select->get_slot(1)->get_play_button());
    // Play sends the character's id from the row, 12, and not the slot index 1.
    EXPECT_EQ(selected, std::vector<int>{12});
    click(select->get_back_button());
    EXPECT_EQ(backs, 1);
}

TEST_F(CharacterSelectTest, OneRowLeavesTwoEmptySlotsAndARowWithoutIdIsSkipped) {
    select->setup(Array{Dictionary{{"id", 7}, {"name", "Ann"}}, Dictionary{{"name", "NoId"}}});
    EXPECT_TRUE(select->get_slot(0)->is_filled());
    EXPECT_FALSE(select->get_slot(1)->is_filled());
    EXPECT_FALSE(select->get_slot(2)->is_filled());
    EXPECT_TRUE(select->get_slot(2)->get_empty_view()->is_visible());
    // The row number in the message counts from zero, so the second row is row 1.
    EXPECT_TRUE(logs.has("[CharacterSelect] Character row 1 without id or name skipped."));
}

// A row the screen cannot use leaves its slot empty, and the rows after it keep their own slots.
TEST_F(CharacterSelectTest, UnusableRowsLeaveTheirSlotEmpty) {
    // The two large ids are beyond the range of a 32-bit int, which is what character_selected
    // carries. Cutting them down could name some other character.
    const Variant bad_rows[] = {
        Variant("Ann"),                                            // not a map
        Dictionary{{"id", 7}},                                     // no name
        Dictionary{{"id", "7"}, {"name", "Ann"}},                  // id of another type
        Dictionary{{"id", 7}, {"name", 7}},                        // name of another type
        Dictionary{{"id", int64_t{1} << 40}, {"name", "Ann"}},     // an id Play could not send back
        Dictionary{{"id", -(int64_t{1} << 40)}, {"name", "Ann"}},  // likewise
    };
    for (const Variant& bad : bad_rows) {
        // A new screen for each bad row, so that a slot filled in an earlier round cannot hide a
        // failure.
        auto* fresh = add(std::make_unique<CharacterSelect>());
        // The good row comes second and must land in slot 1 without moving up. Its level is a
        // floating-point 5.0 and has to appear as "5".
        fresh->setup(Array{bad, Dictionary{{"id", 8}, {"name", "Bo"}, {"combat_level", 5.0}}});
        EXPECT_FALSE(fresh->get_slot(0)->is_filled()) << bad.to_string();
        EXPECT_TRUE(fresh->get_slot(0)->get_empty_view()->is_visible());
        ASSERT_TRUE(fresh->get_slot(1)->is_filled());
        EXPECT_EQ(fresh->get_slot(1)->get_character_id(), 8);
        EXPECT_EQ(fresh->get_slot(1)->get_level_label()->get_text(), "Combat level 5");
        EXPECT_FALSE(fresh->get_slot(2)->is_filled());
        fresh->queue_free();
        // Steps the tree once so the queued removal is carried out before the next screen is
        // added.
        frame();
    }
}

// Walks the overlay through one full life: opened for slot 2, submitted, refused, cancelled, and
// opened again for slot 0. The pending slot is -1 until a slot's Create button is pressed.
TEST_F(CharacterSelectTest, CreateOpensTheOverlayForThatSlot) {
    CharacterCreate* create = select->get_create_overlay();
    EXPECT_FALSE(create->is_visible());
    EXPECT_EQ(select->get_pending_slot(), -1);
    click(select->get_slot(2)->get_create_button());
    EXPECT_TRUE(create->is_visible());
    EXPECT_EQ(select->get_pending_slot(), 2);
    // Opening moves the focus into the name field, which lets the player type without another
    // click.
    EXPECT_EQ(gui->get_focus_owner(), create->get_name_field());
    EXPECT_EQ(create->get_gender_value()->get_text(), "Male");
    EXPECT_EQ(create->get_skin_value()->get_text(), "Skin 1");
    EXPECT_EQ(create->get_outfit_value()->get_text(), "Plain");
    EXPECT_EQ(create->get_preview()->get_appearance(), "male/skin1/base");

    // The focus is already in the name field: typing goes there.
    tree.push_input(InputEvent::text_event("Cara"));
    click(create->get_create_button());
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].name, "Cara");
    // The slot index goes out with the name, so the receiver knows which slot the character is
    // for.
    EXPECT_EQ(created[0].slot, 2);
    EXPECT_EQ(created[0].appearance, "male/skin1/base");
    // Create stays disabled until an answer comes, so a second press cannot send the same request
    // twice.
    EXPECT_TRUE(create->get_create_button()->is_disabled());
    EXPECT_EQ(create->get_status(), "Creating…");

    // A refusal while the overlay is open shows there and enables Create again.
    select->show_slot_error(2, "Name taken.");
    EXPECT_EQ(create->get_status_label()->get_text(), "Name taken.");
    EXPECT_FALSE(create->get_create_button()->is_disabled());
    // The open overlay has already shown the error, so the slot must not repeat it.
    EXPECT_EQ(select->get_slot(2)->get_status_text(), "");

    // Cancel hides it; later errors go to the slot's kept text, other indexes nowhere.
    click(create->get_cancel_button());
    EXPECT_FALSE(create->is_visible());
    select->show_slot_error(1, "Later.");
    EXPECT_EQ(select->get_slot(1)->get_status_text(), "Later.");
    select->show_slot_error(7, "Ignored.");
    select->show_slot_error(-1, "Ignored.");
    EXPECT_EQ(created.size(), 1u);

    // Opening again starts over.
    create->step_outfit(1);
    click(select->get_slot(0)->get_create_button());
    EXPECT_EQ(select->get_pending_slot(), 0);
    // "Cara", the refusal text and the outfit stepped while the overlay was hidden must all be
    // gone.
    EXPECT_EQ(create->get_name_field()->get_text(), "");
    EXPECT_EQ(create->get_status(), "");
    EXPECT_EQ(create->get_outfit_value()->get_text(), "Plain");
}

// Length is checked on the trimmed name: the last row has 24 characters as typed but exactly 20
// once trimmed, and it is sent trimmed. The accented name has four characters, so it passes the
// length check and fails on its last letter.
TEST_F(CharacterSelectTest, NameChecks) {
    struct Case {
        const char* name;
        const char* status;
        const char* sent;  // nullptr: nothing sent
    } cases[] = {
        {"ab", "Name must be 3–20 characters.", nullptr},
        {"abcdefghijklmnopqrstu", "Name must be 3–20 characters.", nullptr},
        {"   ", "Name must be 3–20 characters.", nullptr},
        {"Bad!", "Only letters, numbers, spaces, hyphens, underscores.", nullptr},
        {"Ren\xc3\xa9", "Only letters, numbers, spaces, hyphens, underscores.", nullptr},
        {"Al -1_", "Creating…", "Al -1_"},
        {"  abcdefghij klmnopqrs  ", "Creating…", "abcdefghij klmnopqrs"},
    };
    CharacterCreate* create = select->get_create_overlay();
    for (const Case& c : cases) {
        // The open overlay covers the slots: it has to be cancelled before another Create.
        if (create->is_visible()) click(create->get_cancel_button());
        click(select->get_slot(0)->get_create_button());
        ASSERT_TRUE(create->is_visible());
        created.clear();
        // No click is needed, since opening the overlay empties the name field and gives it the
        // focus.
        tree.push_input(InputEvent::text_event(c.name));
        click(create->get_create_button());
        EXPECT_EQ(create->get_status(), c.status) << c.name;
        if (c.sent) {
            ASSERT_EQ(created.size(), 1u) << c.name;
            EXPECT_EQ(created[0].name, c.sent);
        } else {
            EXPECT_TRUE(created.empty()) << c.name;
            // A name refused by the screen itself leaves Create enabled, so the player can correct
            // it and press again.
            EXPECT_FALSE(create->get_create_button()->is_disabled());
        }
    }
}

// Appearance ids are built from gender, skin and outfit index. The same index can stand for
// different clothes: outfit 1 is cloth1 for male and cloth2-1 for female.
TEST_F(CharacterSelectTest, ArrowsWrapAndGenderKeepsTheOutfitIndex) {
    click(select->get_slot(0)->get_create_button());
    CharacterCreate* create = select->get_create_overlay();
    // Finds the arrow by its path in the tree, so renaming or moving these nodes breaks the test.
    auto arrow = [&](const char* path) { click(create->get_node_as<Button>(path)); };
    const String row = "Center/Panel/Margin/VBox/";
    auto outfit = [&] { return create->get_outfit_value()->get_text(); };

    // The overlay starts on Plain at index 0. Three steps right reach Outfit 3 and the fourth
    // wraps back to Plain.
    const char* expected[] = {"Outfit 1", "Outfit 2", "Outfit 3", "Plain"};
    for (const char* e : expected) {
        arrow((row + "OutfitRow/ORight").c_str());
        EXPECT_EQ(outfit(), e);
    }
    // A step left from the first outfit wraps to the last one.
    arrow((row + "OutfitRow/OLeft").c_str());
    EXPECT_EQ(outfit(), "Outfit 3");
    EXPECT_EQ(create->get_appearance_id(), "male/skin1/cloth3");

    arrow((row + "OutfitRow/OLeft").c_str());
    arrow((row + "OutfitRow/OLeft").c_str());  // Outfit 1: cloth1 for him, cloth2-1 for her
    arrow((row + "GenderRow/GRight").c_str());
    EXPECT_EQ(create->get_gender_value()->get_text(), "Female");
    EXPECT_EQ(outfit(), "Outfit 1");
    EXPECT_EQ(create->get_appearance_id(), "female/skin1/cloth2-1");
    // With two genders, another step right wraps back to Male.
    arrow((row + "GenderRow/GRight").c_str());
    EXPECT_EQ(create->get_gender_value()->get_text(), "Male");

    // Left from the first skin wraps to the last, Skin 2. The outfit index is still 1 after both
    // gender changes, hence cloth1 in the id below.
    arrow((row + "SkinRow/SLeft").c_str());
    EXPECT_EQ(create->get_skin_value()->get_text(), "Skin 2");
    EXPECT_EQ(create->get_appearance_id(), "male/skin2/cloth1");
    EXPECT_EQ(create->get_preview()->get_appearance(), "male/skin2/cloth1");
    arrow((row + "SkinRow/SRight").c_str());
    EXPECT_EQ(create->get_skin_value()->get_text(), "Skin 1");
}
