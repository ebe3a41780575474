// The collision maps (whole, ragged, missing, malformed), the grid search, the keys, what the
// overlay draws, and the frame-rate text.
#include "client/debug/path_debugger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/debug/debug_overlay.h"
#include "client/ui/interface_layout.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "platform/render/screen_source.h"
#include "platform/ui/label.h"
#include "shared/world_map.h"
#include "support/draw_recording.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// A full 160 x 128 town map, open except for the listed zone-local tiles.
std::string town_map(const std::vector<Vector2i>& solid) {
    std::ostringstream out;
    out << "[";
    // Rows are the outer array and columns the inner one, so tile (x, y) is found at rows[y][x]; 1
    // marks a solid tile and 0 an open one.
    for (int y = 0; y < PathDebugger::ZONE_H; ++y) {
        out << (y ? ",[" : "[");
        for (int x = 0; x < PathDebugger::ZONE_W; ++x) {
            const bool s = std::find(solid.begin(), solid.end(), Vector2i(x, y)) != solid.end();
            out << (x ? "," : "") << (s ? "1" : "0");
        }
        out << "]";
    }
    out << "]";
    return out.str();
}

// Points the content root at a private folder where the town is the only zone that can have a map.
// Each test writes that map first and then calls load_all_zones, since maps are read from disk at
// that call.
class PathDebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root has to be saved before set_root replaces it, or TearDown could not put it
        // back.
        _old_root = ContentFiles::root();
        // ctest runs each test in its own process at the same time: the folder must be theirs alone.
        _dir = fs::temp_directory_path() / ("path_debugger_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        // An output stream does not create folders, so without this write_town would write
        // nothing.
        fs::create_directories(_dir / "server/data/collision");
        ContentFiles::set_root(_dir.string());
        // Maps use tiles counted from the zone's corner, while the debugger takes world tiles;
        // adding origin turns the first into the second.
        origin = WorldMap::get_zone_origin("town");
    }
    void TearDown() override {
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    void write_town(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // when this returns. Opening it again empties the file, so a second call replaces the map.
        std::ofstream(_dir / "server/data/collision/town.json") << text;
    }

    PathDebugger debugger;
    Vector2i origin;
    fs::path _dir;
    std::string _old_root;
};

TEST_F(PathDebuggerTest, PathGoesAroundAWallWithSideStepsOnly) {
    // A wall at x = 5 from y = 0 to 5; the short way round passes y = 6 (the zone above is open).
    std::vector<Vector2i> wall;
    for (int y = 0; y <= 5; ++y) wall.push_back({5, y});
    write_town(town_map(wall));
    debugger.load_all_zones();
    ASSERT_TRUE(debugger.has_search_grid());
    debugger.show_path(origin + Vector2i(3, 4), origin + Vector2i(7, 4));
    const auto& path = debugger.get_path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), origin + Vector2i(3, 4));
    EXPECT_EQ(path.back(), origin + Vector2i(7, 4));
    // Going over the top would mean climbing from y = 4 to y = -1 and back, 4 + 2 * 5 + 1 = 15
    // tiles, so a size of 9 also proves that the shorter way was chosen.
    EXPECT_EQ(path.size(), 4u + 2u * 2u + 1u);  // 4 across, 2 down and 2 back up, both ends
    for (size_t i = 1; i < path.size(); ++i) {
        // The two distances must add up to exactly 1: a diagonal step would give 2 and a repeated
        // tile 0.
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
        EXPECT_FALSE(debugger.is_solid(path[i]));
    }
}

TEST_F(PathDebuggerTest, NoPathToASolidTileAWalledAreaOrOutsideTheWorld) {
    // (1, 1) is boxed in by its four neighbours.
    write_town(town_map({{1, 0}, {0, 1}, {2, 1}, {1, 2}, {9, 9}}));
    debugger.load_all_zones();
    const Vector2i from = origin + Vector2i(5, 5);
    debugger.show_path(from, origin + Vector2i(9, 9));
    EXPECT_TRUE(debugger.get_path().empty());
    // The destination is kept even when no path reaches it, so an empty path does not mean that
    // nothing was asked for.
    EXPECT_EQ(debugger.get_destination(), origin + Vector2i(9, 9));
    debugger.show_path(from, origin + Vector2i(1, 1));
    EXPECT_TRUE(debugger.get_path().empty());
    debugger.show_path(from, Vector2i(-1, 3));
    EXPECT_TRUE(debugger.get_path().empty());
    // The world size is one past the last tile on both axes, which makes it the nearest corner
    // outside.
    debugger.show_path(from, WorldMap::get_world_size());
    EXPECT_TRUE(debugger.get_path().empty());
    debugger.clear_path();
    // (-1, -1) stands for no destination; it lies outside the world, so it cannot be mistaken for
    // a real tile.
    EXPECT_EQ(debugger.get_destination(), Vector2i(-1, -1));
}

TEST_F(PathDebuggerTest, RaggedFileLeavesMissingTilesOpen) {
    // The rows differ in length and type: true and any number but 0 here count as solid, false
    // counts as open, and a row that is not an array blocks nothing.
    write_town("[[0, 1], [true, 0, 0, false, 2], \"row\"]");
    debugger.load_all_zones();
    EXPECT_TRUE(debugger.is_solid(origin + Vector2i(1, 0)));
    EXPECT_TRUE(debugger.is_solid(origin + Vector2i(0, 1)));
    EXPECT_TRUE(debugger.is_solid(origin + Vector2i(4, 1)));
    EXPECT_FALSE(debugger.is_solid(origin + Vector2i(3, 1)));
    EXPECT_FALSE(debugger.is_solid(origin + Vector2i(159, 127)));
    debugger.show_path(origin + Vector2i(2, 0), origin + Vector2i(2, 5));
    // The way straight down is six tiles, y = 0 to 5. It starts past the end of the two-value
    // first row and crosses the "row" line at y = 2, so both must be open.
    EXPECT_EQ(debugger.get_path().size(), 6u);
}

TEST_F(PathDebuggerTest, MissingAndMalformedMapsWarnAndWithoutAnyNoPath) {
    LogCapture logs;
    debugger.load_all_zones();
    EXPECT_TRUE(logs.has(LogLevel::WARNING,
                         "[PathDebugger] No collision JSON for zone 'town' — solid heat-map incomplete."));
    // With no map read at all there is no grid, which differs from a grid where every tile is
    // open: even the step to the next tile gives no path.
    EXPECT_FALSE(debugger.has_search_grid());
    debugger.show_path(origin, origin + Vector2i(1, 0));
    EXPECT_TRUE(debugger.get_path().empty());

    // This is valid JSON, but an object instead of an array of rows, so it is reported as
    // malformed and not as missing.
    write_town("{\"rows\": []}");
    debugger.load_all_zones();
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[PathDebugger] Malformed collision JSON for zone 'town'."));
    EXPECT_FALSE(debugger.has_search_grid());
}

TEST_F(PathDebuggerTest, LoadingOneZoneReloadsTheWholeWorld) {
    write_town(town_map({{3, 3}}));
    debugger.load_all_zones();
    // A path must exist before the reload, or the check that it is forgotten would pass without
    // proving anything.
    debugger.show_path(origin, origin + Vector2i(0, 2));
    ASSERT_FALSE(debugger.get_path().empty());
    write_town(town_map({{4, 4}}));
    // The zone named here is not the town, so a change in the town's tiles can only come from
    // reading every map again.
    debugger.load_zone("northfields");
    EXPECT_TRUE(debugger.is_solid(origin + Vector2i(4, 4))) << "the town's map is read again too";
    EXPECT_FALSE(debugger.is_solid(origin + Vector2i(3, 3)));
    EXPECT_TRUE(debugger.get_path().empty()) << "the old path is forgotten";
    EXPECT_TRUE(debugger.has_search_grid());
}

TEST_F(PathDebuggerTest, AMapTooLargeToReadIsOneThatCannotBeOpened) {
    write_town("[");
    // One byte over 64 MiB. The added bytes are zeros, so a reader that did take the file in would
    // call it malformed; the missing file warning alone shows that it was turned away by size.
    fs::resize_file(_dir / "server/data/collision/town.json", (64u << 20) + 1);
    LogCapture logs;
    debugger.load_all_zones();
    EXPECT_TRUE(logs.has(LogLevel::WARNING,
                         "[PathDebugger] No collision JSON for zone 'town' — solid heat-map incomplete."));
    EXPECT_EQ(logs.count_containing("Malformed collision JSON for zone 'town'"), 0u);
}

TEST_F(PathDebuggerTest, KeysToggleOnEveryKeyDownRepeatsIncluded) {
    LogCapture logs;
    SceneTree tree;
    auto owned = std::make_unique<PathDebugger>();
    // The tree takes ownership of the node, so this plain pointer is kept for the checks and stays
    // usable while the tree holds the scene.
    PathDebugger* d = owned.get();
    tree.set_current_scene(std::move(owned));
    tree.push_input(InputEvent::key_event(Key::F3, true));
    tree.push_input(InputEvent::key_event(Key::F3, true, true));
    tree.push_input(InputEvent::key_event(Key::F3, true, true));
    tree.push_input(InputEvent::key_event(Key::F3, false));
    // One press and two repeats switch on, off and on again, which gives two ON messages and one
    // OFF. The release changes nothing; if it toggled, the flag would end up off.
    EXPECT_TRUE(d->breadcrumbs);
    EXPECT_EQ(logs.count_containing("[PathDebugger] Breadcrumbs ON"), 2u);
    EXPECT_EQ(logs.count_containing("[PathDebugger] Breadcrumbs OFF"), 1u);
    tree.push_input(InputEvent::key_event(Key::F4, true));
    EXPECT_TRUE(d->heat_map);
    EXPECT_TRUE(logs.has("[PathDebugger] Solid heat-map ON"));
}

TEST_F(PathDebuggerTest, DrawsTheDestinationAndOneNearDotForATwoTilePath) {
    write_town(town_map({}));
    SceneTree tree;
    auto owned = std::make_unique<PathDebugger>();
    PathDebugger* d = owned.get();
    tree.set_current_scene(std::move(owned));
    d->load_all_zones();
    const Vector2i from{2, 2};
    d->show_path(origin + from, origin + from + Vector2i(1, 0));
    EXPECT_TRUE(record_draws(tree.get_root(), {1280, 720}).empty());  // both off
    d->breadcrumbs = true;
    // A tile is 32 units wide, so this shift puts the town's first tile at the top left of the
    // screen. Without it the path could lie outside the view.
    d->position = Vector2(-origin.x * 32.0, -origin.y * 32.0);  // the town in view
    const auto draws = record_draws(tree.get_root(), {1280, 720});
    int circles = 0, lines = 0, rects = 0;
    for (const DrawCommand& c : draws) {
        if (c.kind == DrawCommand::Kind::CIRCLE) {
            ++circles;
            EXPECT_NEAR(c.color.a, PathDebugger::NEAR_COLOR.a, 1e-3);
        }
        if (c.kind == DrawCommand::Kind::LINE) ++lines;
        if (c.kind == DrawCommand::Kind::RECT) ++rects;
    }
    // The path holds two tiles, its start and its destination, yet just one of them gets a dot.
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(lines, 2);  // the destination's cross only
    EXPECT_EQ(rects, 1);
}

TEST_F(PathDebuggerTest, HeatMapDrawsOnlySolidTilesInView) {
    std::vector<Vector2i> solid;
    for (int x = 0; x < 160; ++x) solid.push_back({x, 0});
    write_town(town_map(solid));
    SceneTree tree;
    auto owned = std::make_unique<PathDebugger>();
    PathDebugger* d = owned.get();
    tree.set_current_scene(std::move(owned));
    d->load_all_zones();
    d->heat_map = true;
    d->position = Vector2(-origin.x * 32.0, -origin.y * 32.0);
    // The view is 320 / 32 = 10 tiles wide and two high, and only the top row is solid, so most of
    // the 160 solid tiles lie off screen.
    const auto draws = record_draws(tree.get_root(), {320, 64});
    size_t rects = 0;
    for (const DrawCommand& c : draws) rects += c.kind == DrawCommand::Kind::RECT;
    EXPECT_GE(rects, 10u);
    // One tile more than fits is allowed, for a column that just touches the right edge.
    EXPECT_LE(rects, 11u);
}

// The overlay shows the frame loop's rate, the one the feedback report carries, not the last
// frame's 1/delta.
TEST(DebugOverlay, ShowsTheFrameLoopsRate) {
    // Stands in for the frame loop with a fixed rate. It is declared before the tree, so it
    // outlives the overlay that reads it.
    struct Screen : ScreenSource {
        Image capture_screen() override { return {}; }
        Vector2i get_screen_size() const override { return {1280, 720}; }
        double get_frames_per_second() const override { return 59.6; }
        std::string get_renderer_name() const override { return "software"; }
    } screen;
    ScreenSource::install(&screen);
    SceneTree tree;
    auto root = std::make_unique<Node>("Root");
    auto* overlay = root->add_child(std::make_unique<DebugOverlay>());
    tree.set_current_scene(std::move(root));
    // A step of 0.1 seconds would read as 10 fps if the overlay worked from the delta, so the 60
    // below can only come from the screen source.
    tree.step(0.1);
    EXPECT_EQ(overlay->get_label()->get_text(), "60 fps (16.8 ms)   zoom: —");
    // Besides testing the case without a source, this detaches the local object before it goes out
    // of scope, so no later test reaches a dead pointer.
    ScreenSource::install(nullptr);
    tree.step(0.1);
    EXPECT_EQ(overlay->get_label()->get_text(), "0 fps (0.0 ms)   zoom: —") << "no frame loop, no rate";
}

TEST(DebugOverlay, TheLabelStandsClearOfTheHudsTopLeftBars) {
    SceneTree tree;
    auto root = std::make_unique<Node>("Root");
    auto* overlay = root->add_child(std::make_unique<DebugOverlay>());
    tree.set_current_scene(std::move(root));
    // The step lets the overlay fill in its label, so that there is a real size to measure.
    tree.step(0.1);
    const Rect2 label = overlay->get_label()->get_global_rect();
    const Rect2 bars(0, 0, InterfaceLayout::LEFT_BLOCK_WIDTH, InterfaceLayout::LEFT_BLOCK_HEIGHT);
    // An empty rectangle overlaps nothing, so without this check a label with no text would pass
    // the next one.
    EXPECT_GT(label.size.x, 0.0);
    EXPECT_FALSE(label.intersects(bars)) << label.position.x << "," << label.position.y;
}

TEST(DebugOverlay, FrameRateText) {
    EXPECT_EQ(DebugOverlay::format(60.0, 2.0), "60 fps (16.7 ms)   zoom: 2.00x");
    // The milliseconds come from the exact rate and not the rounded one: 1000 / 59.6 is 16.8,
    // while 1000 / 60 would show 16.7. A missing zoom is shown as a dash.
    EXPECT_EQ(DebugOverlay::format(59.6, std::nullopt), "60 fps (16.8 ms)   zoom: —");
    // A rate of zero shows 0.0 ms, where a plain 1000 / rate would print infinity.
    EXPECT_EQ(DebugOverlay::format(0.0, 1.0), "0 fps (0.0 ms)   zoom: 1.00x");
}

}  // namespace
