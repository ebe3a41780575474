// A scene tree with input routing, fixed text metrics (8 px per character and 20 px lines at
// size 16) and helpers that inject events the way the window's event pump would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/input.h"
#include "platform/core/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"

// Gives each test its own tree and Gui, and turns short calls into InputEvents pushed into that
// tree. The helpers only push events; time passes only when a test calls frame. Text metrics and
// Input are reached through static calls, so the constructor sets them up before the Gui exists.
// WorldCatcher, added as a node, counts what gets through to unhandled input, which shows whether
// the interface let an event pass.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        Input::reset();
        gui = std::make_unique<Gui>(tree);
        gui->set_viewport_size({1280, 720});
    }
    ~UiTest() override {
        // Freed by hand so that the Gui goes while the metrics are still set; as a member it would
        // outlive this body.
        gui.reset();
        TextMetrics::set(nullptr);
    }

    // Adds a node below the tree's root.
    template <typename T>
    T* add(std::unique_ptr<T> node) {
        // Ownership moves into the tree; the test keeps a plain pointer that is valid only while
        // the node lives.
        return tree.get_root()->add_child(std::move(node));
    }
    template <typename T, typename... A>
    T* make(A&&... args) {
        return add(std::make_unique<T>(std::forward<A>(args)...));
    }
    template <typename T, typename... A>
    static T* child(Node* parent, A&&... args) {
        return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
    }

    void frame(double dt = 1.0 / 60.0) { tree.step(dt); }

    void press(Vector2 p, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(p, b, true));
    }
    void release(Vector2 p, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(p, b, false));
    }
    void click(Vector2 p, MouseButton b = MouseButton::LEFT) {
        press(p, b);
        release(p, b);
    }
    // Held buttons come only from mask. An earlier press is not remembered here, so a drag has to
    // pass its mask itself.
    void move(Vector2 p, Vector2 rel = {}, uint32_t mask = 0) {
        InputEvent e = InputEvent::mouse_motion(p, rel);
        e.button_mask = mask;
        tree.push_input(e);
    }
    void touch(Vector2 p, bool down) {
        InputEvent e;
        e.type = InputEvent::Type::TOUCH;
        e.position = p;
        e.pressed = down;
        tree.push_input(e);
    }
    void touch_drag(Vector2 p, Vector2 rel) {
        InputEvent e;
        e.type = InputEvent::Type::TOUCH_DRAG;
        e.position = p;
        e.relative = rel;
        tree.push_input(e);
    }
    void key(Key k) {
        // Down and up go in back to back, with no frame between them.
        tree.push_input(InputEvent::key_event(k, true));
        tree.push_input(InputEvent::key_event(k, false));
    }
    void type(const String& text) { tree.push_input(InputEvent::text_event(text)); }
    // Here down is the scroll direction, not the pressed state as in touch; one notch is a press
    // and a release.
    void wheel(Vector2 p, bool down) {
        tree.push_input(
            InputEvent::mouse_button(p, down ? MouseButton::WHEEL_DOWN : MouseButton::WHEEL_UP, true));
        tree.push_input(
            InputEvent::mouse_button(p, down ? MouseButton::WHEEL_DOWN : MouseButton::WHEEL_UP, false));
    }

    // Declared before gui, which is built on it, so it is also destroyed after it.
    SceneTree tree;
    std::unique_ptr<Gui> gui;
};

// Records the events that reach the world's unhandled input.
class WorldCatcher : public Node {
public:
    WorldCatcher() : Node("World") { set_process_unhandled_input(true); }
    int presses = 0;
    int keys = 0;
    std::vector<Key> key_list;

protected:
    void _unhandled_input(const InputEvent& e) override {
        // A wheel notch arrives as a mouse button press, so it counts here too.
        if ((e.type == InputEvent::Type::MOUSE_BUTTON || e.type == InputEvent::Type::TOUCH) && e.pressed)
            ++presses;
        // Releases are skipped, so one key() call that gets through adds one entry.
        if (e.type == InputEvent::Type::KEY && e.pressed) {
            ++keys;
            key_list.push_back(e.key);
        }
    }
};
