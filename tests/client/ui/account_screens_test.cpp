// The account screens' logic: the login checks and the character slots.
#include <gtest/gtest.h>

#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "platform/core/scene_tree.h"
#include "shared/constants.h"

namespace {

struct Submitted {
    String host;
    int port = 0;
    String username;
    String password;
    bool is_register = false;
};

}  // namespace

TEST(LoginScreen, ChecksBeforeSubmitting) {
    struct Case {
        const char* address;
        const char* username;
        const char* password;
        const char* status;  // after the attempt
        bool submitted;
    } cases[] = {
        {"", "ab", "pw", "Username must be 3–20 characters.", false},
        {"", "abcdefghijklmnopqrstu", "pw", "Username must be 3–20 characters.", false},
        {"", "  abc  ", "", "Password cannot be empty.", false},
        {"", "  abc  ", " ", "Connecting…", true},
        {"localhost:9000", "ab\xc3\xa9", "pw", "Connecting…", true},  // three characters, four bytes
    };
    for (const Case& c : cases) {
        LoginScreen screen;
        screen.server_address = c.address;
        screen.username = c.username;
        screen.password = c.password;
        std::vector<Submitted> got;
        screen.login_submitted.connect(
            [&got](const String& h, int p, const String& u, const String& pw, bool r) {
                got.push_back({h, p, u, pw, r});
            });
        screen.attempt_login(true);
        EXPECT_EQ(screen.get_status(), c.status) << c.username;
        EXPECT_EQ(got.size(), c.submitted ? 1u : 0u) << c.username;
        EXPECT_EQ(screen.is_interactable(), !c.submitted);
    }
}

TEST(LoginScreen, SubmitsParsedAddressTrimmedNameAndPasswordAsTyped) {
    LoginScreen screen;
    screen.username = "  abc ";
    screen.password = " secret ";
    screen.invite = "  INV-1 ";
    std::vector<Submitted> got;
    screen.login_submitted.connect([&got](const String& h, int p, const String& u, const String& pw, bool r) {
        got.push_back({h, p, u, pw, r});
    });
    screen.attempt_login(false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].host, "127.0.0.1");
    EXPECT_EQ(got[0].port, 7777);
    EXPECT_EQ(got[0].username, "abc");
    EXPECT_EQ(got[0].password, " secret ");
    EXPECT_FALSE(got[0].is_register);
    EXPECT_EQ(screen.invite_code(), "INV-1");
}

TEST(CharacterSelect, FillsSlotsInListOrder) {
    CharacterSelect select;
    select.setup(Array{Dictionary{{"id", 11}, {"name", "Ann"}},
                       Dictionary{{"id", 12}, {"name", "Bo"}, {"combat_level", 20}},
                       Dictionary{{"name", "NoId"}}, Dictionary{{"id", 14}, {"name", "Dee"}}});
    EXPECT_TRUE(select.get_slot(0).filled);
    EXPECT_EQ(select.get_slot(0).combat_level, 3);
    EXPECT_EQ(select.get_slot(1).combat_level, 20);
    EXPECT_FALSE(select.get_slot(2).filled);  // a row without its id is not shown
    EXPECT_FALSE(select.get_slot(3).filled);  // only three slots

    std::vector<int> selected;
    select.character_selected.connect([&selected](int id) { selected.push_back(id); });
    select.press_play(1);
    select.press_play(2);  // empty: no Play button
    EXPECT_EQ(selected, std::vector<int>{12});
}

TEST(CharacterSelect, CreationCarriesItsSlotAndErrorsLandWhereShown) {
    CharacterSelect select;
    std::vector<std::pair<String, int>> created;
    select.character_create_submitted.connect([&created](const String& name, int slot, const String&) {
        created.push_back({name, slot});
    });
    select.press_create(2);
    select.confirm_create("Cara", "female/skin2/base");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].second, 2);
    select.show_slot_error(2, "Name taken.");
    EXPECT_EQ(select.get_create_error(), "Name taken.");  // the open creation shows it
    select.cancel_create();
    select.show_slot_error(1, "Later.");
    EXPECT_EQ(select.get_slot(1).error, "Later.");
    select.show_slot_error(7, "Ignored.");
    EXPECT_EQ(select.get_slot(7).error, "");
}

TEST(LoginScreen, AddressFieldOnEnteringTheTree) {
    SceneTree tree;
    auto* screen = tree.get_root()->add_child(std::make_unique<LoginScreen>());
#ifdef NDEBUG
    EXPECT_EQ(screen->server_address, Constants::HOSTED_SERVER);
#else
    EXPECT_EQ(screen->server_address, "");
#endif
}
