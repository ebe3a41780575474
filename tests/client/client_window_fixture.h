// The real `Client` in a window of a fresh placeholder world, with the stand-in server of the
// test's own process on 127.0.0.1: set-up, frames while the server's scenario runs (bounded), and
// the login that enters the world on the plaza. Offscreen unless a test asks for the window
// system's own window (and then skipped without a display).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/client.h"
#include "client/player/local_player.h"
#include "client/stub_login.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/game_loop.h"
#include "platform/render/render_window.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "services/scene_transition.h"
#include "shared/world_map.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

class ClientWindowTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit ClientWindowTest(RenderWindow::Mode mode = RenderWindow::Mode::OFFSCREEN) : _mode(mode) {}

    void SetUp() override {
        if (_mode == RenderWindow::Mode::WINDOWED && !std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        old_root = ContentFiles::root();
        char tmpl[] = "/tmp/client_window_XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        ASSERT_TRUE(PlaceholderWorld::write(dir));
        ContentFiles::set_root(dir);

        RenderWindow::Settings settings;
        settings.size = {1280, 720};
        settings.vsync = false;
        ASSERT_TRUE(window.open(_mode, settings));
        tree.get_root()->add_child(std::make_unique<SceneTransition>());
        Client::register_scenes();
        tree.set_current_scene(std::make_unique<Client>());
        gui = std::make_unique<Gui>(tree);
        gui->set_window_size({1280, 720});
        gui->set_screen_to_world([this](Vector2 screen) {
            const Camera2D* camera = Camera2D::find_current(tree.get_root());
            return camera ? camera->screen_to_world(screen) : screen;
        });
        loop = std::make_unique<GameLoop>(tree, window);
    }
    void TearDown() override {
        loop.reset();
        gui.reset();
        if (dir.empty()) return;
        ContentFiles::set_root(old_root);
        std::filesystem::remove_all(dir);
    }

    Client* client() const { return dynamic_cast<Client*>(tree.get_current_scene()); }
    // Frames of the window while the stand-in server plays its scenario, until `done` (bounded).
    bool run_until(StubScenario& scenario, const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = StubServer::WAIT) {
        return StubServer::pump_until(
            [&] {
                scenario.poll();
                return done();
            },
            [&] {
                loop->run_frame(FRAME);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            timeout);
    }
    // Logs in as the stand-in server's one character and enters the world on the plaza.
    void enter_world(StubScenario& scenario) {
        LoginScreen* login = client()->get_login_screen();
        ASSERT_NE(login, nullptr);
        fill_stub_login(*login, server.port());
        login->get_login_button()->pressed.emit();
        ASSERT_TRUE(run_until(scenario, [&] { return client()->get_character_select() != nullptr; }));
        client()->get_character_select()->get_slot(0)->get_play_button()->pressed.emit();
        ASSERT_TRUE(run_until(scenario, [&] { return client()->get_local_avatar() != nullptr; }));
        // The stand-in server ticks only while the player walks: the entry tile places the avatar.
        ASSERT_EQ(client()->get_local_avatar()->position, WorldMap::tile_center(StubScenario::START_TILE));
    }

    StubServer server;
    RenderWindow window;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    std::unique_ptr<GameLoop> loop;
    std::string dir;
    std::string old_root;

private:
    RenderWindow::Mode _mode;
};
