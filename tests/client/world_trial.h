// The real-window trials of the stand-in server's default world: the placeholder world drawn by
// the build's tools (with item icons of colours nothing else has), the stand-in started on it,
// the client logged in as alice playing Wanderer, then the trial's own steps. What the client drew
// and logged and what the stand-in heard and said come back for the checks.
#pragma once

#include <functional>

#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_fight.h"
#include "support/stub_scenario_world.h"
#include "window_test_support.h"

namespace window_test {

// Item icons the trials look for on screen.
struct TrialIcon {
    const char* item_id;
    Color colour;
};
inline constexpr TrialIcon TRIAL_ICONS[] = {
    {"coins", Color(0.95f, 0.80f, 0.10f)},      {"small_net", Color(0.10f, 0.90f, 0.90f)},
    {"raw_shrimp", Color(1.00f, 0.45f, 0.70f)}, {"logs", Color(0.55f, 0.30f, 0.05f)},
    {"bronze_bar", Color(0.90f, 0.45f, 0.05f)}, {"copper_ore", Color(0.75f, 0.35f, 0.25f)},
    {"potato", Color(0.60f, 0.20f, 0.90f)},     {"cooked_shrimp", Color(0.20f, 0.35f, 0.95f)},
};
inline Color icon_colour(std::string_view item_id) {
    for (const TrialIcon& icon : TRIAL_ICONS)
        if (item_id == icon.item_id) return icon.colour;
    return Color();
}

class TrialWindow : public WindowTest {
protected:
    // Where things stand in the placeholder town, as world tiles.
    struct Places {
        Vector2i start = StubScenario::START_TILE;
        Vector2i tobin, banker, elder, furnace, patch, dial_a, trunk, by_trunk, rock, spot, fire;
    };

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world = dir / "world";
        ASSERT_TRUE(make_placeholder_world(build, dir, world));
        fs::create_directories(world / "assets/items");
        for (const TrialIcon& icon : TRIAL_ICONS)
            ASSERT_TRUE(Image(32, 32, icon.colour)
                            .save_png((world / str_format("assets/items/%s.png", icon.item_id)).string()));
        at.tobin = town_npc_tile(world, "Tobin");
        at.banker = town_npc_tile(world, "Banker");
        at.elder = town_npc_tile(world, "Elder");
        const Variant stations = read_json(world / "data/stations_town.json");
        for (const Variant& row : stations.as_array()) {
            const Dictionary& r = row.as_dict();
            const Vector2i t = WorldMap::local_to_world("town", tile_of(r));
            if (r.get_string("type", "") == "furnace") at.furnace = t;
            if (r.get_string("id", "") == "town_dial_a") at.dial_a = t;
            if (r.get_string("type", "") == "cook_fire") at.fire = t;
            for (const Variant& f : r.get_array("footprint"))
                blocked.push_back(WorldMap::local_to_world(
                    "town", Vector2i(static_cast<int>(f.as_array().get_int(0, -1)),
                                     static_cast<int>(f.as_array().get_int(1, -1)))));
            if (r.get_string("type", "") != "arrival") blocked.push_back(t);
        }
        const Variant patches = read_json(world / "data/farm_patches_town.json");
        at.patch = WorldMap::local_to_world("town", tile_of(patches.as_array().get_dict(0)));
        auto far = [&](Vector2i v) { return v.chebyshev(at.start); };
        const Variant resources = read_json(world / "data/resources_town.json");
        for (const Variant& row : resources.as_array()) {
            const Vector2i t = WorldMap::local_to_world("town", tile_of(row.as_dict()));
            blocked.push_back(t);
            const String type = row.as_dict().get_string("type", "");
            for (const Variant& f : row.as_dict().get_array("footprint")) {
                const Vector2i c =
                    WorldMap::local_to_world("town", Vector2i(static_cast<int>(f.as_array().get_int(0, -1)),
                                                              static_cast<int>(f.as_array().get_int(1, -1))));
                covered.push_back(c);
                if (type == "fishing_spot") water.push_back(c);
            }
            Vector2i& nearest = type == "tree" ? at.trunk : type == "fishing_spot" ? at.spot : at.rock;
            if (nearest == Vector2i() || far(t) < far(nearest)) nearest = t;
        }
        at.by_trunk = beside(at.trunk, at.start);
    }

    // Where the stand-in ends a walk from `from` to `goal`: beside it when it is a trunk, a rock,
    // a station or water.
    Vector2i beside(Vector2i goal, Vector2i from) const {
        return StubScenario::beside(goal, from, [&](Vector2i t) {
            return std::find(blocked.begin(), blocked.end(), t) != blocked.end() ||
                   std::find(water.begin(), water.end(), t) != water.end();
        });
    }

    // Logs in, runs the steps and quits; false (with the client's log) when the run failed, or
    // when the client found a file of the placeholder world missing: a newcomer meets none.
    ::testing::AssertionResult play(const String& steps,
                                    std::chrono::seconds limit = std::chrono::seconds(150)) {
        Child stub;
        const int port =
            start_stub_server(stub, stub_bin, dir,
                              {"--scenario", "world", "--content-root", world.string(), "--world-time",
                               str_format("%.1f", StubFightScenario::NOON_UNIX)});
        if (port <= 0) return ::testing::AssertionFailure() << read_file(dir / "stub.log");
        const String script = play_lines(port) + "wait Minimap 15\nframes 10\n" + steps + "quit\n";
        // A player who has seen the one-time tips: a tip popping up over the world would take a
        // click meant for a tile behind it.
        fs::create_directories(dir / "data/tile_client");
        std::ofstream(dir / "data/tile_client/settings.cfg")
            << "[tips]\nseen=[\"right_click\", \"run\", \"inventory_full\", \"low_hp\", \"underground\"]\n";
        Child client;
        if (!start_scripted_client(client, client_bin, dir, script, world))
            return ::testing::AssertionFailure() << "the client did not start";
        const int rc = client.wait_for_exit(limit);
        client_log = read_file(dir / "client.log");
        stub.stop();
        stub_log = read_file(dir / "stub.log");
        rects = rects_in(client_log);
        if (rc != 0) return ::testing::AssertionFailure() << "exit " << rc << "\n" << client_log;
        if (const std::vector<String> missing = missing_content_lines(client_log); !missing.empty()) {
            auto failure = ::testing::AssertionFailure() << "content missing from the placeholder world:\n";
            for (const String& line : missing) failure << line << "\n";
            return failure;
        }
        return ::testing::AssertionSuccess();
    }

    String shot(const char* name) const { return "shot " + (dir / (String(name) + ".png")).string() + "\n"; }
    static String tile(const char* op, Vector2i t) { return str_format("%s %d %d\n", op, t.x, t.y); }
    Image image(const char* name) const {
        // Kept beside the build for a look by eye as well.
        const fs::path shots = build / "screenshots";
        std::error_code ec;
        fs::create_directories(shots, ec);
        fs::copy_file(dir / (String(name) + ".png"), shots / (trial_name() + "-" + name + ".png"),
                      fs::copy_options::overwrite_existing, ec);
        return Image::decode(read_file(dir / (String(name) + ".png")));
    }
    std::vector<Dictionary> sent(int msg_type) const { return logged(stub_log, "Sent", msg_type); }
    std::vector<Dictionary> heard(int msg_type) const { return received(stub_log, msg_type); }
    // How many times the stand-in said the skill reached a new level.
    int levels(const char* skill) const {
        int n = 0;
        for (const Dictionary& d : sent(NetMsg::MSG_LEVEL_UP)) n += d.get_string("skill", "") == skill;
        return n;
    }
    Rect2 rect(const char* name) const {
        const auto it = rects.find(name);
        return it == rects.end() ? Rect2() : it->second;
    }
    // The middle of a world tile in a shot taken while the player stood on `player`.
    static Vector2 on_screen(Vector2i t, Vector2i player) {
        return Vector2(640, 360) + Vector2(t - player) * Constants::TILE_SIZE;
    }

    // An open tile near `t` that no click would take for a tree or a rock.
    Vector2i open_near(Vector2i t) const {
        for (int r = 0; r < 4; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const Vector2i c = t + Vector2i(dx, dy);
                    if (std::find(blocked.begin(), blocked.end(), c) == blocked.end() &&
                        std::find(covered.begin(), covered.end(), c) == covered.end())
                        return c;
                }
        return t;
    }

    fs::path world;
    Places at;
    std::vector<Vector2i> blocked;  // trunks, rocks and stations
    std::vector<Vector2i> covered;  // the tiles a click takes for a tree or a fishing spot
    std::vector<Vector2i> water;    // the fishing spots' water
    String client_log, stub_log;
    std::map<String, Rect2> rects;

private:
    static String trial_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
};

}  // namespace window_test
