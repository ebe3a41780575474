// Zones built on worker threads the way zone preparation builds them (tile layers, sprites with
// cached textures, a camera), while the main thread runs its tree and polls the texture cache;
// then drawn on the main thread. CI runs this under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/render/camera_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "render_fixture.h"

namespace {

std::unique_ptr<Node2D> build_zone(int index) {
    auto zone = std::make_unique<Node2D>(str_format("Zone%d", index));
    auto set = std::make_shared<TileSet>();
    set->tile_size = {16, 16};
    auto source = std::make_shared<TileSetAtlasSource>();
    source->texture = TextureCache::get("tiles/ground.png");
    source->create_tile({0, 0});
    set->add_source(source, 0);
    auto* ground = zone->add_child(std::make_unique<TileMapLayer>("GroundLayer"));
    ground->set_tile_set(set);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ground->set_cell({x, y}, 0, {0, 0});
    for (int p = 0; p < 30; ++p) {
        auto* prop = zone->add_child(std::make_unique<Sprite2D>(str_format("Prop%d", p)));
        prop->set_texture(TextureCache::get(str_format("props/prop_%d.png", p % 5)));
        prop->position = Vector2{p * 8.0, p * 4.0};
        prop->add_to_group("ysort_prop");
        Sprite2D* moved = prop;
        prop->create_tween()->tween_method([moved](double v) { moved->position = Vector2(v, v); }, 0.0, 1.0,
                                           0.1);
    }
    auto* camera = zone->add_child(std::make_unique<Camera2D>("Camera"));
    camera->make_current();
    return zone;
}

}  // namespace

TEST(ZoneBuildStress, WorkersBuildZonesWhileTheMainThreadRunsAndDraws) {
    TempContent content;
    content.write_png("tiles/ground.png", Image(16, 16, Color(0, 1, 0, 1)));
    for (int i = 0; i < 5; ++i)
        content.write_png(str_format("props/prop_%d.png", i), Image(8, 8, Color(1, 0, 0, 1)));
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);

    SceneTree tree;
    Node* world = tree.set_current_scene(std::make_unique<Node2D>("World"));
    constexpr int WORKERS = 4, ZONES_EACH = 3;
    std::vector<std::unique_ptr<Node2D>> built[WORKERS];
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&, w] {
            for (int z = 0; z < ZONES_EACH; ++z) built[w].push_back(build_zone(w * ZONES_EACH + z));
            ++done;
        });
    }
    // The main thread keeps running frames, asking for textures of its own, meanwhile.
    for (int frame = 0; done.load() < WORKERS && frame < 100000; ++frame) {
        TextureCache::request(str_format("props/prop_%d.png", frame % 5));
        TextureCache::poll();
        tree.step(0.001);
        off.frame(world);
    }
    for (auto& t : workers) t.join();

    for (auto& list : built)
        for (auto& zone : list) world->add_child(std::move(zone));
    tree.step(0.2);  // the tweens made on the workers run once their zones are in the tree
    const Image img = off.frame(world);
    EXPECT_EQ(tree.get_nodes_in_group("ysort_prop").size(), static_cast<size_t>(WORKERS * ZONES_EACH * 30));
    EXPECT_EQ(dynamic_cast<Node2D*>(world->get_child(0)->get_node_or_null("Prop3"))->position, Vector2(1, 1));
    EXPECT_TRUE(near_color(img.get_pixel(63, 63), Color(0, 1, 0, 1)));
}
