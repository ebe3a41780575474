// The account screens' tree, input routing and fixed text metrics, for the in-game panels,
// with a press anywhere on the screen as the pointer would give it, a sink for the presses
// that reach the world behind the panels, and a settings service on a file of the test's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "account_fixture.h"
#include "services/settings_manager.h"

// Whatever no control takes: counts the presses that reach the world behind the panels.
struct WorldSink : Node {
    WorldSink() : Node("WorldSink") { set_process_unhandled_input(true); }
    int presses = 0;
    void _unhandled_input(const InputEvent& e) override {
        if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) ++presses;
    }
};

class PanelTest : public AccountScreenTest {
protected:
    ~PanelTest() override {
        if (_settings_dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(_settings_dir, ec);
    }

    void press_at(Vector2 screen) {
        Gui::flush_layouts();
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(screen, MouseButton::LEFT, false));
    }

    // A settings service in the tree, reading and saving settings_path(); call it again after
    // freeing the last one to start afresh on the same file, as a restart would.
    SettingsManager* add_settings() {
        if (_settings_dir.empty()) {
            char tmpl[] = "/tmp/panel_settings_XXXXXX";
            const char* dir = mkdtemp(tmpl);
            _settings_dir = dir ? dir : "/tmp";
        }
        return add(std::make_unique<SettingsManager>(settings_path()));
    }
    std::string settings_path() const { return _settings_dir + "/settings.cfg"; }

private:
    std::string _settings_dir;
};
