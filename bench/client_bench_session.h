// The whole client in an offscreen 1280 x 720 software window of the placeholder world, logged in
// through its network handler: what the whole-client benches feed the server's messages to.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "client/client.h"
#include "client/game_zone_classes.h"
#include "client/network_handler.h"
#include "client/world/zone_file_loader.h"
#include "client/world/zone_minimap_image.h"
#include "client/world/zone_scene_paths.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/game_loop.h"
#include "platform/render/render_window.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/gui.h"
#include "platform/ui/text_metrics.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"

// The placeholder world written to a temporary content root for the bench's life.
struct PlaceholderContent {
    std::string dir;
    bool ok = false;

    PlaceholderContent() {
        set_log_sink([](const LogRecord&) {});
        char tmpl[] = "/tmp/client_bench_XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made) return;
        dir = made;
        ok = PlaceholderWorld::write(dir);
        ContentFiles::set_root(dir);
    }
    // The minimap pictures of every zone, as tools/make_minimap draws them (scripts/run does).
    bool write_minimaps() const {
        std::error_code ec;
        std::filesystem::create_directories(dir + "/assets/minimap", ec);
        for (const ZoneScenePath& zone : ZONE_SCENE_PATHS) {
            const LoadedZone loaded =
                ZoneFileLoader::load(std::string(zone.scene) + ".tmj", GameZoneClasses::get());
            const std::string out = dir + "/assets/minimap/" + std::string(zone.zone_id) + ".png";
            if (!ZoneMinimapImage::render(loaded).save_png(out)) return false;
        }
        return true;
    }
    ~PlaceholderContent() {
        TextureCache::clear();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    PlaceholderContent(const PlaceholderContent&) = delete;
    PlaceholderContent& operator=(const PlaceholderContent&) = delete;
};

struct ClientBenchSession {
    static constexpr Vector2i SIZE{1280, 720};

    RenderWindow window;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    std::unique_ptr<GameLoop> loop;
    Client* client = nullptr;
    NetworkHandler* net = nullptr;
    int me = 0;

    // Logged in and standing on `tile` of `zone` (zone-local); offscreen, or in a real window
    // with the renderer the client would pick.
    ClientBenchSession(std::string_view zone, Vector2i tile,
                       RenderWindow::Mode mode = RenderWindow::Mode::OFFSCREEN) {
        RenderWindow::Settings s;
        s.size = SIZE;
        s.resizable = false;
        s.title = "Bench";
        window.open(mode, s);
        TextMetrics::set(nullptr);
        gui = std::make_unique<Gui>(tree);
        gui->set_window_size(Vector2(SIZE.x, SIZE.y));
        Client::register_scenes();
        client = tree.get_root()->add_child(std::make_unique<Client>());
        net = client->get_network_handler();
        loop = std::make_unique<GameLoop>(tree, window);
        const Vector2i at = WorldMap::local_to_world(zone, tile);
        net->handle_message(NetMsg::MSG_LOGIN_OK, Dictionary{{"session_token", "t"},
                                                             {"zone", String(zone)},
                                                             {"tile", Dictionary{{"x", at.x}, {"y", at.y}}},
                                                             {"username", "Walker"}});
        me = client->get_local_peer_id();
    }

    // Info rows for players and enemies with ids [first, first + n), as the server sends them
    // before their first tick.
    void crowd_info(int first, int n) {
        Array players, enemies;
        for (int id = first; id < first + n; ++id) {
            players.push_back(Array{id, "walker" + std::to_string(id), "male/skin1/cloth1", 20});
            enemies.push_back(Array{id, "goblin_scout", 8});
        }
        net->handle_message(NetMsg::MSG_ENTITY_INFO, Dictionary{{"p", players}, {"e", enemies}});
    }
};
