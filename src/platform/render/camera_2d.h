// The world view: centred on the camera's global position (a child of what it follows), zoomed
// (2 shows things twice as large) and kept inside its limits. The current camera is the one
// made current last, else the first enabled one in tree order.
#pragma once

#include <cstdint>

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"

class Camera2D : public Node2D {
public:
    static constexpr int NO_LIMIT = 10000000;
    // Every camera is a member, so finding the current one in a tree looks at cameras only.
    static constexpr const char* GROUP = "camera_2d";
    explicit Camera2D(String name = "Camera2D");

    bool enabled = true;
    Vector2 zoom{1.0, 1.0};
    Vector2 offset;
    int limit_left = -NO_LIMIT;
    int limit_top = -NO_LIMIT;
    int limit_right = NO_LIMIT;
    int limit_bottom = NO_LIMIT;

    void make_current();
    // The camera a tree draws through: the enabled one made current last, else the first
    // enabled one in tree order; nullptr when there is none.
    static Camera2D* find_current(Node* root);
    bool is_current_requested() const { return _current_stamp > 0; }
    uint64_t current_stamp() const { return _current_stamp; }

    // The renderer keeps this at the window size; tests set it.
    void set_viewport_size(Vector2 size) { _viewport = size; }
    Vector2 get_viewport_size() const { return _viewport; }

    // World point at the middle of the screen, limits applied.
    Vector2 get_screen_center_position() const;
    // The world rectangle on screen.
    Rect2 get_visible_world_rect() const;
    // World to screen pixels.
    Transform2D get_canvas_transform() const;
    Vector2 world_to_screen(Vector2 world) const;
    Vector2 screen_to_world(Vector2 screen) const;

private:
    Vector2 _viewport{1280, 720};
    uint64_t _current_stamp = 0;
};
