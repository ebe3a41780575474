// The client program in a real window against the stand-in server program on 127.0.0.1: typed
// login, character select, creating a character with a chosen look, world entry. Input goes
// through the window's event queue (a script the client replays); screenshots are checked by
// pixel probes. Needs a display: the test is run under a virtual one, and skips without it.
#include <gtest/gtest.h>

#include "client/player/villager_sprite.h"
#include "window_test_support.h"

using namespace window_test;

using AccountWindow = WindowTest;

TEST_F(AccountWindow, LoginSelectCreateAndEnterTheWorld) {
    // The client's content root is its working directory: a panorama of one colour, no villager art.
    const Color panorama(0.20f, 0.45f, 0.30f);
    fs::create_directories(dir / "assets/ui");
    ASSERT_TRUE(Image(64, 36, panorama).save_png((dir / "assets/ui/login_panorama.png").string()));

    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir);
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    std::ostringstream script;
    script << login_lines(port) << "frames 3\n"
           << "rect Frame\nrect LoginButton\nrect PasswordField\n"
           << "shot " << (dir / "login.png").string() << "\n"
           << "key ENTER\n"
           << "wait CharacterSelect 15\nframes 5\n"
           << "rect CharSlot1\nrect PlayButton\nrect CharSlot2/Margin/VBox/EmptyView/CreateButton\n"
           << "shot " << (dir / "select.png").string() << "\n"
           << "click CharSlot2/Margin/VBox/EmptyView/CreateButton\nwait CharacterCreate\n"
           << "click GRight\nclick SRight\nclick OLeft\nclick NameField\ntype Bramble\nframes 3\n"
           << "rect PreviewBox\n"
           << "shot " << (dir / "create.png").string() << "\n"
           << "click ButtonsRow/CreateButton\n"
           << "gone CharacterSelect 15\nframes 5\nquit\n";
    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, script.str()));
    const int rc = client.wait_for_exit(60s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    stub.stop();
    const String stub_log = read_file(dir / "stub.log");

    // What reached the server: the typed login, then the new character with the chosen look.
    EXPECT_NE(stub_log.find(R"j("username":"alice","password":"(hidden)","register":false,"invite":"")j"),
              String::npos)
        << stub_log;
    EXPECT_NE(stub_log.find(R"j({"name":"Bramble","appearance":"female/skin2/cloth3"})j"), String::npos)
        << stub_log;
    EXPECT_EQ(stub_log.find("hunter2"), String::npos);

    const auto rects = rects_in(client_log);
    for (const char* name : {"Frame", "LoginButton", "PasswordField", "CharSlot1", "PlayButton",
                             "CharSlot2/Margin/VBox/EmptyView/CreateButton", "PreviewBox"})
        ASSERT_TRUE(rects.count(name)) << name << "\n" << client_log;

    // Login: the panorama behind the frame (away from any wisp), the frame's panel, the button,
    // the focused password field.
    const Image login = Image::decode(read_file(dir / "login.png"));
    ASSERT_FALSE(login.is_empty());
    ASSERT_EQ(login.get_width(), 1280);
    int panorama_hits = 0;
    for (Vector2 p :
         {Vector2(4, 4), Vector2(1275, 4), Vector2(4, 715), Vector2(1275, 715), Vector2(200, 360)})
        if (near(login, p, panorama)) ++panorama_hits;
    EXPECT_GE(panorama_hits, 3);
    const Rect2 frame = rects.at("Frame");
    const Color panel_on_panorama = Color(0.08f, 0.07f, 0.10f).lerp(panorama, 0.08f);
    EXPECT_TRUE(near(login, frame.position + Vector2(6, frame.size.y - 6), panel_on_panorama));
    const Rect2 login_button = rects.at("LoginButton");
    EXPECT_TRUE(near(login, login_button.position + Vector2(4, 4), Color(0.20f, 0.18f, 0.22f)));
    const Rect2 password = rects.at("PasswordField");
    EXPECT_TRUE(near(login, password.position + Vector2(3, 3), Color(0.04f, 0.04f, 0.05f)));
    EXPECT_TRUE(near(login, password.position, Color(0.95f, 0.78f, 0.35f), 0.1f));  // the focus border

    // Character select: its background, a slot's frame, the filled slot's Play and the empty
    // slot's Create buttons.
    const Image select = Image::decode(read_file(dir / "select.png"));
    ASSERT_FALSE(select.is_empty());
    EXPECT_TRUE(near(select, Vector2(4, 4), Color(0.07f, 0.08f, 0.12f)));
    const Rect2 slot = rects.at("CharSlot1");
    EXPECT_TRUE(near(select, slot.position + Vector2(1, slot.size.y / 2), Color(0.45f, 0.38f, 0.26f), 0.08f));
    EXPECT_TRUE(near(select, rects.at("PlayButton").position + Vector2(4, 4), Color(0.20f, 0.18f, 0.22f)));
    EXPECT_TRUE(near(select,
                     rects.at("CharSlot2/Margin/VBox/EmptyView/CreateButton").position + Vector2(4, 4),
                     Color(0.20f, 0.18f, 0.22f)));

    // Creation: the screen dimmed behind the overlay, the preview figure in the chosen skin and outfit.
    const Image create = Image::decode(read_file(dir / "create.png"));
    ASSERT_FALSE(create.is_empty());
    EXPECT_TRUE(near(create, Vector2(4, 4), Color(0.07f, 0.08f, 0.12f).lerp(Color(0, 0, 0), 0.6f), 0.03f));
    const Vector2 centre = rects.at("PreviewBox").get_center();
    EXPECT_TRUE(near(create, centre, VillagerSprite::outfit_color("cloth3")));
    EXPECT_TRUE(near(create, centre + Vector2(0, -38), VillagerSprite::skin_color("skin2")));
}
