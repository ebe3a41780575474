// A scene tree with input routing, fixed text metrics and an empty temporary content root for
// the item windows, with helpers that press their controls the way the pointer would and
// build inventory lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/ui/item_icons.h"
#include "platform/core/content_files.h"
#include "platform/core/input.h"
#include "platform/core/scene_tree.h"
#include "platform/render/image.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/control.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"
#include "support/log_capture.h"

class ItemPanelTest : public ::testing::Test {
protected:
    ItemPanelTest() {
        _previous_root = ContentFiles::root();
        char tmpl[] = "/tmp/item_panel_test_XXXXXX";
        const char* dir = mkdtemp(tmpl);
        _dir = dir ? dir : "/tmp";
        ContentFiles::set_root(_dir);
        TextureCache::clear();
        ItemIcons::clear_cache();
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        Input::reset();
        gui = std::make_unique<Gui>(tree);
        gui->set_viewport_size({1280, 720});
    }
    ~ItemPanelTest() override {
        gui.reset();
        TextMetrics::set(nullptr);
        TextureCache::clear();
        ItemIcons::clear_cache();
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

    // A 16 x 16 icon for the item below the content root.
    void write_icon(const std::string& item_id, Color color = Color(0.9f, 0.2f, 0.2f, 1.0f)) const {
        Image img(16, 16);
        img.fill(color);
        const std::filesystem::path p = std::filesystem::path(_dir) / ("assets/items/" + item_id + ".png");
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(img.save_png(p.string()));
    }
    const std::string& content_dir() const { return _dir; }

    void frame(double dt = 1.0 / 60.0) { tree.step(dt); }

    static Vector2 centre_of(const Control* control) {
        Gui::flush_layouts();
        const Rect2 r = control->get_global_rect();
        return r.position + r.size * 0.5;
    }
    void press(const Control* control, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(centre_of(control), b, true));
    }
    void release(const Control* control, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(centre_of(control), b, false));
    }
    void click(const Control* control, MouseButton b = MouseButton::LEFT) {
        press(control, b);
        release(control, b);
    }
    void right_click(const Control* control) { click(control, MouseButton::RIGHT); }

    static Dictionary stack(const String& item_id, int64_t quantity) {
        return Dictionary{{"item_id", item_id}, {"quantity", quantity}};
    }
    // 27 entries: the given ones first, the rest empty.
    static Array inventory(std::initializer_list<Variant> first) {
        Array list{std::vector<Variant>(first)};
        if (list.size() < 27) list.resize(27);
        return list;
    }

    SceneTree tree;
    std::unique_ptr<Gui> gui;

private:
    std::string _dir;
    std::string _previous_root;
};
