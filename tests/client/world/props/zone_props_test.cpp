// Zone props once their zone scene enters the tree: images placed by their bottom centre,
// tiles, quest visibility, depleted looks, roofs, farm patch looks, groups and ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/world/props/building.h"
#include "client/world/props/decor.h"
#include "client/world/props/enemy_spawn.h"
#include "client/world/props/farm_patch.h"
#include "client/world/props/resource_node.h"
#include "client/world/props/station.h"
#include "client/world/sun_shadow.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "services/settings_manager.h"
#include "shared/quests/quest_db_test_scope.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Points the process-wide content root at a fresh directory and puts a live scene tree under each
// test, then restores the old root. The texture cache is cleared on the way in and out because
// several tests write the same file name in different sizes, and a cached "tree.png" must not
// reach the next test. Props go under `zone`, and its name, TownZone, is where the "town" in the
// expected ids comes from.
class PropTest : public ::testing::Test {
protected:
    PropTest() {
        _previous_root = ContentFiles::root();
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a string
        // literal. The result points into that local array, so the path is copied into `_dir`
        // before the constructor returns.
        char tmpl[] = "/tmp/zone_props_XXXXXX";
        const char* dir = mkdtemp(tmpl);
        _dir = dir ? dir : "/tmp";
        ContentFiles::set_root(_dir);
        TextureCache::clear();
        zone = tree.get_root()->add_child(std::make_unique<Node2D>("TownZone"));
    }
    ~PropTest() override {
        // The members are destroyed only after this body has run, so the tree and its props are
        // still alive while the cache is emptied.
        TextureCache::clear();
        ContentFiles::set_root(_previous_root);
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // Returns void because ASSERT_TRUE needs it; a failed save marks the test failed but only
    // leaves this helper. The default colour is opaque, so a sun shadow finds its base at the
    // image's last row.
    void png(const std::string& rel, int w, int h, Color c = Color(1, 0, 0, 1)) {
        const fs::path p = fs::path(_dir) / rel;
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(Image(w, h, c).save_png(p.string()));
    }
    // Gives the node to the tree and hands back a plain pointer of the same type, usable until the
    // node is freed. A prop sets itself up as it enters the tree, so its image, kind and tile
    // fields have to be filled in before this call.
    template <typename T>
    T* add(std::unique_ptr<T> node, Node* parent = nullptr) {
        return (parent ? parent : zone)->add_child(std::move(node));
    }
    // Builds the node outside any tree, which leaves the test room to set its fields before `add`
    // starts it up.
    template <typename T>
    std::unique_ptr<T> make(const char* name, Vector2 pos) {
        auto n = std::make_unique<T>(name);
        n->position = pos;
        return n;
    }
    // Runs whole ticks of 0.05 s, so step(0.1) makes two. A zero length makes none at all, which
    // is why tests that only need queued frees carried out call `tree.step(0)` directly.
    void step(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) tree.step(0.05);
    }

    SceneTree tree;
    // Not owned: the node belongs to the tree's root and goes with it.
    Node2D* zone = nullptr;
    std::string _dir;
    std::string _previous_root;
};

// The parentheses of this call keep the commas of a braced list from splitting the arguments of an
// EXPECT_EQ, and the comparison gets a real vector.
std::vector<Vector2i> tiles(std::initializer_list<Vector2i> l) {
    return std::vector<Vector2i>(l);
}

}  // namespace

// Tiles are 32 pixels wide and high. The column is x / 32 rounded down and the row is (y - 1) / 32
// rounded down, because a prop's y is the edge below its last pixel row: y = 64 gives 63 / 32, row
// 1, while y = 65 gives row 2. Rounding goes down and not towards zero, so x = -1 is column -1. No
// prop here is in the tree, so the answer needs only the position.
TEST_F(PropTest, TheAnchorTileHoldsTheBottomCentrePixelRow) {
    const struct {
        Vector2 pos;
        Vector2i anchor;
    } cases[] = {
        {{48, 64}, {1, 1}}, {{48, 65}, {1, 2}},  {{0, 1}, {0, 0}},
        {{0, 0}, {0, -1}},  {{-1, 32}, {-1, 0}}, {{31.9, 96}, {0, 2}},
    };
    for (const auto& c : cases) {
        auto d = make<Decor>("D", c.pos);
        EXPECT_EQ(d->anchor_tile(), c.anchor) << c.pos.x << "," << c.pos.y;
    }
    auto spawn = make<EnemySpawn>("S", {48, 64});
    EXPECT_EQ(spawn->spawn_tile(), Vector2i(1, 1));
}

// A frame count below 1 is stored as 1, so the whole image is one frame. The offset is minus half
// a frame's width and minus its height, plus the shift: two frames of a 128-pixel strip are 64
// wide, so a shift of (5, -3) gives -32 + 5 = -27 and -32 - 3 = -35.
TEST_F(PropTest, FrameStripsAreCutAndPlacedByTheirBottomCentre) {
    png("strip.png", 128, 32);
    const struct {
        int frames;
        Vector2 shift;
        int stored;
        Vector2 size;
        Vector2 offset;
    } cases[] = {
        {4, {0, 0}, 4, {32, 32}, {-16, -32}},
        {0, {0, 0}, 1, {128, 32}, {-64, -32}},
        {-3, {0, 0}, 1, {128, 32}, {-64, -32}},
        {2, {5, -3}, 2, {64, 32}, {-27, -35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        auto made = make<Decor>("Strip", {100, 100});
        made->set_texture("strip.png");
        made->set_frames(c.frames);
        made->set_sprite_shift(c.shift);
        EXPECT_EQ(made->frame_size(), Vector2()) << "no image before it enters the tree";
        Decor* d = add(std::move(made));
        EXPECT_EQ(d->get_frames(), c.stored);
        EXPECT_EQ(d->frame_size(), c.size);
        EXPECT_EQ(d->get_sprite()->get_hframes(), c.stored);
        EXPECT_EQ(d->get_sprite()->offset, c.offset);
        EXPECT_FALSE(d->get_sprite()->centered);
        d->queue_free();
        // queue_free only marks the node; this tick removes it, so the next case starts without
        // it.
        tree.step(0);
    }
}

TEST_F(PropTest, ArtOfAnOddWidthStandsOnWholePixels) {
    // Half an odd width would put the art half a pixel off the ground's grid, so as the view
    // moves it would snap a pixel to and fro against the tiles it stands on.
    png("odd_strip.png", 75, 31);
    png("odd_shadow.png", 25, 9);
    auto decor = make<Decor>("Strip", {100, 100});
    decor->set_texture("odd_strip.png");
    decor->set_frames(3);
    Decor* d = add(std::move(decor));
    EXPECT_EQ(d->frame_size(), Vector2(25, 31));
    // One frame is 75 / 3 = 25 wide. Its half, 12.5, is cut to 12 before the sign is applied;
    // rounding -12.5 down would give -13. The rock below has a single 75-pixel frame, so it gets
    // 37 in the same way.
    EXPECT_EQ(d->get_sprite()->offset, Vector2(-12, -31));
    auto rock = make<ResourceNode>("Rock", {80, 96});
    rock->kind = "copper_rock";
    rock->set_texture("odd_strip.png");
    rock->set_shadow_texture("odd_shadow.png");
    ResourceNode* r = add(std::move(rock));
    EXPECT_EQ(r->get_sprite()->offset, Vector2(-37, -31));
    EXPECT_EQ(r->get_shadow()->offset.x, -12.0);
}

TEST_F(PropTest, AnimatedStripsStepTheirFramesOnlyWithFramesAndRate) {
    png("strip.png", 128, 32);
    auto made = make<Decor>("Flag", {0, 32});
    made->set_texture("strip.png");
    made->set_frames(4);
    made->fps = 10.0;
    Decor* d = add(std::move(made));
    EXPECT_EQ(d->get_sprite()->get_frame(), 0);
    tree.step(0.25);  // 2.5 frames at 10 fps
    EXPECT_EQ(d->get_sprite()->get_frame(), 2);
    tree.step(0.2);  // 4.5 frames: wraps to 0
    EXPECT_EQ(d->get_sprite()->get_frame(), 0);
    auto still = make<Decor>("Still", {0, 32});
    still->set_texture("strip.png");
    still->set_frames(4);
    // At 10 fps a whole second would lead to frame 10 mod 4 = 2, so frame 0 afterwards shows that
    // a strip without a rate stands still.
    still->fps = 0.0;
    Decor* s = add(std::move(still));
    tree.step(1.0);
    EXPECT_EQ(s->get_sprite()->get_frame(), 0);
}

// Visibility depends on where the states stand in the quest's list, not on matching names. The
// range includes `shown_from` and leaves out `shown_until`: from STARTED until COMPLETE shows the
// prop at FOUND, which lies between them, and hides it at COMPLETE.
TEST_F(PropTest, ShowForQuestFollowsTheQuestStatesBothWays) {
    QuestDefinition q;
    q.id = "ring";
    q.states = {"STARTED", "FOUND", "COMPLETE"};
    QuestDBTestScope scope({q});
    const struct {
        const char* from;
        const char* until;
        const char* state;
        bool visible;
    } cases[] = {
        {"", "", "", true},
        {"", "", "FOUND", true},
        {"", "FOUND", "", true},  // only shown_until: visible before the quest starts
        {"", "FOUND", "STARTED", true},
        {"", "FOUND", "FOUND", false},
        {"", "FOUND", "COMPLETE", false},
        {"FOUND", "", "", false},  // only shown_from: hidden before the quest starts
        {"FOUND", "", "STARTED", false},
        {"FOUND", "", "FOUND", true},
        {"FOUND", "", "COMPLETE", true},
        {"STARTED", "COMPLETE", "FOUND", true},
        {"STARTED", "COMPLETE", "COMPLETE", false},
        {"STARTED", "COMPLETE", "", false},
    };
    auto made = make<Decor>("Ring", {0, 32});
    made->quest = "ring";
    Decor* d = add(std::move(made));
    EXPECT_TRUE(d->is_in_group("quest_prop"));
    // One prop goes through every case, so a prop hidden by one state has to come back for a later
    // one.
    for (const auto& c : cases) {
        d->shown_from = c.from;
        d->shown_until = c.until;
        d->show_for_quest(c.state);
        EXPECT_EQ(d->is_visible(), c.visible)
            << "from '" << c.from << "' until '" << c.until << "' at '" << c.state << "'";
    }
}

TEST_F(PropTest, FootprintsFollowTheFrameAndItsShiftAndKeepTheAnchor) {
    png("big.png", 64, 64);
    // The image covers 64 x 64 pixels above (48, 96): x from 16 to 80 and y from 32 to 96, which
    // is columns 0 to 2 and rows 1 to 2, listed row by row. The right and bottom edges are
    // exclusive, so y = 96 does not add row 3. A shift of (16, -64) moves the rectangle to x 32 to
    // 96 and y -32 to 32, which no longer holds the anchor (1, 2).
    const struct {
        Vector2 shift;
        std::vector<Vector2i> footprint;
    } cases[] = {
        {{0, 0}, tiles({{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})},
        {{32, 0}, tiles({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}})},
        // Lifted out of its anchor's row: the anchor is added after the rectangle.
        {{16, -64}, tiles({{1, -1}, {2, -1}, {1, 0}, {2, 0}, {1, 2}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift.x);
        auto made = make<Decor>("Big", {48, 96});
        made->set_texture("big.png");
        made->set_sprite_shift(c.shift);
        Decor* d = add(std::move(made));
        EXPECT_EQ(d->footprint_tiles(), c.footprint);
        d->queue_free();
        tree.step(0);
    }
    // Without an image there is no rectangle: the footprint falls back to the anchor tile alone,
    // and the world tiles, which have no such fallback, are empty.
    Decor* bare = add(make<Decor>("Bare", {48, 96}));
    EXPECT_EQ(bare->footprint_tiles(), tiles({{1, 2}}));
    EXPECT_TRUE(bare->world_tiles().empty());
    // World tiles come from the world position, without the anchor rule.
    Node2D* moved = add(make<Node2D>("Container", {320, 0}));
    auto made = make<Decor>("Far", {48, 96});
    made->set_texture("big.png");
    Decor* far = add(std::move(made), moved);
    // The container's 320 pixels are ten tiles, so columns 0 to 2 become 10 to 12 and the rows
    // stay as they were.
    EXPECT_EQ(far->world_tiles(), tiles({{10, 1}, {11, 1}, {12, 1}, {10, 2}, {11, 2}, {12, 2}}));
}

// Mode 0 blocks nothing, mode 1 the anchor and mode 2 the footprint's tiles in the anchor's row.
// Extra tiles are offsets from the anchor (1, 2) and are added in every mode: (1, 0) gives (2, 2)
// and (-1, -1) gives (0, 1), while (0, 0) is the anchor again and is not listed twice.
TEST_F(PropTest, BlockedTilesByModeAndExtraOffsets) {
    png("big.png", 64, 64);
    const struct {
        int mode;
        std::vector<Vector2i> extra;
        std::vector<Vector2i> blocked;
    } cases[] = {
        {0, {}, {}},
        {1, {}, tiles({{1, 2}})},
        {2, {}, tiles({{0, 2}, {1, 2}, {2, 2}})},
        {1, tiles({{1, 0}, {0, 0}, {-1, -1}}), tiles({{1, 2}, {2, 2}, {0, 1}})},
        {0, tiles({{0, 1}}), tiles({{1, 3}})},
        {7, {}, tiles({{1, 2}})},  // an unknown mode is the default, the anchor
    };
    for (const auto& c : cases) {
        auto made = make<Decor>("Wall", {48, 96});
        made->set_texture("big.png");
        made->set_block_mode(c.mode);
        made->block_extra = c.extra;
        Decor* d = add(std::move(made));
        EXPECT_EQ(d->blocked_tiles(), c.blocked) << "mode " << c.mode;
        d->queue_free();
        tree.step(0);
    }
    // A building is placed by its top-left corner, so its tile is simply (64 / 32, 96 / 32) = (2,
    // 3); a Decor at the same position would anchor in row 2. Wall tiles are offsets from that
    // tile.
    auto b = make<Building>("Hut", {64, 96});
    b->wall_tiles = tiles({{0, 0}, {1, 0}});
    EXPECT_EQ(b->anchor_tile(), Vector2i(2, 3));
    EXPECT_EQ(b->blocked_tiles(), tiles({{2, 3}, {3, 3}}));
}

// The search goes upwards and stops at the nearest match, so a prop in KingsfordNWZone gets that
// id although TownZone is further up. The id is the name without its "Zone" ending, in lower case
// and without underscores. The patch's own name is split into words instead, so NorthPatch becomes
// north_patch.
TEST_F(PropTest, ZoneIdComesFromTheFirstAncestorNamedAsAZone) {
    const struct {
        std::vector<const char*> ancestors;  // outermost first, below the zone root fixture
        const char* zone_id;
    } cases[] = {
        {{}, "town"},
        {{"Props", "Inner"}, "town"},
        {{"KingsfordNWZone"}, "kingsfordnw"},
        {{"CinderforgeMineZone", "Props"}, "cinderforgemine"},
    };
    for (const auto& c : cases) {
        // Each pass hangs the new node under the previous one, so the names form a chain and
        // `parent` ends at the innermost.
        Node* parent = zone;
        for (const char* name : c.ancestors) parent = parent->add_child(std::make_unique<Node2D>(name));
        Decor* d = add(make<Decor>("D", {0, 32}), parent);
        FarmPatch* f = add(make<FarmPatch>("NorthPatch", {0, 0}), parent);
        EXPECT_EQ(d->zone_id, c.zone_id);
        EXPECT_EQ(f->zone_id, c.zone_id);
        EXPECT_EQ(f->patch_id, std::string(c.zone_id) + "_north_patch");
    }
    // Hung directly on the root, beside the town zone and not below it, so no ancestor offers a
    // zone name.
    Decor* lost = tree.get_root()->add_child(make<Decor>("Lost", {0, 32}));
    EXPECT_EQ(lost->zone_id, "");
}

// Moving a node takes it out of the tree and in again. Entities is not below a zone, so working
// the ids out afresh there would lose "town". The node id joins the zone id and the anchor tile: x
// = 80 is column 2 and y = 96 is row 2.
TEST_F(PropTest, StartUpRunsOnceSoAMoveIntoTheEntitiesLayerKeepsTheIds) {
    png("tree.png", 32, 48);
    Node2D* entities = tree.get_root()->add_child(std::make_unique<Node2D>("Entities"));
    auto made = make<ResourceNode>("Oak", {80, 96});
    made->set_texture("tree.png");
    ResourceNode* r = add(std::move(made));
    EXPECT_EQ(r->node_id, "town:2:2");
    // Start-up adds a sun shadow as a child, so a second start-up would show up as a larger count.
    const size_t children = r->get_child_count();
    r->reparent(entities);
    EXPECT_EQ(r->zone_id, "town");
    EXPECT_EQ(r->node_id, "town:2:2");
    EXPECT_EQ(r->get_child_count(), children) << "no second sun shadow";
    EXPECT_TRUE(r->is_in_group("resource_node"));
}

TEST_F(PropTest, EachPropJoinsItsGroups) {
    png("img.png", 32, 32);
    // Takes and returns the pointer by value, so ownership passes through the helper and one
    // lambda serves both Decor and Station without losing the type.
    auto with_image = [](auto node) {
        node->set_texture("img.png");
        return node;
    };
    Decor* plain = add(with_image(make<Decor>("Plain", {0, 32})));
    // A flat prop lies on the ground: it is left out of the depth-sorted group and casts no sun
    // shadow. Its sign text still makes it a sign, just as the note title does for the rune below.
    auto flat_made = with_image(make<Decor>("Flat", {0, 32}));
    flat_made->flat = true;
    flat_made->sign_text = "Hi";
    Decor* flat = add(std::move(flat_made));
    auto rune_made = with_image(make<Decor>("Rune", {0, 32}));
    rune_made->bond_rune = true;
    rune_made->note_title = "Bond";
    Decor* rune = add(std::move(rune_made));
    Station* furnace = add(with_image(make<Station>("Furnace", {0, 32})));
    // An arrival station needs no image. It stays hidden and out of the depth sorting but is still
    // in the station group, so code that looks stations up by group can find it.
    auto arrival_made = make<Station>("Arrival", {0, 32});
    arrival_made->type = "arrival";
    Station* arrival = add(std::move(arrival_made));
    Building* house = add(make<Building>("House", {0, 0}));
    FarmPatch* patch = add(make<FarmPatch>("Patch", {0, 0}));
    EnemySpawn* spawn = add(make<EnemySpawn>("Goblins", {0, 32}));

    EXPECT_TRUE(plain->is_in_group("ysort_prop"));
    EXPECT_FALSE(plain->is_in_group("sign"));
    EXPECT_NE(plain->get_node_or_null("SunShadow"), nullptr);
    EXPECT_FALSE(flat->is_in_group("ysort_prop"));
    EXPECT_TRUE(flat->is_in_group("sign"));
    EXPECT_EQ(flat->get_node_or_null("SunShadow"), nullptr);
    EXPECT_TRUE(rune->is_in_group("bond_rune"));
    EXPECT_TRUE(rune->is_in_group("sign"));
    EXPECT_TRUE(rune->get_sprite()->unshaded);
    EXPECT_FALSE(plain->get_sprite()->unshaded);
    EXPECT_TRUE(furnace->is_in_group("ysort_prop"));
    EXPECT_TRUE(furnace->is_in_group("station"));
    EXPECT_TRUE(arrival->is_in_group("station"));
    EXPECT_FALSE(arrival->is_in_group("ysort_prop"));
    EXPECT_FALSE(arrival->is_visible());
    EXPECT_TRUE(house->is_in_group("building"));
    // The sorted part of a building is its front, and that of a farm patch its plants, so the
    // group is checked on those inner nodes.
    EXPECT_TRUE(house->get_front()->is_in_group("ysort_prop"));
    EXPECT_TRUE(patch->is_in_group("farm_patch"));
    EXPECT_TRUE(patch->get_plants()->is_in_group("ysort_prop"));
    EXPECT_FALSE(spawn->is_visible());
}

// An underscore goes before each capital after the first, and a digit does not start a new word:
// OldWell2B becomes old_well2_b, with the zone id in front. The frame asked for is held between 0
// and the last one, so on this four-frame strip 9 shows 3 and -4 shows 0.
TEST_F(PropTest, StationIdsAndDialFrames) {
    png("dial.png", 128, 32);
    png("plain.png", 32, 32);
    auto dial_made = make<Station>("OldWell2B", {0, 32});
    dial_made->type = "puzzle";
    dial_made->set_texture("dial.png");
    dial_made->set_frames(4);
    // With no rate the strip does not animate, so the frame on show comes from `show_frame` alone.
    dial_made->fps = 0.0;
    Station* dial = add(std::move(dial_made));
    EXPECT_EQ(dial->station_id(), "town_old_well2_b");
    const std::pair<int, int> frames[] = {{2, 2}, {3, 3}, {9, 3}, {-4, 0}};
    for (auto [asked, shown] : frames) {
        dial->show_frame(asked);
        EXPECT_EQ(dial->get_sprite()->get_frame(), shown) << asked;
    }
    LogCapture logs;
    auto one_made = make<Station>("Lever", {0, 32});
    one_made->set_texture("plain.png");
    Station* one = add(std::move(one_made));
    // A single-frame image has nothing to choose from, so the call warns just as it does for a
    // station with no image at all.
    one->show_frame(1);
    Station* none = add(make<Station>("Bare", {0, 32}));
    none->show_frame(0);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Station] Lever has no frames to show"));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Station] Bare has no frames to show"));
}

TEST_F(PropTest, AFelledTreesSunShadowStaysUnderTheStumpAndComesBackWithTheTree) {
    // SunShadow keeps its base rows beyond a single test, so they are dropped before this test's
    // own images are measured.
    SunShadow::clear_base_rows();
    png("tree.png", 128, 48);  // four frames, solid to the bottom row
    png("stump.png", 32, 16);
    auto made = make<ResourceNode>("Oak", {80, 96});
    made->kind = "oak_tree";
    made->set_texture("tree.png");
    made->set_frames(4);
    made->depleted_texture = "stump.png";
    ResourceNode* r = add(std::move(made));
    auto* shadow = r->get_node_as<SunShadow>("SunShadow");
    ASSERT_TRUE(shadow);
    // The pivot lies on the line below the foot: the prop's own position.
    EXPECT_EQ(shadow->position, Vector2());
    // The same shadow node now follows the stump. The stump's art is placed by its own height,
    // -16, and its base row is 16, which puts the pivot at 0. With the tree's offset of -48 kept,
    // the pivot would be at -48 + 16 = -32, in the air.
    r->set_depleted(true);
    EXPECT_EQ(shadow->get_frame_texture()->get_width(), 32);
    EXPECT_EQ(shadow->position, Vector2()) << "under the stump, not up where the crown was";
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -16));
    r->set_depleted(false);
    EXPECT_EQ(shadow->position, Vector2());
    EXPECT_EQ(shadow->get_frame_rect(), Rect2(0, 0, 32, 48)) << "one frame of the tree's strip";
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -48));
}

// Trees and rocks get a sun shadow in place of the painted one, while river spots and crops keep
// the painted one. Each kind is depleted and brought back, so whatever the depleted look changes
// has to be undone: texture, frame count, opacity and shadow.
TEST_F(PropTest, DepletedLooksAndTheirRespawn) {
    png("tree.png", 128, 48);  // four frames
    png("stump.png", 32, 16);
    png("shadow.png", 40, 10);
    struct Case {
        const char* kind;
        const char* depleted;
        bool sun_shadow;
    };
    const Case cases[] = {{"oak_tree", "stump.png", true},
                          {"copper_rock", "", true},
                          {"river_spot", "", false},
                          {"crop_potato", "stump.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto made = make<ResourceNode>("Node", {80, 96});
        made->kind = c.kind;
        made->set_texture("tree.png");
        made->set_frames(4);
        made->depleted_texture = c.depleted;
        made->set_shadow_texture("shadow.png");
        ResourceNode* r = add(std::move(made));
        Sprite2D* sprite = r->get_sprite();
        Sprite2D* painted = r->get_shadow();
        EXPECT_EQ(r->has_sun_shadow(), c.sun_shadow);
        EXPECT_EQ(r->get_node_or_null("SunShadow") != nullptr, c.sun_shadow);
        EXPECT_EQ(painted->is_visible(), !c.sun_shadow);
        // The 40 x 10 image is placed by its bottom centre like the other art, at (-20, -10), and
        // then moved 14 pixels down.
        EXPECT_EQ(painted->offset, Vector2(-20, -10 + 14));

        r->set_depleted(true);
        EXPECT_FALSE(painted->is_visible());
        // A kind with a depleted image swaps to it and drops to one frame, since the 32-pixel
        // stump is not a strip and would be cut in four otherwise. A kind without one keeps its
        // 128-pixel strip and is faded instead.
        if (*c.depleted) {
            EXPECT_EQ(sprite->get_texture()->get_width(), 32);
            EXPECT_EQ(sprite->get_hframes(), 1);
            EXPECT_FLOAT_EQ(sprite->modulate.a, 1.0f);
        } else {
            EXPECT_EQ(sprite->get_texture()->get_width(), 128);
            EXPECT_FLOAT_EQ(sprite->modulate.a, ResourceNode::DEPLETED_ALPHA);
        }
        r->set_depleted(false);
        EXPECT_EQ(sprite->get_texture()->get_width(), 128);
        EXPECT_EQ(sprite->get_hframes(), 4);
        EXPECT_FLOAT_EQ(sprite->modulate.a, 1.0f);
        // A painted shadow that a sun shadow replaced stays hidden after the respawn.
        EXPECT_EQ(painted->is_visible(), !c.sun_shadow);
        // The frame rate is left at its default here; 0.2 s is enough for it to leave frame 0.
        tree.step(0.2);
        EXPECT_NE(sprite->get_frame(), 0) << "animates again";
        r->queue_free();
        tree.step(0);
    }
    LogCapture logs;
    auto bare = make<ResourceNode>("Bare", {80, 96});
    // Removed before the prop enters the tree, so start-up and `set_depleted` both have to cope
    // without a sprite. The prop still gets its id, which the warning uses.
    bare->remove_child(bare->get_sprite());
    ResourceNode* b = add(std::move(bare));
    b->set_depleted(true);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[ResourceNode] town:2:2 has no sprite to show depleted"));
}

// The roof fades out when the building can be entered and the player is inside or the setting
// hides roofs. The front wall looks only at whether the player is inside, so it goes to 0.35 even
// where the roof stays.
TEST_F(PropTest, RoofsAndFrontWallsFollowInsideAndTheSetting) {
    png("exterior.png", 96, 64);
    png("front.png", 96, 32);
    png("back.png", 96, 64);
    // Has to be in the tree before any building is added, because a building looks for it on
    // entering.
    SettingsManager* settings =
        tree.get_root()->add_child(std::make_unique<SettingsManager>(_dir + "/settings.cfg"));
    const struct {
        bool enterable;
        bool hide_roofs;
        bool inside;
        float roof;
        float wall;
    } cases[] = {
        {true, false, false, 1.0f, 1.0f}, {true, false, true, 0.0f, 0.35f},  {true, true, false, 0.0f, 1.0f},
        {true, true, true, 0.0f, 0.35f},  {false, false, false, 1.0f, 1.0f}, {false, true, false, 1.0f, 1.0f},
        {false, true, true, 1.0f, 0.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enterable << c.hide_roofs << c.inside);
        // The case before may have left the setting on. The new building would then start with its
        // roof hidden and fail the check for full opacity below.
        settings->set_hide_roofs(false);
        auto made = make<Building>("Inn", {320, 320});
        made->exterior_texture = "exterior.png";
        made->front_texture = "front.png";
        made->back_texture = "back.png";
        // Walkable tiles are what make a building enterable. Door tiles are set in every case and
        // are not enough by themselves.
        if (c.enterable) made->walkable_tiles = tiles({{1, 1}});
        made->door_tiles = tiles({{1, 2}});
        Building* b = add(std::move(made));
        // The front sorts by the exterior's bottom edge while its images stay put.
        EXPECT_EQ(b->get_front()->position, Vector2(0, 64));
        // The building stands at y = 320, so its front sorts at 320 + 64 = 384, and the -64 here
        // brings the image back to 320.
        EXPECT_EQ(b->get_exterior()->position, Vector2(0, -64));
        EXPECT_EQ(b->get_front_wall()->position, Vector2(0, -64));
        EXPECT_FLOAT_EQ(b->get_exterior()->modulate.a, 1.0f);
        settings->set_hide_roofs(c.hide_roofs);
        b->set_player_inside(c.inside);
        step(0.1);
        // Where both targets are 1 nothing fades, so there is no movement to look for. Otherwise
        // one of the two parts still being on its way is enough.
        if (c.roof != 1.0f || c.wall != 1.0f) {
            // Halfway through the fade.
            const bool moving =
                b->get_exterior()->modulate.a != c.roof || b->get_front_wall()->modulate.a != c.wall;
            EXPECT_TRUE(moving);
        }
        // 0.4 s have now passed in all. The fade must have ended exactly on its target, not just
        // close to it.
        step(0.3);
        EXPECT_FLOAT_EQ(b->get_exterior()->modulate.a, c.roof);
        EXPECT_FLOAT_EQ(b->get_front_wall()->modulate.a, c.wall);
        b->queue_free();
        tree.step(0);
    }
}

TEST_F(PropTest, InsideTilesAreTheBuildingsOwnWalkableAndDoorTiles) {
    auto made = make<Building>("Inn", {320, 320});
    made->walkable_tiles = tiles({{1, 1}, {2, 1}});
    made->door_tiles = tiles({{1, 2}});
    Node2D* container = add(make<Node2D>("Block", {64, 0}));
    Building* b = add(std::move(made), container);
    // World tile (12, 10) is the building's own; offsets are from it.
    for (Vector2i t : tiles({{12, 10}, {13, 11}, {14, 11}, {13, 12}})) EXPECT_TRUE(b->contains_world_tile(t));
    // (10, 10) is the tile the building would have without its container's 64 pixels, two columns
    // further left. The others lie right next to listed tiles: (15, 11) is offset (3, 1), one past
    // the walkable (2, 1), and (13, 13) is one below the door.
    for (Vector2i t : tiles({{10, 10}, {12, 11}, {15, 11}, {13, 13}}))
        EXPECT_FALSE(b->contains_world_tile(t));
}

TEST_F(PropTest, ABuildingWithoutSettingsLogsThatItsRoofToggleIsOff) {
    // Opened before the building is added, since the error is logged as it enters the tree.
    LogCapture logs;
    Building* b = add(make<Building>("Shed", {0, 0}));
    EXPECT_TRUE(
        logs.has(LogLevel::ERROR, "[Building] Shed: no SettingsManager, so the roof toggle will not work"));
    // The missing settings cost only the roof toggle; the wall still fades for a player inside.
    b->set_player_inside(true);
    step(0.3);
    EXPECT_FLOAT_EQ(b->get_front_wall()->modulate.a, Building::FRONT_ALPHA_INSIDE);
}

TEST_F(PropTest, FarmPatchLooksOverTheFiveStatesAndTheCropStages) {
    png("weedy.png", 96, 64);
    png("dug.png", 96, 64);
    // Each stage gets its own height, 10 plus the stage, so a plant's height alone tells which
    // image is on show: 13 means stage 3.
    for (int s = 0; s < 6; ++s) png("assets/crops/crops-potato_" + std::to_string(s) + ".png", 16, 10 + s);
    // The art's name does not follow from the seed's: cabbage_seed looks for exactly this
    // spelling, so the file has to carry it too.
    png("assets/crops/crops-red cabagge_2.png", 16, 30);
    auto made = make<FarmPatch>("NorthPatch", {64, 64});
    made->bed_weedy = "weedy.png";
    made->bed_dug = "dug.png";
    FarmPatch* f = add(std::move(made));
    // Like a building, a patch is placed by its top-left corner, so (64, 64) is tile (2, 2) with
    // no step up a row.
    EXPECT_EQ(f->top_left_tile(), Vector2i(2, 2));
    EXPECT_TRUE(f->get_weeds()->is_visible()) << "starts untilled";
    const Color white(1, 1, 1, 1),
        wet(FarmPatch::WET_TINT.r, FarmPatch::WET_TINT.g, FarmPatch::WET_TINT.b, 1);
    // A view without a state looks untilled. A growing crop without a stage counts as stage 0,
    // height 10. A grown crop ignores its stage and shows the last image, so stage 1 still gives
    // 15. Growing and grown beds keep the wet tint.
    const struct {
        Dictionary view;
        bool weeds;
        const char* bed;
        Color tint;
        int plant_height;  // 0: no plants
    } cases[] = {
        {Dictionary{}, true, "weedy.png", white, 0},
        {Dictionary{{"state", "untilled"}}, true, "weedy.png", white, 0},
        {Dictionary{{"state", "tilled"}}, false, "dug.png", white, 0},
        {Dictionary{{"state", "watered"}}, false, "dug.png", wet, 0},
        {Dictionary{{"state", "growing"}, {"seed", "potato_seed"}, {"stage", 3}}, false, "dug.png", wet, 13},
        {Dictionary{{"state", "growing"}, {"seed", "potato_seed"}}, false, "dug.png", wet, 10},
        {Dictionary{{"state", "grown"}, {"seed", "potato_seed"}, {"stage", 1}}, false, "dug.png", wet, 15},
        {Dictionary{{"state", "growing"}, {"seed", "cabbage_seed"}, {"stage", 2}}, false, "dug.png", wet, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Variant(c.view).to_string());
        f->show_state(c.view);
        EXPECT_EQ(f->get_weeds()->is_visible(), c.weeds);
        // Compares pointers: the cache hands out one shared texture per path, so equal pointers
        // mean the same image.
        EXPECT_EQ(f->get_bed()->get_texture(), TextureCache::get(c.bed));
        EXPECT_EQ(f->get_bed()->modulate, c.tint);
        for (const auto& child : f->get_plants()->get_children()) {
            auto* plant = dynamic_cast<Sprite2D*>(child.get());
            ASSERT_NE(plant, nullptr);
            EXPECT_EQ(plant->is_visible(), c.plant_height > 0);
            if (c.plant_height > 0) {
                EXPECT_EQ(plant->get_texture()->get_height(), c.plant_height);
            }
        }
    }
}

TEST_F(PropTest, AnUnknownSeedOrMissingCropArtHidesThePlants) {
    // The only crop image in this test, so the carrot asked for at the end is a known seed whose
    // file is missing.
    png("assets/crops/crops-potato_3.png", 16, 12);
    FarmPatch* f = add(make<FarmPatch>("SouthPatch", {0, 0}));
    // Shows a valid crop first, so that hiding the plants later is a real change and not just
    // their starting state. The log capture opens after this call and counts only what the bad
    // views report.
    f->show_state(Dictionary{{"state", "growing"}, {"seed", "potato_seed"}, {"stage", 3}});
    ASSERT_TRUE(f->get_plants()->get_child(0)->get_parent() != nullptr);
    LogCapture logs;
    f->show_state(Dictionary{{"state", "growing"}, {"seed", "moon_seed"}, {"stage", 3}});
    EXPECT_EQ(logs.count_containing("[FarmPatch] town_south_patch: unknown seed in"), 1u);
    EXPECT_EQ(logs.count_containing("Missing crop art"), 0u) << "no image path is formed for an unknown seed";
    for (const auto& child : f->get_plants()->get_children())
        EXPECT_FALSE(static_cast<Sprite2D*>(child.get())->is_visible());
    f->show_state(Dictionary{{"state", "growing"}, {"seed", "carrot_seed"}, {"stage", 4}});
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[FarmPatch] Missing crop art assets/crops/crops-carrot_4.png"));
    for (const auto& child : f->get_plants()->get_children())
        EXPECT_FALSE(static_cast<Sprite2D*>(child.get())->is_visible());
}
