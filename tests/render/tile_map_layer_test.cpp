// Tile sets and tile layers: cells, alternatives, typed custom data, view culling and baking.
#include "platform/render/tile_map_layer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/render/camera_2d.h"
#include "render_fixture.h"
#include "support/log_capture.h"

namespace {

// A 2 x 1 atlas of 32 px tiles: red at (0, 0), blue at (1, 0).
std::shared_ptr<TileSet> make_tile_set() {
    auto set = std::make_shared<TileSet>();
    auto src = std::make_shared<TileSetAtlasSource>();
    Image atlas(64, 32, Color(1, 0, 0, 1));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) atlas.set_pixel(x, y, Color(0, 0, 1, 1));
    src->texture = Texture::from_image(atlas, "atlas");
    src->create_tile({0, 0});
    src->create_tile({1, 0});
    EXPECT_EQ(set->add_source(src, 7), 7);
    return set;
}

// A 64 x 64 layer of red tiles (64 chunks) under a camera zoomed out to see all of it at once
// in a 256 x 256 view.
struct LayerInView {
    TileMapLayer* layer;
    Camera2D* camera;
};
LayerInView whole_layer_in_view(Node& root) {
    auto* layer = root.add_child(std::make_unique<TileMapLayer>("Ground"));
    layer->set_tile_set(make_tile_set());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) layer->set_cell({x, y}, 7, {0, 0});
    auto* cam = root.add_child(std::make_unique<Camera2D>());
    cam->position = Vector2(1024, 1024);
    cam->zoom = Vector2(0.125, 0.125);
    return {layer, cam};
}

}  // namespace

TEST(TileSet, SourcesKeepStableIdsAndAlternativesCarryFlips) {
    auto set = make_tile_set();
    auto other = std::make_shared<TileSetAtlasSource>();
    EXPECT_EQ(set->add_source(other), 8);
    EXPECT_EQ(set->add_source(std::make_shared<TileSetAtlasSource>(), 7), -1);  // taken
    EXPECT_EQ(set->get_source_id(0), 7);
    EXPECT_EQ(set->get_source_id(1), 8);
    auto* src = set->get_source(7);
    const int alt = src->create_alternative_tile({1, 0});
    EXPECT_EQ(alt, 1);
    src->get_tile_data({1, 0}, alt)->flip_h = true;
    EXPECT_TRUE(set->get_tile_data(7, {1, 0}, 1)->flip_h);
    EXPECT_FALSE(set->get_tile_data(7, {1, 0}, 0)->flip_h);
    EXPECT_EQ(set->get_tile_data(7, {5, 5}, 0), nullptr);
    EXPECT_EQ(src->get_tile_texture_region({1, 0}), Rect2i(32, 0, 32, 32));
}

TEST(TileSet, CustomDataIsTypedPerLayer) {
    auto set = make_tile_set();
    EXPECT_EQ(set->add_custom_data_layer("blocks", Variant::Type::BOOL), 0);
    EXPECT_EQ(set->add_custom_data_layer("cost", Variant::Type::FLOAT), 1);
    EXPECT_EQ(set->add_custom_data_layer("blocks", Variant::Type::INT), 0);  // name in use
    TileData* wall = set->get_source(7)->get_tile_data({1, 0}, 0);
    EXPECT_TRUE(wall->set_custom_data("blocks", Variant(true)));
    EXPECT_TRUE(wall->set_custom_data("cost", Variant(int64_t{3})));  // widened to real
    LogCapture logs;
    EXPECT_FALSE(wall->set_custom_data("blocks", Variant(String("yes"))));
    EXPECT_FALSE(wall->set_custom_data("missing", Variant(true)));
    EXPECT_EQ(logs.count(LogLevel::WARNING), 2u);
    EXPECT_TRUE(wall->get_custom_data("blocks").as_bool());
    EXPECT_EQ(wall->get_custom_data("cost").type(), Variant::Type::FLOAT);
    const TileData* floor = set->get_tile_data(7, {0, 0}, 0);
    EXPECT_EQ(floor->get_custom_data("blocks").type(), Variant::Type::BOOL);  // unset: neutral value
    EXPECT_FALSE(floor->get_custom_data("blocks").as_bool());
    EXPECT_TRUE(floor->get_custom_data("missing").is_nil());
}

TEST(TileSet, ASourceThatOutlivesItsSetForgetsIt) {
    // Sources are shared: a zone's tile set may go while something still holds a source.
    std::shared_ptr<TileSetAtlasSource> kept, removed;
    {
        auto set = make_tile_set();
        set->tile_size = {16, 16};
        set->add_custom_data_layer("blocks", Variant::Type::BOOL);
        removed = std::make_shared<TileSetAtlasSource>();
        removed->create_tile({0, 0});
        const int id = set->add_source(removed);
        kept = std::make_shared<TileSetAtlasSource>();
        kept->create_tile({0, 0});
        set->add_source(kept, 20);
        ASSERT_TRUE(kept->get_tile_data({0, 0}, 0)->set_custom_data("blocks", Variant(true)));
        set->remove_source(id);
        EXPECT_EQ(removed->get_tile_set(), nullptr);
        EXPECT_EQ(kept->get_tile_set(), set.get());
    }
    EXPECT_EQ(kept->get_tile_set(), nullptr);
    EXPECT_TRUE(kept->get_tile_data({0, 0}, 0)->get_custom_data("blocks").is_nil());
    EXPECT_EQ(kept->get_tile_texture_region({1, 0}), Rect2i(32, 0, 32, 32));  // the default size
    EXPECT_TRUE(removed->get_tile_data({0, 0}, 0)->get_custom_data("blocks").is_nil());
}

TEST(TileMapLayer, SetGetEraseAndUsedCells) {
    TileMapLayer layer;
    layer.set_tile_set(make_tile_set());
    layer.set_cell({3, 1}, 7, {1, 0}, 0);
    layer.set_cell({-9, -2}, 7, {0, 0});
    layer.set_cell({0, 1}, 7, {0, 0});
    EXPECT_EQ(layer.get_cell_source_id({3, 1}), 7);
    EXPECT_EQ(layer.get_cell_atlas_coords({3, 1}), Vector2i(1, 0));
    EXPECT_EQ(layer.get_cell_alternative_tile({3, 1}), 0);
    EXPECT_EQ(layer.get_cell_source_id({4, 1}), -1);
    EXPECT_EQ(layer.get_cell_atlas_coords({4, 1}), Vector2i(-1, -1));
    EXPECT_EQ(layer.get_used_cells(), (std::vector<Vector2i>{{-9, -2}, {0, 1}, {3, 1}}));
    EXPECT_EQ(layer.get_used_rect(), Rect2i(-9, -2, 13, 4));
    layer.erase_cell({0, 1});
    layer.erase_cell({0, 1});
    EXPECT_EQ(layer.get_used_cells_count(), 2);
    EXPECT_EQ(layer.local_to_map(Vector2(-0.5, 33)), Vector2i(-1, 1));
    EXPECT_EQ(layer.map_to_local({2, 0}), Vector2(80, 16));
}

// Drawing looks chunks up in a grid over the used bounds; reading cells must give the same
// answers before and after, at the bounds' edges, for a chunk added since, and for bounds too
// wide for a grid.
TEST(TileMapLayer, CellsReadTheSameAfterDrawingAsBefore) {
    Node root("Root");
    auto* layer = root.add_child(std::make_unique<TileMapLayer>("Ground"));
    layer->set_tile_set(make_tile_set());
    const Vector2i filled[] = {{-17, -9}, {-1, 0}, {0, -1}, {23, 14}, {7, 7}};
    for (const Vector2i c : filled) layer->set_cell(c, 7, {1, 0});
    const auto check = [&](const char* when) {
        for (const Vector2i c : filled) EXPECT_EQ(layer->get_cell_source_id(c), 7) << when;
        for (const Vector2i c : {Vector2i(-18, -9), Vector2i(-17, -10), Vector2i(24, 14), Vector2i(23, 15),
                                 Vector2i(-25, 0), Vector2i(0, 24), Vector2i(8, 7), Vector2i(1000, -1000)})
            EXPECT_EQ(layer->get_cell_source_id(c), -1) << when;
    };
    check("before drawing");
    auto* cam = root.add_child(std::make_unique<Camera2D>());
    cam->zoom = Vector2(0.05, 0.05);
    Recorder rec({320, 240});
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 5);
    check("after drawing");
    layer->set_cell({40, -30}, 7, {1, 0});
    EXPECT_EQ(layer->get_cell_source_id({40, -30}), 7);
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 6);
    EXPECT_EQ(layer->get_cell_source_id({40, -30}), 7);
    check("after a chunk was added");
    // Bounds of millions of chunks are looked up in the map instead.
    layer->set_cell({8 * 5000, 8 * 5000}, 7, {1, 0});
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 6);
    EXPECT_EQ(layer->get_cell_source_id({8 * 5000, 8 * 5000}), 7);
    check("with bounds too wide for a grid");
    layer->clear();
    rec.draw(&root);
    for (const Vector2i c : filled) EXPECT_EQ(layer->get_cell_source_id(c), -1);
}

TEST(TileMapLayer, ValuesTooLargeToStoreAreRefusedNotTurnedIntoAnotherTile) {
    struct Case {
        int source;
        Vector2i atlas;
        int alternative;
    };
    const Case cases[] = {
        {40000, {0, 0}, 0}, {7, {32768, 0}, 0}, {7, {0, 70000}, 0}, {7, {1, 0}, 32768}, {7, {1, 0}, -2},
    };
    for (const Case& c : cases) {
        TileMapLayer layer;
        layer.set_tile_set(make_tile_set());
        layer.set_cell({2, 2}, 7, {1, 0}, 0);
        LogCapture logs;
        layer.set_cell({2, 2}, c.source, c.atlas, c.alternative);
        layer.set_cell({3, 2}, c.source, c.atlas, c.alternative);
        EXPECT_EQ(logs.count_containing("[TileMapLayer] Cell (3, 2) refused"), 1u) << c.source;
        EXPECT_EQ(layer.get_cell_source_id({2, 2}), 7);
        EXPECT_EQ(layer.get_cell_atlas_coords({2, 2}), Vector2i(1, 0));
        EXPECT_EQ(layer.get_cell_alternative_tile({2, 2}), 0);
        EXPECT_EQ(layer.get_cell_source_id({3, 2}), -1);
        EXPECT_EQ(layer.get_used_cells_count(), 1);
    }
    // The largest storable values still round-trip.
    TileMapLayer layer;
    layer.set_cell({0, 0}, 32767, {32767, 32767}, 32767);
    EXPECT_EQ(layer.get_cell_source_id({0, 0}), 32767);
    EXPECT_EQ(layer.get_cell_atlas_coords({0, 0}), Vector2i(32767, 32767));
    EXPECT_EQ(layer.get_cell_alternative_tile({0, 0}), 32767);
}

TEST(TileMapLayer, DrawsOnlyTheCellsInTheView) {
    Node root("Root");
    auto* layer = root.add_child(std::make_unique<TileMapLayer>("Ground"));
    layer->set_tile_set(make_tile_set());
    layer->set_bake_enabled(false);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 160; ++x) layer->set_cell({x, y}, 7, {0, 0});
    auto* cam = root.add_child(std::make_unique<Camera2D>());
    cam->position = Vector2(2080, 2040);  // view from (1920, 1920): whole tiles
    Recorder rec({320, 240});             // 10 x 7.5 tiles
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 10 * 8);
    EXPECT_EQ(rec.commands.size(), 80u);
    cam->position = Vector2(2096, 2056);  // half a tile over: one more column
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 11 * 8);
    cam->position = Vector2(-1000, -1000);
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 0);
    // Zooming out shows more of the layer, never more than it has.
    cam->position = Vector2(2560, 2048);
    cam->zoom = Vector2(0.01, 0.01);
    rec.draw(&root);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 160 * 128);
}

TEST(TileMapLayer, OffsetAndAlternativesReachTheDrawCalls) {
    Node root("Root");
    auto* layer = root.add_child(std::make_unique<TileMapLayer>("Overlay"));
    auto set = make_tile_set();
    const int alt = set->get_source(7)->create_alternative_tile({1, 0});
    set->get_source(7)->get_tile_data({1, 0}, alt)->flip_v = true;
    layer->set_tile_set(set);
    layer->position = Vector2(64, 0);
    layer->offset = Vector2(3, 0);
    layer->set_cell({1, 1}, 7, {1, 0}, alt);
    Recorder rec;
    const auto& cmds = rec.draw(&root);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].rect, Rect2(64 + 3 + 32, 32, 32, 32));
    EXPECT_EQ(cmds[0].source, Rect2(32, 0, 32, 32));
    EXPECT_TRUE(cmds[0].flip_v);
    layer->hide();
    EXPECT_TRUE(rec.draw(&root).empty());
}

TEST(TileMapLayer, BakesFullChunksAndRebakesOnlyChangedOnes) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* layer = root.add_child(std::make_unique<TileMapLayer>("Ground"));
    layer->set_tile_set(make_tile_set());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) layer->set_cell({x, y}, 7, {0, 0});
    Image img = off.frame(&root);
    EXPECT_EQ(layer->get_last_draw_stats().chunks_baked, 1);  // 64 px view: one 256 px chunk
    EXPECT_EQ(layer->get_last_draw_stats().baked_chunks_drawn, 1);
    EXPECT_TRUE(near_color(img.get_pixel(40, 40), Color(1, 0, 0, 1)));
    img = off.frame(&root);
    EXPECT_EQ(layer->get_last_draw_stats().chunks_baked, 0);
    layer->set_cell({1, 1}, 7, {1, 0});
    img = off.frame(&root);
    EXPECT_EQ(layer->get_last_draw_stats().chunks_baked, 1);
    EXPECT_TRUE(near_color(img.get_pixel(40, 40), Color(0, 0, 1, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(10, 10), Color(1, 0, 0, 1)));
    // A translucent tile makes the chunk unfit for baking: its texture is given back.
    auto* src = layer->get_tile_set()->get_source(7);
    const int faded = src->create_alternative_tile({0, 0});
    src->get_tile_data({0, 0}, faded)->modulate = Color(1, 1, 1, 0.5f);
    layer->set_cell({0, 0}, 7, {0, 0}, faded);
    img = off.frame(&root);
    EXPECT_EQ(layer->get_last_draw_stats().baked_chunks_drawn, 0);
    EXPECT_EQ(layer->get_baked_chunk_count(), 0);
    EXPECT_TRUE(near_color(img.get_pixel(10, 10), Color(0.5f, 0, 0, 1)));
}

TEST(TileMapLayer, ChunksLeftBehindKeepOnlyAFewTexturesForReuse) {
    Offscreen off({256, 256});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto [layer, cam] = whole_layer_in_view(root);
    for (int i = 0; i < 8; ++i) off.frame(&root);
    ASSERT_EQ(layer->get_baked_chunk_count(), 64);
    // Back to one chunk's worth of view: the other 63 give their textures back.
    cam->zoom = Vector2(1, 1);
    cam->position = Vector2(128, 128);
    for (uint64_t i = 0; i <= TileMapLayer::BAKE_KEEP_FRAMES + 1; ++i) off.frame(&root);
    EXPECT_EQ(layer->get_baked_chunk_count(), 1);
    EXPECT_LE(TileMapLayer::pooled_chunk_textures(), TileMapLayer::POOLED_CHUNK_TEXTURES);
    EXPECT_GT(TileMapLayer::pooled_chunk_textures(), 0u);
    // Zoomed out again, the kept ones are taken first and the rest made anew: all 64 baked.
    cam->zoom = Vector2(0.125, 0.125);
    cam->position = Vector2(1024, 1024);
    for (int i = 0; i < 8; ++i) off.frame(&root);
    EXPECT_EQ(layer->get_baked_chunk_count(), 64);
    EXPECT_EQ(TileMapLayer::pooled_chunk_textures(), 0u);
}

TEST(TileMapLayer, ChunksShowTheLayerBelowExactlyAsTileByTileDrawingWould) {
    // A full chunk of opaque tiles is copied without blending; anything less must still blend,
    // and soft-edged or translucent tiles, which a bake would darken, are not baked at all.
    enum class Gap {
        NONE,
        MISSING_CELL,
        TRANSLUCENT_ALTERNATIVE,
        SEE_THROUGH_ATLAS,
        SMALL_REGION,
        SOFT_OVERLAP,
        TRANSPOSED
    };
    struct Case {
        Gap gap;
        Vector2i probe;
        Color expected;
        bool baked;
    };
    const Case cases[] = {
        {Gap::NONE, {48, 48}, Color(1, 0, 0, 1), true},
        {Gap::MISSING_CELL, {48, 48}, Color(0, 0, 1, 1), true},
        {Gap::TRANSLUCENT_ALTERNATIVE, {48, 48}, Color(0.5f, 0, 0.5f, 1), false},
        {Gap::SEE_THROUGH_ATLAS, {48, 48}, Color(0.5f, 0, 0.5f, 1), true},
        // 16 px tiles centred in 32 px cells: a cell's corner shows the layer below.
        {Gap::SMALL_REGION, {34, 34}, Color(0, 0, 1, 1), true},
        // 48 px soft tiles overlap their neighbours: only blending tile by tile is exact.
        {Gap::SOFT_OVERLAP, {48, 48}, Color(0.5f, 0, 0.5f, 1), false},
        // Transposed soft tiles go through geometry rather than a copy, into the bake alike.
        {Gap::TRANSPOSED, {48, 48}, Color(0.5f, 0, 0.5f, 1), true},
    };
    for (const Case& c : cases) {
        Offscreen off({64, 64});
        ASSERT_TRUE(off.ok);
        Node root("Root");
        auto* below = root.add_child(std::make_unique<TileMapLayer>("Ground"));
        auto* above = root.add_child(std::make_unique<TileMapLayer>("Overlay"));
        below->set_tile_set(make_tile_set());
        auto set = std::make_shared<TileSet>();
        auto src = std::make_shared<TileSetAtlasSource>();
        const bool soft =
            c.gap == Gap::SEE_THROUGH_ATLAS || c.gap == Gap::SOFT_OVERLAP || c.gap == Gap::TRANSPOSED;
        const int side = c.gap == Gap::SOFT_OVERLAP ? 48 : 32;
        Image atlas(side, side, Color(1, 0, 0, soft ? 0.5f : 1.0f));
        src->texture = Texture::from_image(atlas, "overlay_atlas");
        if (c.gap == Gap::SMALL_REGION) src->texture_region_size = {16, 16};
        if (c.gap == Gap::SOFT_OVERLAP) src->texture_region_size = {48, 48};
        src->create_tile({0, 0});
        const int faded = src->create_alternative_tile({0, 0});
        src->get_tile_data({0, 0}, faded)->modulate = Color(1, 1, 1, 0.5f);
        const int turned = src->create_alternative_tile({0, 0});
        src->get_tile_data({0, 0}, turned)->transpose = true;
        set->add_source(src, 0);
        above->set_tile_set(set);
        for (int y = 0; y < TileMapLayer::CHUNK; ++y)
            for (int x = 0; x < TileMapLayer::CHUNK; ++x) {
                below->set_cell({x, y}, 7, {1, 0});  // blue
                const bool odd = x == 1 && y == 1;
                if (odd && c.gap == Gap::MISSING_CELL) continue;
                const int alt = c.gap == Gap::TRANSPOSED                       ? turned
                                : odd && c.gap == Gap::TRANSLUCENT_ALTERNATIVE ? faded
                                                                               : 0;
                above->set_cell({x, y}, 0, {0, 0}, alt);
            }
        const Image img = off.frame(&root);
        EXPECT_EQ(above->get_last_draw_stats().baked_chunks_drawn, c.baked ? 1 : 0)
            << static_cast<int>(c.gap);
        EXPECT_TRUE(near_color(img.get_pixel(c.probe.x, c.probe.y), c.expected, 4))
            << static_cast<int>(c.gap);
    }
}

TEST(TileMapLayer, BakingIsSpreadOverFramesWhenManyChunksAppearAtOnce) {
    Offscreen off({256, 256});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    TileMapLayer* layer = whole_layer_in_view(root).layer;
    Image img = off.frame(&root);
    const auto& first = layer->get_last_draw_stats();
    EXPECT_EQ(first.chunks_baked, TileMapLayer::BAKES_PER_FRAME);
    EXPECT_EQ(first.baked_chunks_drawn, TileMapLayer::BAKES_PER_FRAME);
    EXPECT_EQ(first.cells_drawn, (64 - TileMapLayer::BAKES_PER_FRAME) * 64);
    EXPECT_TRUE(near_color(img.get_pixel(200, 200), Color(1, 0, 0, 1)));
    for (int i = 0; i < 10; ++i) img = off.frame(&root);
    EXPECT_EQ(layer->get_last_draw_stats().baked_chunks_drawn, 64);
    EXPECT_EQ(layer->get_last_draw_stats().cells_drawn, 0);
    // A changed cell in a baked chunk is never shown stale, even over budget.
    layer->set_cell({0, 0}, 7, {1, 0});
    img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(1, 1), Color(0, 0, 1, 1), 40));
}

TEST(TileMapLayer, GroundMeetsAtEveryChunkAndTileEdgeWhileTheCameraMoves) {
    // Red ground over a black frame: a pixel left black is a seam between two chunks or tiles.
    // The camera moves by odd fractions of a pixel, as a walk moves it; a zoom that is not whole
    // gives chunks and tiles fractional sizes, and at a zoom of 1 the camera a hair past a whole
    // pixel puts two chunk edges on either side of a whole number once they are floats.
    struct Case {
        const char* name;
        double zoom;
        bool bake;
        Vector2i view;
        Vector2 camera;
        Vector2 step;
        int frames;
    };
    const Case cases[] = {
        {"baked, zoom 1.1", 1.1, true, {320, 240}, {1536, 1536}, {1.37, 0.731}, 60},
        {"baked, zoom 0.9", 0.9, true, {320, 240}, {1536, 1536}, {1.37, 0.731}, 60},
        {"tile by tile, zoom 1.1", 1.1, false, {320, 240}, {1536, 1536}, {1.37, 0.731}, 8},
        {"tile by tile, zoom 0.81", 0.81, false, {320, 240}, {1536, 1536}, {1.37, 0.731}, 8},
        {"baked, zoom 1, a hair past a pixel", 1.0, true, {64, 512}, {1536, 1280 + 144 + 1e-5}, {0, 2e-6}, 4},
    };
    for (const Case& c : cases) {
        Offscreen off(c.view);
        ASSERT_TRUE(off.ok);
        Node root("Root");
        auto* layer = root.add_child(std::make_unique<TileMapLayer>("Ground"));
        layer->set_tile_set(make_tile_set());
        layer->set_bake_enabled(c.bake);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) layer->set_cell({x, y}, 7, {0, 0});
        auto* cam = root.add_child(std::make_unique<Camera2D>());
        cam->zoom = Vector2(c.zoom, c.zoom);
        int seamed_frames = 0;
        for (int f = 0; f < c.frames; ++f) {
            cam->position = c.camera + c.step * f;
            off.frame(&root);  // the first sight of a chunk bakes it
            const Image img = off.frame(&root);
            bool seam = false;
            for (int y = 0; y < c.view.y && !seam; ++y)
                for (int x = 0; x < c.view.x && !seam; ++x) seam = img.get_pixel(x, y).r < 0.5f;
            seamed_frames += seam;
        }
        EXPECT_EQ(seamed_frames, 0) << c.name;
        EXPECT_EQ(layer->get_last_draw_stats().baked_chunks_drawn > 0, c.bake) << c.name;
    }
}

TEST(TileMapLayer, ATallTileOfOddSizeKeepsItsPlaceOnTheGroundWhileTheCameraMoves) {
    // A tile taller than its cell is centred on it; half an odd difference would put it half a
    // pixel off the ground's grid, so as the view moves by fractions it would shiver a pixel
    // against the tiles around it.
    for (const bool bake : {false, true}) {
        SCOPED_TRACE(bake ? "baked" : "tile by tile");
        Offscreen off({400, 400});
        ASSERT_TRUE(off.ok);
        Node root("Root");
        auto set = make_tile_set();
        auto tall = std::make_shared<TileSetAtlasSource>();
        tall->texture = Texture::from_image(Image(33, 45, Color(0, 1, 0, 1)), "tall");
        tall->texture_region_size = Vector2i(33, 45);
        tall->create_tile({0, 0});
        ASSERT_EQ(set->add_source(tall, 8), 8);
        auto* ground = root.add_child(std::make_unique<TileMapLayer>("Ground"));
        ground->set_tile_set(set);
        ground->set_bake_enabled(bake);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ground->set_cell({x, y}, 7, {0, 0});
        auto* trees = root.add_child(std::make_unique<TileMapLayer>("Trees"));
        trees->set_tile_set(set);
        trees->set_bake_enabled(bake);
        trees->set_cell({4, 4}, 8, {0, 0});
        auto* cam = root.add_child(std::make_unique<Camera2D>());
        std::set<std::pair<int, int>> gaps;
        for (int f = 0; f < 24; ++f) {
            cam->position = Vector2(160 + f * 0.13, 160 + f * 0.17);
            off.frame(&root);  // the first sight of a chunk bakes it
            const Image img = off.frame(&root);
            const auto tile = bounds_of(img, [](Color p) { return p.g > 0.5f; });
            const auto land = bounds_of(img, [](Color p) { return p.r > 0.5f; });
            EXPECT_EQ(tile[2] - tile[0] + 1, 33);
            EXPECT_EQ(tile[3] - tile[1] + 1, 45);
            gaps.insert({tile[0] - land[0], tile[1] - land[1]});
        }
        EXPECT_EQ(gaps.size(), 1u) << "the tall tile moves against the ground";
    }
}
