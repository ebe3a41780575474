// A scene tree with input routing, fixed text metrics and an empty temporary content root, with
// helpers that click controls and type into them the way the window's events would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/content_files.h"
#include "platform/core/input.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/control.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"
#include "platform/ui/line_edit.h"
#include "support/log_capture.h"

class AccountScreenTest : public ::testing::Test {
protected:
    AccountScreenTest() {
        _previous_root = ContentFiles::root();
        char tmpl[] = "/tmp/account_test_XXXXXX";
        const char* dir = mkdtemp(tmpl);
        _dir = dir ? dir : "/tmp";
        ContentFiles::set_root(_dir);
        TextureCache::clear();
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        Input::reset();
        gui = std::make_unique<Gui>(tree);
        gui->set_viewport_size({1280, 720});
    }
    ~AccountScreenTest() override {
        gui.reset();
        TextMetrics::set(nullptr);
        TextureCache::clear();
        ContentFiles::set_root(_previous_root);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    template <typename T>
    T* add(std::unique_ptr<T> node) {
        T* added = tree.get_root()->add_child(std::move(node));
        Gui::flush_layouts();
        return added;
    }

    void write_png(const std::string& rel, const Image& img) const {
        const std::filesystem::path p = std::filesystem::path(_dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(img.save_png(p.string()));
    }

    const std::string& content_dir() const { return _dir; }

    void frame(double dt = 1.0 / 60.0) { tree.step(dt); }

    // A left click in the middle of the control, as the pointer would give it.
    void click(const Control* control) {
        Gui::flush_layouts();
        const Rect2 r = control->get_global_rect();
        const Vector2 p = r.position + r.size * 0.5;
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, true));
        tree.push_input(InputEvent::mouse_button(p, MouseButton::LEFT, false));
    }
    // Clicks into the field and types the text.
    void type_into(LineEdit* field, const String& text) {
        click(field);
        tree.push_input(InputEvent::text_event(text));
    }
    void key(Key k) {
        tree.push_input(InputEvent::key_event(k, true));
        tree.push_input(InputEvent::key_event(k, false));
    }

    SceneTree tree;
    std::unique_ptr<Gui> gui;
    LogCapture logs;

private:
    std::string _previous_root;
    std::string _dir;
};
