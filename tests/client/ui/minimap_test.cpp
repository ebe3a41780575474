// The minimap over a small content root of zone images: which zones are drawn, the picture
// pixel by pixel, polling, and clicks inside and outside its circle.
#include "client/ui/minimap.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>

#include "client/ui/minimap_map.h"
#include "hud_fixture.h"
#include "platform/render/canvas_layer.h"
#include "platform/ui/circle_mask.h"
#include "render/render_fixture.h"
#include "shared/world_map.h"
#include "ui/ui_fixture.h"

namespace {

// GREEN and BLUE fill the zone pictures written by the tests. The others are what the map itself
// draws: black ground, the white centre mark, and the dots in white, yellow or red.
constexpr Color GREEN{0.0f, 0.6f, 0.0f};
constexpr Color BLUE{0.0f, 0.0f, 0.8f};
constexpr Color BLACK{0.0f, 0.0f, 0.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f};
constexpr Color YELLOW{1.0f, 0.9f, 0.1f};
constexpr Color RED{1.0f, 0.15f, 0.1f};

// The centre of a world tile, in world pixels.
Vector2 tile_centre(int x, int y) {
    // Tile (200, 400), used in most tests here, gives (6416, 12816).
    return Vector2(x * 32 + 16, y * 32 + 16);
}

class MinimapTest : public HudTest {
protected:
    // A zone is 160 x 128 tiles and its picture has 4 pixels to a tile, hence 640 x 512. One flat
    // colour is enough to tell which zone a probed pixel came from.
    void write_zone(const char* zone, Color c) {
        write_png(str_format("assets/minimap/%s.png", zone), Image(640, 512, c));
    }
    // The map is 160 pixels square, so its middle is (80, 80). One surface pixel covers 8 world
    // pixels, a quarter of a tile, so the map shows 20 tiles either way. The frame lets it compose
    // a first picture before any view is set.
    MinimapMap* make_map() {
        auto map = std::make_unique<MinimapMap>();
        map->set_rect(Rect2(0, 0, 160, 160));
        MinimapMap* added = add(std::move(map));
        frame();
        return added;
    }
    // Reads the picture the map composed itself, so these probes need no renderer.
    Color at(const MinimapMap* map, int x, int y) const { return map->get_picture().get_pixel(x, y); }
};

TEST_F(MinimapTest, TheZonesDrawnAreThePlayersZoneAndItsLayoutNeighbours) {
    struct Case {
        Vector2 centre;
        std::vector<String> zones;
    };
    // The lists are compared in order as well as content: town stays first even when the player
    // stands in kingsfordnw, so the player's own zone is not moved to the front. A point in no
    // zone gives an empty list, inside the world or at negative coordinates, and testgrounds has
    // no neighbours.
    const Case cases[] = {
        {tile_centre(200, 400), {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"}},
        // The west edge of kingsfordnw is still kingsfordnw, one pixel left is town.
        {Vector2(320 * 32, 400 * 32),
         {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordne", "kingsfordsw", "kingsfordse"}},
        {Vector2(320 * 32 - 0.5, 400 * 32),
         {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"}},
        {tile_centre(5 * 160 + 3, 4), {"testgrounds"}},
        {tile_centre(5, 5), {}},
        {Vector2(-1, -1), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimapMap::zones_to_draw(c.centre), c.zones) << c.centre.x << "," << c.centre.y;
}

TEST_F(MinimapTest, BeforeAnyViewOnlyBlackAndTheCentreMarkShowInsideTheCircle) {
    const MinimapMap* map = make_map();
    EXPECT_TRUE(near_color(at(map, 80, 80), WHITE));
    // Black at 77 and at 82 bounds the white mark: it lies within columns 78 to 81.
    EXPECT_TRUE(near_color(at(map, 77, 80), BLACK));
    EXPECT_TRUE(near_color(at(map, 82, 80), BLACK));
    // Row 2 is 78 pixels above the middle, just inside the circle's radius of 80. Pixel (2, 2) is
    // about 110 away and so outside.
    EXPECT_TRUE(near_color(at(map, 80, 2), BLACK));
    // The corners lie outside the circle and stay clear.
    EXPECT_EQ(at(map, 2, 2).a8(), 0);
    EXPECT_EQ(at(map, 157, 157).a8(), 0);
}

TEST_F(MinimapTest, NearABorderTheNeighbouringZoneIsDrawnBesideThePlayersOne) {
    write_zone("town", GREEN);
    write_zone("kingsfordnw", BLUE);
    MinimapMap* map = make_map();
    // Two tiles west of town's east edge: town ends 6 minimap pixels right of the middle.
    map->set_view(tile_centre(318, 400), {});
    // Waits for the images that set_view asked for and takes them into the picture; probing
    // straight after set_view would find black ground.
    map->finish_decodes();
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
    // Tile 318 has its centre at x = 10192 and town ends at 320 x 32 = 10240. That is 48 world
    // pixels or 6 on the surface, so column 85 is the last green one and column 86 the first blue
    // one.
    EXPECT_TRUE(near_color(at(map, 85, 60), GREEN));
    EXPECT_TRUE(near_color(at(map, 86, 60), BLUE));
    EXPECT_TRUE(near_color(at(map, 150, 80), BLUE));
    EXPECT_TRUE(near_color(at(map, 80, 80), WHITE));
}

TEST_F(MinimapTest, AZonesPictureIsCopiedPixelForPixelAndSeeThroughPixelsAreBlended) {
    // Every pixel differs from its neighbours in each channel, so a channel swapped or a row
    // read at the wrong length shows; the see-through picture is blended over the black ground.
    auto pattern = [](int x, int y, bool see_through) {
        // The casts wrap at 256, which keeps neighbouring values different over the whole picture.
        // The see-through alpha runs through 0 to 255, so fully clear and fully solid pixels are
        // both covered.
        return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + x * 3),
                                      static_cast<uint8_t>(x * y + 11),
                                      static_cast<uint8_t>(see_through ? (x + y * 3) % 256 : 255)};
    };
    const Vector2i origin = WorldMap::get_zone_pixel_origin("town");
    for (const bool see_through : {false, true}) {
        SCOPED_TRACE(see_through ? "see-through" : "opaque");
        Image picture(640, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 640; ++x) {
                const auto p = pattern(x, y, see_through);
                picture.set_pixel(x, y, Color::from_rgba8(p[0], p[1], p[2], p[3]));
            }
        write_png("assets/minimap/town.png", picture);
        // A new map for each pass, so that it reads the picture just written and does not go on
        // with the one from the pass before.
        MinimapMap* map = make_map();
        // On a tile corner 80 x 64 tiles into town: surface pixel (0, 0) is picture pixel (240, 176).
        map->set_view(Vector2(origin.x + 80 * 32, origin.y + 64 * 32), {});
        map->finish_decodes();
        int checked = 0, wrong = 0;
        for (int y = 12; y < 148; ++y)
            for (int x = 12; x < 148; ++x) {
                // Stays within 64 pixels of the middle, well clear of the circle's edge at 80, so
                // no pixel of the rim is compared.
                if ((x - 80) * (x - 80) + (y - 80) * (y - 80) > 64 * 64) continue;
                if (x >= 76 && x < 84 && y >= 76 && y < 84) continue;  // the centre mark
                const auto p = pattern(x + 240, y + 176, see_through);
                const unsigned a = p[3];
                const Color got = at(map, x, y);
                // Expects whole-number blending over black, rounded down: a channel of 200 at
                // alpha 128 gives 200 x 128 / 255 = 100. At alpha 255 the same sum returns the
                // channel unchanged, so one formula serves both passes. The result itself is solid
                // in either case.
                const bool same = got.r8() == p[0] * a / 255 && got.g8() == p[1] * a / 255 &&
                                  got.b8() == p[2] * a / 255 && got.a8() == 255;
                wrong += same ? 0 : 1;
                ++checked;
            }
        // A disc of radius 64 holds nearly 12900 pixels, less the 64 around the mark. This bound
        // makes sure the skips above did not leave the comparison with next to nothing to do.
        EXPECT_GT(checked, 10000);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(MinimapTest, DotsAreDrawnByKindOnABlackBackingAndSelfIsOnlyTheCentreMark) {
    write_zone("town", GREEN);
    MinimapMap* map = make_map();
    const Vector2 me = tile_centre(200, 400);
    // World offsets shrink by 8: 160 becomes 20 pixels, so the npc lands at (80, 60), and (40,
    // -320) becomes (85, 40). A kind the map does not know, such as "stranger", is drawn white
    // like a player.
    map->set_view(me, {
                          {me + Vector2(0, -160), "npc"},
                          {me + Vector2(0, 160), "enemy"},
                          {me + Vector2(-160, 0), "item"},
                          {me + Vector2(160, 0), "player"},
                          {me + Vector2(40, -320), "stranger"},
                          {me + Vector2(-200, -320), "self"},
                      });
    map->finish_decodes();
    const std::pair<Vector2i, Color> dots[] = {
        {{80, 60}, YELLOW}, {{80, 100}, YELLOW}, {{60, 80}, RED}, {{100, 80}, WHITE}, {{85, 40}, WHITE},
    };
    // The backing is see-through black that lets 15% of the ground through, so over green it is a
    // very dark green: 0.6 x 0.15 = 0.09.
    const Color backing(GREEN.r * 0.15f, GREEN.g * 0.15f, GREEN.b * 0.15f);
    for (const auto& [p, colour] : dots) {
        // The 2 x 2 colour square and the ring of the 4 x 4 backing around it.
        for (int dx : {-1, 0})
            for (int dy : {-1, 0})
                EXPECT_TRUE(near_color(at(map, p.x + dx, p.y + dy), colour)) << p.x << "," << p.y;
        // The backing covers p - 2 to p + 1 in both directions and the colour p - 1 to p. So these
        // two corners are backing, and p + 2 below is already plain ground.
        EXPECT_TRUE(near_color(at(map, p.x - 2, p.y - 2), backing)) << p.x << "," << p.y;
        EXPECT_TRUE(near_color(at(map, p.x + 1, p.y + 1), backing)) << p.x << "," << p.y;
        EXPECT_TRUE(near_color(at(map, p.x + 2, p.y + 2), GREEN)) << p.x << "," << p.y;
    }
    EXPECT_EQ(MinimapMap::dot_color("enemy"), MinimapMap::dot_color("npc"));
    // The self dot at (-200, -320) would have been at (80 - 25, 80 - 40) = (55, 40).
    EXPECT_TRUE(near_color(at(map, 55, 40), GREEN)) << "a self dot is not drawn";
}

TEST_F(MinimapTest, AMissingZoneImageIsLoggedOnceAndDrawnAsBackground) {
    write_zone("northfields", BLUE);
    MinimapMap* map = make_map();
    map->set_view(tile_centre(200, 382), {});
    // A second view before the first decodes are taken in, and a third after them: neither may
    // report town again, whether its image is still awaited or already known to be missing.
    map->set_view(tile_centre(201, 382), {});
    map->finish_decodes();
    map->set_view(tile_centre(202, 382), {});
    map->finish_decodes();
    EXPECT_EQ(logs.count_containing("No map for zone 'town' — run tools/make_minimap"), 1u);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[Minimap] No map for zone 'town' — run tools/make_minimap"));
    EXPECT_EQ(logs.count_containing("No map for zone 'northfields'"), 0u);
    // Town lies south of the player, two tiles on: black there, northfields' blue above.
    EXPECT_TRUE(near_color(at(map, 80, 100), BLACK));
    // Tile 382 has its centre 48 world pixels, or 6 on the surface, above the border at tile 384.
    // Row 100 is therefore well inside town and row 60 well inside northfields.
    EXPECT_TRUE(near_color(at(map, 80, 60), BLUE));
}

TEST_F(MinimapTest, ZoneImagesAreDecodedOffTheFrameAndShowWhenTheyArrive) {
    write_zone("town", GREEN);
    MinimapMap* map = make_map();
    map->set_view(tile_centre(200, 400), {});
    // The view itself decodes nothing: until the worker's image is taken in, the zone is black.
    EXPECT_TRUE(map->is_decoding());
    EXPECT_TRUE(near_color(at(map, 60, 60), BLACK));
    // A later frame takes it in and composes again, with no new view.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (map->is_decoding() && std::chrono::steady_clock::now() < deadline) frame(0.016);
    // The wait above is bounded by real time, so a worker that does not deliver fails here instead
    // of hanging the run.
    EXPECT_FALSE(map->is_decoding());
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
    EXPECT_TRUE(near_color(at(map, 80, 80), WHITE));
    // Moving on within the same zones asks for nothing again.
    map->set_view(tile_centre(201, 400), {});
    // The view did change and the picture is composed again, but from the image already held.
    EXPECT_FALSE(map->is_decoding());
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
}

TEST_F(MinimapTest, AMapFreedWhileItsImagesDecodeLeavesTheWorkersNothingToTouch) {
    for (const char* zone : {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"})
        write_zone(zone, GREEN);
    // Each round frees the map right after its decodes were asked for, without waiting for them.
    // When a worker finishes is up to the scheduler, so twenty rounds give the free a chance to
    // fall at different moments of a decode.
    for (int i = 0; i < 20; ++i) {
        MinimapMap* map = make_map();
        map->set_view(tile_centre(200, 400), {});
        map->queue_free();
        frame();
    }
    // A later map still gets its images.
    MinimapMap* map = make_map();
    map->set_view(tile_centre(200, 400), {});
    map->finish_decodes();
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
}

TEST_F(MinimapTest, ANeighboursImageIsReadWhenItComesWithinReachAndLetGoFarBeyond) {
    for (const char* zone : {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"})
        write_zone(zone, GREEN);
    // One map takes the whole walk, because what it holds depends on where it has been: at 98
    // pixels the neighbour is not yet read, yet at 118 it is kept once it has been.
    MinimapMap* map = make_map();
    // Walking east along the middle of town (its north and south edges lie 64 tiles away);
    // kingsfordnw begins at tile 320. The map shows 20 tiles either way.
    struct Step {
        int tile_x;
        bool neighbour_held;
    };
    // A tile is 4 surface pixels, the map shows 80 to each side, and the player stands half a tile
    // in. 45 tiles short is 45 x 4 - 2 - 80 = 98. The distance for reading thus lies between 58
    // and 98 and the one for letting go between 118 and 198; the gap stops a player pacing near a
    // border from loading the image over and over.
    const Step walk[] = {
        {240, false},  // 80 tiles short
        {275, false},  // 45 short: 98 surface pixels beyond the edge, out of reach
        {285, true},   // 35 short: 58 pixels beyond, read ahead
        {270, true},   // walked back to 118 pixels: kept
        {250, false},  // 198 pixels: let go
    };
    for (const Step& step : walk) {
        map->set_view(tile_centre(step.tile_x, 448), {});
        map->finish_decodes();
        EXPECT_TRUE(map->holds_image("town")) << step.tile_x;
        EXPECT_EQ(map->holds_image("kingsfordnw"), step.neighbour_held) << step.tile_x;
        // These stay out of reach for the whole walk: the nearest edge to the north or south is 64
        // tiles off, some 176 pixels beyond the surface.
        for (const char* far : {"northfields", "cinderforge", "kingsfordsw"})
            EXPECT_FALSE(map->holds_image(far)) << far << " at " << step.tile_x;
    }
    // In a zone apart from the overworld nothing of it is kept.
    map->set_view(tile_centre(5 * 160 + 3, 4), {});
    map->finish_decodes();
    EXPECT_FALSE(map->holds_image("town"));
}

TEST_F(MinimapTest, AViewLikeTheLastKeepsThePictureAndAnyChangeComposesItAgain) {
    write_zone("town", GREEN);
    write_zone("northfields", BLUE);
    // Six tiles south of the border with northfields, so both pictures are in view and a mistake
    // in either would show.
    const Vector2 me = tile_centre(200, 390);
    const std::vector<MinimapDot> dots = {{me + Vector2(0, -160), "npc"}, {me + Vector2(96, 40), "item"}};
    struct Case {
        const char* what;
        Vector2 centre;
        std::vector<MinimapDot> dots;
        Vector2 size;
        bool composes;
    };
    const Vector2 side(160, 160);
    // Each case is a second view given after `me` with `dots`, and whether it has to compose. Dots
    // count by the pixel they land on: 1 world pixel changes nothing, 8 do. One 900 away is past
    // the reach of 640 and does not count, but at 650 it still does, as a dot is wider than its
    // centre point. Order counts because later dots may cover earlier ones. The centre counts by
    // the world pixel.
    const Case cases[] = {
        {"the same view", me, dots, side, false},
        // The surface shows 8 world pixels to its pixel and reaches 640 either way.
        {"a dot moved within its pixel", me, {{me + Vector2(1, -160), "npc"}, dots[1]}, side, false},
        {"a dot moved onto the next pixel", me, {{me + Vector2(8, -160), "npc"}, dots[1]}, side, true},
        {"a dot far off the surface came and moved",
         me,
         {dots[0], {me + Vector2(0, 900), "npc"}, dots[1]},
         side,
         false},
        {"a dot came onto the surface's edge",
         me,
         {dots[0], dots[1], {me + Vector2(-650, 0), "npc"}},
         side,
         true},
        {"a dot appeared", me, {dots[0], dots[1], {me + Vector2(-64, 0), "enemy"}}, side, true},
        {"a dot went", me, {dots[0]}, side, true},
        {"a dot changed kind", me, {{dots[0].position, "player"}, dots[1]}, side, true},
        {"the dots changed order", me, {dots[1], dots[0]}, side, true},
        {"the centre moved a pixel", me + Vector2(0, 1), dots, side, true},
        {"the centre moved toward another zone", tile_centre(200, 385), dots, side, true},
        {"the size changed", me, dots, Vector2(120, 140), true},
    };
    // What a map given only the final view shows.
    const auto fresh_picture = [this](const Case& c) {
        auto fresh = std::make_unique<MinimapMap>();
        fresh->set_rect(Rect2(Vector2(), c.size));
        MinimapMap* added = add(std::move(fresh));
        frame();
        added->set_view(c.centre, c.dots);
        added->finish_decodes();
        // Copied before the map is freed; a reference into the map would not outlive the next
        // frame.
        const Image picture = added->get_picture();
        added->queue_free();
        frame();
        return picture;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own map, so the view before it is `me` with `dots` and not
        // that of the case before.
        MinimapMap* map = make_map();
        map->set_view(me, dots);
        map->finish_decodes();
        // Composing makes a new texture, so a changed pointer shows that it happened. Holding the
        // old one here also keeps its address from being used again for the new one, which would
        // make the two look alike.
        const std::shared_ptr<Texture> before = map->get_texture();
        const Image picture_before = map->get_picture();
        ASSERT_TRUE(before);
        map->set_rect(Rect2(Vector2(), c.size));
        frame();
        map->set_view(c.centre, c.dots);
        map->finish_decodes();
        EXPECT_EQ(map->get_texture() != before, c.composes);
        if (!c.composes) {
            EXPECT_EQ(map->get_picture().data(), picture_before.data());
        }
        // Checked for every case, composed or not: leaving out the work must give the same bytes
        // as a map that was handed this view first.
        EXPECT_EQ(map->get_picture().data(), fresh_picture(c).data());
        map->queue_free();
        frame();
    }
}

TEST_F(MinimapTest, AZoneImageArrivingUnderAnUnchangedViewComposesThePictureWithIt) {
    write_zone("town", GREEN);
    MinimapMap* map = make_map();
    const Vector2 me = tile_centre(200, 400);
    map->set_view(me, {});
    ASSERT_TRUE(map->is_decoding());
    // The picture as composed without the image. Holding the texture keeps the comparisons below
    // meaningful.
    const std::shared_ptr<Texture> before = map->get_texture();
    // The same view again while the image decodes, then the image lands.
    map->set_view(me, {});
    // While the image is still on its way the repeated view must not compose.
    EXPECT_EQ(map->get_texture(), before);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (map->is_decoding() && std::chrono::steady_clock::now() < deadline) frame(0.016);
    // The view has not changed since, so the new texture can only come from the image that
    // arrived.
    EXPECT_NE(map->get_texture(), before);
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
    // After the image has been taken in, the same view once more must not bring the black ground
    // back.
    map->set_view(me, {});
    EXPECT_TRUE(near_color(at(map, 60, 60), GREEN));
}

TEST_F(MinimapTest, WorldAtTurnsSurfacePointsBackIntoWorldPixels) {
    MinimapMap* map = make_map();
    map->set_view(Vector2(6416, 12816), {});
    // The middle gives back the centre of the view. From there each surface pixel is worth 8 world
    // pixels: (88, 76) is 8 right and 4 up, so +64 and -32, and the corner is 80 x 8 = 640 off
    // both ways.
    EXPECT_EQ(map->world_at(Vector2(80, 80)), Vector2(6416, 12816));
    EXPECT_EQ(map->world_at(Vector2(88, 76)), Vector2(6416 + 64, 12816 - 32));
    EXPECT_EQ(map->world_at(Vector2(0, 0)), Vector2(6416 - 640, 12816 - 640));
}

// Puts the whole control on a layer and plays the game's part: it answers the polls from `view`,
// counts them, and collects the tiles that are asked for. Tests set `view` before make_minimap
// when the first poll should find something.
class MinimapControlTest : public MinimapTest {
protected:
    Minimap* make_minimap() {
        auto layer = std::make_unique<CanvasLayer>("HUD");
        Minimap* minimap = layer->add_child(std::make_unique<Minimap>());
        add(std::move(layer));
        minimap->setup([this]() -> std::optional<MinimapView> {
            // Counts each question, also when the answer is empty, so a test can tell "asked and
            // got nothing" from "not asked".
            ++polls;
            return view;
        });
        minimap->walk_requested.connect([this](Vector2i t) { walks.push_back(t); });
        // The first poll happens in this frame, so `polls` is 1 when the minimap is returned.
        frame();
        return minimap;
    }
    // The middle of the circle on screen, from which the tests measure their presses.
    Vector2 middle(const Minimap* minimap) const {
        const Rect2 r = minimap->get_mask()->get_global_rect();
        return r.position + r.size * 0.5;
    }
    int polls = 0;
    std::optional<MinimapView> view;
    std::vector<Vector2i> walks;
};

TEST_F(MinimapControlTest, PollsTenTimesASecondOnlyWhileVisible) {
    view = MinimapView{tile_centre(200, 400), {}};
    Minimap* minimap = make_minimap();
    EXPECT_EQ(polls, 1) << "the first visible frame polls";
    for (int i = 0; i < 10; ++i) frame(0.06);
    // Ten frames of 0.06 bring five polls, not six: the 0.1 is only passed on every second frame,
    // at 0.12, and the leftover 0.02 is dropped rather than carried over.
    EXPECT_EQ(polls, 6);
    minimap->hide();
    for (int i = 0; i < 10; ++i) frame(0.06);
    EXPECT_EQ(polls, 6);
    minimap->show();
    // The 0.6 seconds spent hidden are more than the interval, so even this short frame polls.
    frame(0.01);
    EXPECT_EQ(polls, 7) << "time kept counting while hidden";
}

TEST_F(MinimapControlTest, AnEmptyAnswerLeavesTheLastPicture) {
    write_zone("town", GREEN);
    view = MinimapView{tile_centre(200, 400), {{tile_centre(200, 400) + Vector2(0, -160), "npc"}}};
    Minimap* minimap = make_minimap();
    // The town image has to be in before the picture is kept for comparison, or its later arrival
    // would change the picture by itself.
    minimap->get_map()->finish_decodes();
    const Image before = minimap->get_map()->get_picture();
    view.reset();
    frame(0.2);
    // The minimap did ask again, so the unchanged picture comes from the empty answer and not from
    // a missed poll.
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(minimap->get_map()->get_picture().data(), before.data());
    EXPECT_EQ(minimap->get_map()->get_centre(), tile_centre(200, 400));
}

TEST_F(MinimapControlTest, ALeftPressInsideTheCircleWalksToTheTileUnderIt) {
    view = MinimapView{tile_centre(200, 400), {}};
    Minimap* minimap = make_minimap();
    auto* world = add(std::make_unique<WorldCatcher>());
    const Vector2 m = middle(minimap);
    const double r = minimap->get_mask()->get_radius();

    // 8 pixels right is 64 world pixels: 6416 + 64 = 6480, which is in tile 202. The edge presses
    // are 80 pixels or 20 tiles out, giving 180 and 380, and show that the edge itself still
    // counts as inside.
    press_at(m + Vector2(8, 0));
    press_at(m + Vector2(-r, 0));  // exactly on the edge
    press_at(m + Vector2(0, -r));
    EXPECT_EQ(walks, (std::vector<Vector2i>{{202, 400}, {180, 400}, {200, 380}}));
    EXPECT_EQ(world->presses, 0) << "a walk on the minimap does not also reach the world";

    press_at(m + Vector2(-r - 1, 0));                 // one pixel outside
    // 0.75 of the radius both ways is about 1.06 radii from the middle.
    press_at(m + Vector2(r * 0.75, r * 0.75));        // inside the square, outside the circle
    press_at(m + Vector2(8, 0), MouseButton::RIGHT);  // another button
    EXPECT_EQ(walks.size(), 3u);
    // None of the three walks, and each goes on to what lies beneath: a corner of the minimap's
    // square does not swallow a press.
    EXPECT_EQ(world->presses, 3);
}

TEST_F(MinimapControlTest, BeforeTheFirstViewAPressDoesNotWalk) {
    Minimap* minimap = make_minimap();  // the provider has nothing yet
    auto* world = add(std::make_unique<WorldCatcher>());
    // The same spot that walks once there is a view. With no view it has no tile to stand for, so
    // the press is left to the world.
    press_at(middle(minimap) + Vector2(8, 0));
    EXPECT_TRUE(walks.empty());
    EXPECT_EQ(world->presses, 1);
}

// The picture as the software renderer puts it on screen.
TEST(MinimapOnScreen, TheComposedPictureIsWhatTheRendererDraws) {
    TempContent content;
    content.write_png("assets/minimap/town.png", Image(640, 512, GREEN));
    Offscreen screen({64, 64});
    ASSERT_TRUE(screen.ok);
    Node root;
    auto* layer = root.add_child(std::make_unique<CanvasLayer>("HUD"));
    auto* map = layer->add_child(std::make_unique<MinimapMap>());
    map->set_rect(Rect2(0, 0, 64, 64));
    // The item is 96 world pixels up, which is 12 on the surface, so it is looked for at (32, 32 -
    // 12) = (32, 20).
    map->set_view(tile_centre(200, 400), {{tile_centre(200, 400) + Vector2(0, -96), "item"}});
    // No tree steps this scene, so the image has to be waited for here: the one frame drawn below
    // would otherwise show black ground.
    map->finish_decodes();
    // Cleared to magenta, which nothing on the map uses, so a pixel of that colour can only be the
    // background.
    const Image frame = screen.frame(&root, Color(1, 0, 1, 1));
    EXPECT_TRUE(near_color(frame.get_pixel(32, 32), WHITE));
    EXPECT_TRUE(near_color(frame.get_pixel(32, 20), RED));
    EXPECT_TRUE(near_color(frame.get_pixel(10, 32), GREEN));
    // Outside the circle the screen below shows through.
    EXPECT_TRUE(near_color(frame.get_pixel(1, 1), Color(1, 0, 1, 1)));
}

}  // namespace
