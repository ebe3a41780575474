// The client program in a real window in the placeholder world against the stand-in server's
// bestiary: the goblin scout's drawn frame changes as it walks, strikes, is struck and dies; the
// cave bat's eight-facing sheet turns through every facing; the burrow worm rises into place from
// below its tile; Sable stands where the spawn message puts it. The shots are kept under the build
// folder (screenshots/bestiary-*.png). Needs a display: run under a virtual one; skips without it.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/constants.h"
#include "support/stub_scenario_bestiary.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

using B = StubBestiaryScenario;

String at_line(const char* node, Vector2i tile) {
    return str_format("at %s %d %d 20\n", node, tile.x, tile.y);
}

// The camera holds the player in the middle of the shot.
Vector2 screen_of(const Image& shot, Vector2i tile) {
    const Vector2 middle = Vector2(shot.get_width(), shot.get_height()) / 2.0;
    return middle + Vector2((tile.x - B::START.x) * Constants::TILE_SIZE,
                            (tile.y - B::START.y) * Constants::TILE_SIZE);
}

// An enemy's frame around its tile centre (40 x 40, its centre 14 px up), and the part of it
// below a number rising over its head.
Rect2 figure_box(const Image& shot, Vector2i tile) {
    return Rect2(screen_of(shot, tile) + Vector2(-20, -34), Vector2(40, 40));
}
Rect2 low_box(const Image& shot, Vector2i tile) {
    return Rect2(screen_of(shot, tile) + Vector2(-20, -12), Vector2(40, 18));
}

// Changed pixels of the same box about two different tiles of two shots.
int changed_between(const Image& a, Rect2 box_a, const Image& b, Rect2 box_b) {
    int n = 0;
    for (int y = 0; y < static_cast<int>(box_a.size.y); ++y)
        for (int x = 0; x < static_cast<int>(box_a.size.x); ++x) {
            const Vector2 pa = box_a.position + Vector2(x, y), pb = box_b.position + Vector2(x, y);
            if (!near(a, pa, b.get_pixel(static_cast<int>(pb.x), static_cast<int>(pb.y)), 0.08f)) ++n;
        }
    return n;
}

// The mean row, from the tile centre, of the pixels of the column that differ from `before`,
// below the name label; NAN without any.
double mean_changed_row(const Image& shot, const Image& before, Vector2i tile) {
    const Vector2 c = screen_of(shot, tile);
    double sum = 0;
    int n = 0;
    for (int dy = -40; dy <= 70; ++dy)
        for (int dx = -20; dx < 20; ++dx) {
            const Vector2 p = c + Vector2(dx, dy);
            if (!near(shot, p, before.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)), 0.08f)) {
                sum += dy;
                ++n;
            }
        }
    return n ? sum / n : std::nan("");
}

// A 32 x 96 tree (its trunk's foot on the bottom row) and its 32 x 16 stump, as a resource node
// of the town on the scenario's tree tile: the placeholder world's own trees have no prop.
constexpr Color STUMP(0.5f, 0.33f, 0.18f);
::testing::AssertionResult add_tree_prop(const fs::path& world) {
    Image tree(32, 96);
    for (int y = 4; y < 80; ++y)
        for (int x = 1; x < 31; ++x) tree.set_pixel(x, y, Color(0.1f, 0.42f, 0.15f));
    for (int y = 80; y < 96; ++y)
        for (int x = 12; x < 20; ++x) tree.set_pixel(x, y, Color(0.35f, 0.22f, 0.1f));
    if (!tree.save_png((world / "assets/test/tree.png").string()) ||
        !Image(32, 16, STUMP).save_png((world / "assets/test/stump.png").string()))
        return ::testing::AssertionFailure() << "cannot write the tree's images";
    const fs::path town = world / "client/world/zones/TownZone.tmj";
    std::optional<Variant> map = Json::parse(read_file(town));
    if (!map || !map->is_dict()) return ::testing::AssertionFailure() << "cannot read " << town;
    auto prop = [](const char* name, const char* type, const char* value) {
        return Dictionary{{"name", name}, {"type", type}, {"value", value}};
    };
    const Vector2i t = B::TREE_LOCAL_TILE;
    Dictionary oak{{"id", 90001},
                   {"name", "TestOak"},
                   {"type", "ResourceNode"},
                   {"x", t.x * 32 + 16},
                   {"y", (t.y + 1) * 32},
                   {"point", true},
                   {"properties",
                    Array{prop("kind", "string", "oak_tree"), prop("texture", "file", "assets/test/tree.png"),
                          prop("depleted_texture", "file", "assets/test/stump.png")}}};
    for (Variant& layer : map->dict_mut()["layers"].array_mut())
        if (layer.as_dict().get_string("name", "") == "Props")
            layer.dict_mut()["objects"].array_mut().push_back(oak);
    std::ofstream(town, std::ios::binary | std::ios::trunc) << Json::stringify(*map);
    return ::testing::AssertionSuccess();
}

}  // namespace

using BestiaryWindow = WindowTest;

TEST_F(BestiaryWindow, EnemiesAnimateFromTheirSheetsAndSableStandsOnItsSpot) {
    const fs::path world = dir / "world";
    ASSERT_TRUE(make_placeholder_world(build, dir, world));
    fs::create_directories(world / "assets/test");
    ASSERT_TRUE(add_tree_prop(world));
    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir, {"--scenario", "bestiary"});
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    const fs::path shots = build / "screenshots";
    fs::create_directories(shots);
    auto shot = [&shots](const String& name) {
        return "shot " + (shots / ("bestiary-" + name + ".png")).string() + "\n";
    };
    std::ostringstream script;
    script << play_lines(port) << "wait Minimap 15\nwait Sable 20\n"
           << at_line("Goblin", B::WALKER_TILE) << "frames 20\n"
           << shot("idle") << at_line("Goblin", B::WALKER_TILE + Vector2i(0, 2)) << "frames 2\n"
           << shot("walk") << "wait LocalPlayer/HitsplatLabel 20\nframes 3\n"
           << shot("attack") << "wait Goblin/HitsplatLabel 20\nframes 3\n"
           << shot("hurt") << "gone Goblin/NameLabel 20\n"
           << shot("death")
           << str_format("changes %d %d 20\n", 640 + B::TREE_OFFSET.x * 32, 360 + B::TREE_OFFSET.y * 32 - 40)
           << shot("felled") << "gone Goblin 20\n";
    // Out, then home again facing back the way it came.
    for (int i = 0; i < 8; ++i)
        script << at_line("Goblin", B::turner_tile(2 * i + 1)) << at_line("Goblin", B::TURNER_TILE)
               << shot(str_format("turn%d", i + 1));
    script << "gone Goblin 20\n"
           << shot("before-rise") << "wait Goblin 20\nframes 4\n"
           << shot("rising") << "frames 150\n"
           << shot("risen") << "quit\n";
    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, script.str(), world));
    const int rc = client.wait_for_exit(150s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    stub.stop();
    EXPECT_EQ(client_log.find("Missing sheet"), String::npos) << "every villager look has its sheets";
    EXPECT_EQ(client_log.find("No scene file"), String::npos) << client_log;

    auto load = [&shots](const char* name) {
        return Image::decode(read_file(shots / (String("bestiary-") + name + ".png")));
    };
    const Image idle = load("idle"), walk = load("walk"), attack = load("attack"), hurt = load("hurt"),
                death = load("death");
    for (const Image* img : {&idle, &walk, &attack, &hurt, &death}) ASSERT_FALSE(img->is_empty());

    // Each pose is a frame of its own: against the standing scout, and the strike against the walk.
    const Vector2i stand = B::WALKER_TILE, walked = B::WALKER_TILE + Vector2i(0, 2),
                   end = B::WALKER_TILE + Vector2i(0, B::WALK_TILES);
    EXPECT_GT(changed_between(walk, figure_box(walk, walked), idle, figure_box(idle, stand)), 30)
        << "walking";
    EXPECT_GT(changed_between(attack, figure_box(attack, end), idle, figure_box(idle, stand)), 30)
        << "striking";
    EXPECT_GT(changed_between(hurt, low_box(hurt, end), attack, low_box(attack, end)), 30) << "struck";
    EXPECT_GT(changed_between(death, low_box(death, end), hurt, low_box(hurt, end)), 30) << "dying";
    EXPECT_GT(changed_between(death, low_box(death, end), idle, low_box(idle, stand)), 30) << "dying";
    const Image empty = load("before-rise");  // the scout's last tile, long after it is gone
    EXPECT_GT(changed_between(death, low_box(death, end), empty, low_box(empty, end)), 30)
        << "still seen dying";

    // On its home tile the bat faces each of its eight ways in turn, each drawn differently.
    std::vector<Image> turns;
    for (int i = 1; i <= 8; ++i) turns.push_back(load(str_format("turn%d", i).c_str()));
    const Rect2 home = figure_box(turns[0], B::TURNER_TILE);
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            EXPECT_GT(changed_between(turns[i], home, turns[j], home), 20) << "facings " << i << " and " << j;

    // The worm comes up from below its tile: what it changes lies lower while it rises.
    const Image& before = empty;
    const Image rising = load("rising"), risen = load("risen");
    const double low = mean_changed_row(rising, before, B::RISER_TILE);
    const double rest = mean_changed_row(risen, before, B::RISER_TILE);
    ASSERT_FALSE(std::isnan(low)) << "the rising worm is already partly seen";
    ASSERT_FALSE(std::isnan(rest));
    EXPECT_GT(low, rest + 8.0);

    // The felled tree's stump stands on the tree's foot, and its shadow is not left up where the
    // crown stood (at noon it lies short behind the stump).
    const Image felled = load("felled");
    const Vector2 foot = screen_of(felled, B::TREE_TILE) + Vector2(0, 16);
    EXPECT_GE(count_near(felled, Rect2(foot + Vector2(-14, -14), Vector2(28, 12)), STUMP, 0.06f), 250);
    const auto dark = [&felled](int x, int y) {
        const Color c = felled.get_pixel(x, y);
        return c.r < 0.5f && c.g < 0.41f;
    };
    EXPECT_LE(count_in(felled, Rect2(foot + Vector2(-16, -100), Vector2(32, 34)), dark), 5)
        << "no shadow floating where the crown was";
    EXPECT_LE(count_in(death, Rect2(foot + Vector2(-14, -14), Vector2(28, 12)),
                       [&death](int x, int y) { return bool(near(death, Vector2(x, y), STUMP, 0.06f)); }),
              5)
        << "the tree stood before";

    // Sable stands with its feet 8 px below its tile's centre: its cloak above, nothing of it below.
    const Vector2 feet = screen_of(idle, B::SABLE_TILE) + Vector2(0, 8);
    const Color cloak(0.22f, 0.12f, 0.32f);
    EXPECT_GE(count_near(idle, Rect2(feet + Vector2(-9, -27), Vector2(18, 16)), cloak, 0.06f), 150);
    EXPECT_EQ(count_near(idle, Rect2(feet + Vector2(-12, 1), Vector2(24, 6)), cloak, 0.06f), 0);
}
