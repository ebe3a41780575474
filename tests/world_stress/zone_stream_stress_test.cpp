// Many changes of centre while the renderer's workers finish at random: no zone is attached
// twice and every loaded zone is attached or freed.
#include <gtest/gtest.h>

#include <random>

#include "client/world/zone_renderer_support.h"
#include "client/world/zone_scene_paths.h"
#include "support/log_capture.h"

using zone_test::FakeZones;
using zone_test::tile_in;
using zone_test::World;

TEST(ZoneStreamStress, CentreChangesWhileWorkersFinishAtRandom) {
    auto zones = std::make_shared<FakeZones>();
    zones->max_delay_us = 800;
    // Half the zones are big enough to attach over several frames, so centre changes also catch
    // attaches half done.
    for (size_t i = 0; i < ZONE_SCENE_PATHS.size(); i += 2)
        zones->prop_counts[String(ZONE_SCENE_PATHS[i].scene)] = 3 * ZoneRenderer::ATTACH_NODES_PER_FRAME;
    const std::vector<String> ids = WorldMap::get_all_zone_ids();
    std::mt19937 engine(12345);
    LogCapture quiet;
    {
        World w(zones, true);
        int loaded_signals = 0;
        w.renderer->zone_loaded.connect([&](const String&) { ++loaded_signals; });
        for (int i = 0; i < 400; ++i) {
            w.renderer->stream_around(tile_in(ids[engine() % ids.size()]));
            const int frames = static_cast<int>(engine() % 4);
            for (int f = 0; f < frames; ++f) w.tree.step(1.0 / 60.0);
            // One live root per attached zone, never two.
            std::map<String, int> roots;
            for (const auto& child : w.renderer->get_children())
                if (!child->is_queued_for_deletion() && child->get_name().ends_with("Zone"))
                    ++roots[child->get_name()];
            for (const auto& [name, n] : roots) ASSERT_EQ(n, 1) << name;
            ASSERT_EQ(roots.size(), w.renderer->get_attached_zones().size());
            // A zone being attached counts as loaded, and is drawn, only once its attach ends.
            const String attaching = w.renderer->get_attaching_zone();
            if (!attaching.empty()) {
                ASSERT_FALSE(w.renderer->is_zone_loaded(attaching));
                ASSERT_FALSE(w.renderer->get_zone_root(attaching)->is_visible());
            }
            for (const String& id : w.renderer->get_attached_zones()) {
                if (id == attaching) continue;
                ASSERT_TRUE(w.renderer->get_zone_root(id)->is_visible()) << id;
            }
        }
        w.settle(400);
        EXPECT_FALSE(w.renderer->is_background_busy());
        EXPECT_TRUE(w.renderer->list_prepared().empty());
        int loads = 0;
        for (const auto& [path, n] : zones->loads) loads += n;
        EXPECT_EQ(w.renderer->get_attach_count() + w.renderer->get_freed_unattached_count(), loads);
        // Every attach signals once it is whole, unless an unload cut it short.
        EXPECT_EQ(loaded_signals + w.renderer->get_abandoned_attach_count(), w.renderer->get_attach_count());
    }
    // And the renderer freed with work in flight, over and over.
    for (int i = 0; i < 20; ++i) {
        World w(zones, true);
        w.renderer->stream_around(tile_in(ids[engine() % ids.size()]));
        w.tree.step(1.0 / 60.0);
    }
}
