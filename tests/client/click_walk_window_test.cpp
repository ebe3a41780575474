// Clicks on the world in the offscreen window, end to end: the pointer event goes through the
// interface router and the camera to the click handler, the walk (or, with the Dash button
// pressed first, the dash) reaches the stand-in server over a real WebSocket on 127.0.0.1, and
// the server's answer moves the avatar to the tile; a ground item's own click area takes the
// press, so one click loots once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "client/client.h"
#include "client/client_window_fixture.h"
#include "client/entities/ground_item.h"
#include "client/player/local_player.h"
#include "client/stub_login.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_select.h"
#include "client/ui/hud.h"
#include "client/ui/login_screen.h"
#include "client/vfx/click_marker.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/input_event.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/game_loop.h"
#include "platform/render/render_window.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/hit_area_2d.h"
#include "platform/ui/line_edit.h"
#include "services/scene_transition.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

namespace {

using namespace std::chrono_literals;

class ClickWalkWindow : public ClientWindowTest {
protected:
    // A left press and release at a screen point, a frame apart, as the window gives them.
    void click_screen(Vector2 screen) {
        ASSERT_TRUE(Rect2(0, 0, 1280, 720).has_point(screen));
        Gui::flush_layouts();
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, true));
        loop->run_frame(FRAME);
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, false));
        loop->run_frame(FRAME);
    }
    // Where the current camera shows the middle of a world tile.
    Vector2 on_screen(Vector2i tile) const {
        const Camera2D* camera = Camera2D::find_current(tree.get_root());
        return camera ? camera->world_to_screen(WorldMap::tile_center(tile)) : Vector2(-1, -1);
    }
    std::vector<StubCall> calls_of(int msg_type) const {
        std::vector<StubCall> out;
        for (const StubCall& c : server.calls())
            if (c.msg_type() == msg_type) out.push_back(c);
        return out;
    }
    static Vector2i tile_in(const StubCall& call) {
        const Dictionary& p = call.payload();
        return {static_cast<int>(p.get_int("tile_x", -1)), static_cast<int>(p.get_int("tile_y", -1))};
    }

    size_t click_markers() const {
        size_t n = 0;
        for (const auto& child : client()->get_entities()->get_children())
            n += dynamic_cast<const ClickMarker*>(child.get()) != nullptr;
        return n;
    }
};

}  // namespace

TEST_F(ClickWalkWindow, AClickOnATileSendsTheWalkAndTheAvatarWalksThere) {
    StubScenario scenario(server);
    enter_world(scenario);
    LocalPlayer* avatar = client()->get_local_avatar();
    const Vector2i start = StubScenario::START_TILE;

    // Two tiles east and one south of the player.
    const Vector2i target = start + Vector2i(2, 1);
    click_screen(on_screen(target));
    EXPECT_EQ(click_markers(), 1u) << "the walk marker shows where the click landed";
    ASSERT_TRUE(run_until(scenario, [&] { return !calls_of(NetMsg::MSG_MOVE).empty(); }));
    ASSERT_EQ(calls_of(NetMsg::MSG_MOVE).size(), 1u) << "one click, one walk";
    EXPECT_EQ(tile_in(calls_of(NetMsg::MSG_MOVE)[0]), target);

    // The server walks the player a tile a tick; the avatar glides along and stops on the tile.
    std::vector<Vector2i> tiles;
    const Vector2i before = client()->get_local_tile();
    ASSERT_TRUE(run_until(scenario, [&] {
        const Vector2i now = client()->get_local_tile();
        if (now != (tiles.empty() ? before : tiles.back())) tiles.push_back(now);
        return now == target && !client()->is_local_moving();
    }));
    EXPECT_EQ(tiles, (std::vector<Vector2i>{start + Vector2i(1, 1), target})) << "a tile a tick";
    ASSERT_TRUE(run_until(scenario, [&] { return avatar->position == WorldMap::tile_center(target); }));
    const Camera2D* camera = Camera2D::find_current(tree.get_root());
    EXPECT_EQ(camera->get_screen_center_position(), avatar->get_global_position()) << "the camera follows";
}

TEST_F(ClickWalkWindow, TheDashButtonArmsDashModeAndTheNextClickDashesThere) {
    StubScenario scenario(server);
    enter_world(scenario);
    LocalPlayer* avatar = client()->get_local_avatar();
    Button* dash = client()->get_panels().hud->get_dash_button();
    const Transform2D layer = Gui::layer_transform_of(dash);
    const Rect2 rect = dash->get_global_rect();
    click_screen(layer.xform(rect.get_center()));
    ASSERT_TRUE(avatar->is_in_dash_mode());
    EXPECT_NE(dash->modulate, Color(1, 1, 1, 1)) << "the button shows dash mode armed";

    const Vector2i target = StubScenario::START_TILE + Vector2i(3, 0);
    click_screen(on_screen(target));
    ASSERT_TRUE(run_until(scenario, [&] { return !calls_of(NetMsg::MSG_DASH).empty(); }));
    EXPECT_EQ(tile_in(calls_of(NetMsg::MSG_DASH)[0]), target);
    EXPECT_TRUE(calls_of(NetMsg::MSG_MOVE).empty()) << "a dash, not a walk";
    EXPECT_FALSE(avatar->is_in_dash_mode());

    // The server's word that the player dashed lands the avatar at once; the next tick agrees.
    ASSERT_TRUE(run_until(scenario, [&] { return avatar->position == WorldMap::tile_center(target); }));
    ASSERT_TRUE(run_until(scenario, [&] { return client()->get_local_tile() == target; }));
    EXPECT_EQ(avatar->position, WorldMap::tile_center(target));
    EXPECT_EQ(dash->modulate, Color(1, 1, 1, 1));
}

TEST_F(ClickWalkWindow, OneClickOnAGroundItemLootsItOnce) {
    StubScenario scenario(server);
    enter_world(scenario);
    const Vector2i tile = StubScenario::START_TILE + Vector2i(1, 0);
    client()->_on_item_drop(Dictionary{{"ground_id", 31},
                                       {"item_id", "bread"},
                                       {"quantity", 1},
                                       {"tile", Dictionary{{"x", tile.x}, {"y", tile.y}}}});
    loop->run_frame(FRAME);
    auto* item = dynamic_cast<GroundItem*>(client()->get_ground_item(31));
    ASSERT_NE(item, nullptr);
    const Camera2D* camera = Camera2D::find_current(tree.get_root());
    // The item's own click area takes the press; the click on its tile never loots a second time.
    click_screen(camera->world_to_screen(item->get_click_area()->get_global_position()));
    ASSERT_TRUE(run_until(scenario, [&] { return !calls_of(NetMsg::MSG_LOOT).empty(); }));
    for (int i = 0; i < 20; ++i) loop->run_frame(FRAME);
    scenario.poll();
    EXPECT_EQ(calls_of(NetMsg::MSG_LOOT).size(), 1u);
    EXPECT_EQ(calls_of(NetMsg::MSG_LOOT)[0].payload().get_int("ground_id", -1), 31);
    EXPECT_TRUE(calls_of(NetMsg::MSG_MOVE).empty());
}
