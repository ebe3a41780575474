// Questions asked of a zone's props while some still wait in the mover queue (inside their zone
// scene, at zone-local positions) get the same world-tile answers as once they have moved.
#include <gtest/gtest.h>

#include "client/entities/shop_npc.h"
#include "client/input/click_handler.h"
#include "client/world/props/building.h"
#include "client/world/props/decor.h"
#include "client/world/props/station.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture.h"
#include "render/render_fixture.h"
#include "support/log_capture.h"
#include "zone_renderer_support.h"

using zone_test::FakeZones;
using zone_test::tile_in;
using zone_test::World;

namespace {

// Attaches a zone with so many props that its furnace, sign, barn and baker are still queued, then
// asks the click handler, the barn and the renderer about them. The queue is then drained and the
// same questions are put again. The tile constants are zone-local, so adding the zone's origin
// gives the tile that must answer, and leaving it out gives one that must not.
constexpr const char* ZONE = "northfields";
constexpr Vector2i STATION{40, 30}, SIGN{44, 30}, BUILDING{50, 30}, NPC{60, 30};

// Station and sign stand on the lower edge of their tile: (40, 30) gives (1296, 992).
Vector2 bottom_centre(Vector2i tile) {
    return Vector2(32.0 * tile.x + 16.0, 32.0 * tile.y + 32.0);
}

// Its picture is made in code, so the baker needs no image file.
struct Npc : Node2D, ShopNpc {
    Npc() : Node2D("Baker") {
        add_to_group(GROUP);
        auto frames = std::make_shared<SpriteFrames>();
        frames->add_animation("idle_down");
        frames->add_frame("idle_down", Texture::from_image(Image(32, 32, Color(1, 1, 1, 1))));
        auto* sprite = add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
        sprite->set_sprite_frames(frames);
        sprite->play("idle_down");
    }
    std::string_view get_npc_id() const override { return "baker"; }
    std::string_view get_shop_id() const override { return ""; }
};

// Northfields with 200 plain props ahead of a station, a sign, a building and an NPC, so that
// these are still queued after the frame that attaches it.
class PropZones : public FakeZones {
public:
    // The base class has already added the plain props, so the four added here come last among the
    // children of Props and are the last to leave the queue.
    std::unique_ptr<Node2D> load(std::string_view scene_path) override {
        std::unique_ptr<Node2D> root = FakeZones::load(scene_path);
        // A failed load is passed on as null before anything is looked up in it, and other zones
        // keep their plain props.
        if (!root || !scene_path.ends_with("NorthfieldsZone")) return root;
        Node* props = root->get_node_or_null("Props");
        auto station = std::make_unique<Station>("Furnace");
        station->type = "furnace";
        station->set_texture("prop.png");
        station->position = bottom_centre(STATION);
        props->add_child(std::move(station));
        auto sign = std::make_unique<Decor>("Sign");
        sign->sign_text = "North fields";
        sign->set_texture("prop.png");
        sign->position = bottom_centre(SIGN);
        props->add_child(std::move(sign));
        auto building = std::make_unique<Building>("Barn");
        building->walkable_tiles = {{1, 1}};
        // Buildings are placed by the top left corner of their tile, here (1600, 960), and
        // walkable tiles count from there, so (1, 1) is local tile (51, 31).
        building->position = Vector2(32.0 * BUILDING.x, 32.0 * BUILDING.y);
        props->add_child(std::move(building));
        auto npc = std::make_unique<Npc>();
        npc->position = Vector2(32.0 * NPC.x + 16.0, 32.0 * NPC.y + 16.0);
        props->add_child(std::move(npc));
        return root;
    }
};

}  // namespace

TEST(ZoneRendererQueries, PropsStillInTheMoverQueueAnswerInWorldTiles) {
    TempContent content;
    // The picture has to exist before the zone loads, because the props name it while they are
    // being built.
    content.write_png("prop.png", Image(32, 32, Color(1, 0, 0, 1)));
    LogCapture quiet;
    auto zones = std::make_shared<PropZones>();
    zones->prop_counts["client/world/zones/NorthfieldsZone"] = 200;
    World w(zones);
    auto* handler = w.tree.get_root()->add_child(std::make_unique<ClickHandler>());
    const Vector2i origin = WorldMap::get_zone_origin(ZONE);
    ASSERT_NE(origin, Vector2i(0, 0));  // else zone-local and world tiles would agree

    w.renderer->stream_around(tile_in("town"));
    Node2D* furnace = nullptr;
    // Stops at the first frame in which the zone is attached and its queue is not yet empty. Later
    // the furnace would have left Props and this path would no longer find it. Twenty frames bound
    // the search.
    for (int i = 0; i < 20 && !furnace; ++i) {
        w.renderer->finish_background_work();
        w.tree.step(1.0 / 60.0);
        if (Node2D* root = w.renderer->get_zone_root(ZONE); root && w.renderer->get_mover_queue_length() > 0)
            furnace = root->get_node_as<Node2D>("Props/Furnace");
    }
    ASSERT_NE(furnace, nullptr) << "northfields never attached with its furnace still queued";
    ASSERT_GT(w.renderer->get_mover_queue_length(), 0u);
    Node2D* root = w.renderer->get_zone_root(ZONE);
    auto* barn = root->get_node_as<Building>("Props/Barn");
    Node2D* sign = root->get_node_as<Node2D>("Props/Sign");
    Node2D* npc = root->get_node_as<Node2D>("Props/Baker");
    ASSERT_TRUE(barn && sign && npc);

    // A zone not yet whole is not drawn, so none of its props can be clicked; its tiles already
    // answer in world tiles.
    auto ask_everything = [&](bool whole) {
        // Unlike the station and the sign, the baker must be found in both rounds, whether or not
        // the zone is whole.
        EXPECT_EQ(handler->prop_at(origin + STATION), whole ? furnace : nullptr);
        EXPECT_EQ(handler->prop_at(STATION), nullptr);
        EXPECT_EQ(handler->sign_at(origin + SIGN), whole ? sign : nullptr);
        EXPECT_EQ(handler->sign_at(SIGN), nullptr);
        EXPECT_EQ(handler->npc_at(Vector2(32.0 * (origin + NPC).x + 16.0, 32.0 * (origin + NPC).y + 16.0)),
                  npc);
        const Vector2i inside = origin + BUILDING + Vector2i(1, 1);
        EXPECT_TRUE(barn->contains_world_tile(inside));
        EXPECT_FALSE(barn->contains_world_tile(BUILDING + Vector2i(1, 1)));
        w.renderer->update_roofs_for_tile(inside);
        EXPECT_TRUE(barn->is_player_inside());
        // The origin tile lies outside the barn, so this takes the player out again and leaves the
        // barn ready for the second round.
        w.renderer->update_roofs_for_tile(origin);
        EXPECT_FALSE(barn->is_player_inside());
    };
    {
        SCOPED_TRACE("still queued, inside the hidden zone scene");
        ask_everything(false);
    }
    while (w.renderer->get_mover_queue_length() > 0) w.tree.step(1.0 / 60.0);
    // Moving gives the nodes a new parent but does not copy them, so the pointers taken while they
    // were queued still serve for the second round.
    ASSERT_EQ(furnace->get_parent(), w.entities);
    ASSERT_EQ(npc->get_parent(), w.entities);
    {
        SCOPED_TRACE("moved into the entities layer");
        ask_everything(true);
    }
}
