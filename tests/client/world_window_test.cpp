// The client program in a real window against the stand-in server program, entering the
// placeholder world (with the minimap pictures its tool draws): the HUD, minimap and hit-point
// bar on screen, the bar's buttons opening the inventory and toggling the run. Needs a
// display: run under a virtual one; skips without it.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "shared/net_msg.h"
#include "window_test_support.h"

using namespace window_test;

using WorldWindow = WindowTest;

TEST_F(WorldWindow, TheHudMinimapAndHotbarAfterWorldEntry) {
    const fs::path world = dir / "world";
    ASSERT_TRUE(make_placeholder_world(build, dir, world));
    ASSERT_TRUE(fs::exists(world / "assets/minimap/town.png"));

    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir);
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    std::ostringstream script;
    script << play_lines(port) << "wait Minimap 15\nframes 20\n"
           << "rect Mask\nrect WillButton\nrect RunButton\nrect HPBar\nrect DashButton\n"
           << "shot " << (dir / "world.png").string() << "\n"
           << "click InventoryButton\nframes 10\n"
           << "shot " << (dir / "inventory.png").string() << "\n"
           << "click RunButton\nframes 10\nquit\n";
    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, script.str(), world));
    const int rc = client.wait_for_exit(90s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    // Everything the client loaded by path was in the placeholder world.
    EXPECT_EQ(missing_content_lines(client_log), std::vector<String>{});
    stub.stop();

    // The run button asked the server to toggle.
    const String stub_log = read_file(dir / "stub.log");
    EXPECT_NE(stub_log.find(str_format("Received %d ", NetMsg::MSG_TOGGLE_RUN)), String::npos) << stub_log;

    const auto rects = rects_in(client_log);
    for (const char* name : {"Mask", "WillButton", "RunButton", "HPBar", "DashButton"})
        ASSERT_TRUE(rects.count(name)) << name << "\n" << client_log;

    const Image shot = Image::decode(read_file(dir / "world.png"));
    ASSERT_FALSE(shot.is_empty());
    // The bar's buttons in the theme's button colour, the hit-point bar full and red.
    EXPECT_TRUE(near(shot, rects.at("WillButton").position + Vector2(3, 3), Color(0.20f, 0.18f, 0.22f)));
    EXPECT_TRUE(near(shot, rects.at("DashButton").position + Vector2(3, 3), Color(0.20f, 0.18f, 0.22f)));
    const Rect2 hp = rects.at("HPBar");
    EXPECT_TRUE(near(shot, hp.position + Vector2(hp.size.x - 4, hp.size.y / 2), Color(0.8f, 0.12f, 0.12f)));
    // The minimap: the white mark of the player in the middle, over the picture of the zone
    // around the avatar rather than the black of an unknown place.
    const Rect2 mask = rects.at("Mask");
    const Vector2 middle = mask.get_center();
    EXPECT_TRUE(near(shot, middle, Color(1, 1, 1)));
    EXPECT_FALSE(near(shot, middle + Vector2(0, mask.size.y * 0.3), Color(0, 0, 0)));

    // The inventory button opened the character panel: a window's worth of the screen beside the
    // minimap's column changed.
    const Image inventory = Image::decode(read_file(dir / "inventory.png"));
    ASSERT_EQ(inventory.get_size(), shot.get_size());
    EXPECT_GT(changed_pixels(inventory, shot, Rect2(640, 240, 640, 400), 0.02f), 40000);
}
