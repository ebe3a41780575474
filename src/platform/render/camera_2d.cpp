// Camera maths. Limits clamp the visible rectangle; when it is larger than the limits the left
// and top limits win, so a small map sits at the screen's top-left rather than jittering.
#include "platform/render/camera_2d.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/core/scene_tree.h"

namespace {
// Atomic: a zone built on a worker may make its camera current before it is attached.
std::atomic<uint64_t> g_stamp{0};

// Whether `a` comes before `b` in tree order (an ancestor comes before what lies below it).
bool comes_before(const Node* a, const Node* b) {
    std::vector<const Node*> pa, pb;
    for (const Node* n = a; n; n = n->get_parent()) pa.push_back(n);
    for (const Node* n = b; n; n = n->get_parent()) pb.push_back(n);
    auto ia = pa.rbegin(), ib = pb.rbegin();
    while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == pa.rend()) return true;  // a is an ancestor of b: it comes first
    if (ib == pb.rend()) return false;
    return (*ia)->get_index() < (*ib)->get_index();
}

// Of two enabled cameras, the one a tree draws through.
bool wins_over(const Camera2D* cam, const Camera2D* best) {
    if (!best || cam->current_stamp() > best->current_stamp()) return true;
    return cam->current_stamp() == best->current_stamp() && comes_before(cam, best);
}

}  // namespace

Camera2D::Camera2D(String name) : Node2D(std::move(name)) {
    add_to_group(GROUP);
}

void Camera2D::make_current() {
    _current_stamp = ++g_stamp;
}

Vector2 Camera2D::get_screen_center_position() const {
    const Vector2 z(zoom.x != 0.0 ? zoom.x : 1.0, zoom.y != 0.0 ? zoom.y : 1.0);
    const Vector2 size(_viewport.x / z.x, _viewport.y / z.y);
    Vector2 top_left = get_global_position() + offset - size * 0.5;
    if (top_left.x + size.x > limit_right) top_left.x = limit_right - size.x;
    if (top_left.x < limit_left) top_left.x = limit_left;
    if (top_left.y + size.y > limit_bottom) top_left.y = limit_bottom - size.y;
    if (top_left.y < limit_top) top_left.y = limit_top;
    return top_left + size * 0.5;
}

Rect2 Camera2D::get_visible_world_rect() const {
    const Vector2 z(zoom.x != 0.0 ? zoom.x : 1.0, zoom.y != 0.0 ? zoom.y : 1.0);
    const Vector2 size(_viewport.x / z.x, _viewport.y / z.y);
    return Rect2(get_screen_center_position() - size * 0.5, size);
}

Transform2D Camera2D::get_canvas_transform() const {
    const Vector2 z(zoom.x != 0.0 ? zoom.x : 1.0, zoom.y != 0.0 ? zoom.y : 1.0);
    const Vector2 c = get_screen_center_position();
    return Transform2D(Vector2(z.x, 0), Vector2(0, z.y),
                       Vector2(_viewport.x * 0.5 - c.x * z.x, _viewport.y * 0.5 - c.y * z.y));
}

Vector2 Camera2D::world_to_screen(Vector2 world) const {
    return get_canvas_transform().xform(world);
}

Vector2 Camera2D::screen_to_world(Vector2 screen) const {
    return get_canvas_transform().affine_inverse().xform(screen);
}

Camera2D* Camera2D::find_current(Node* root) {
    Camera2D* best = nullptr;
    // In a tree the cameras are a group: every pointer event asks, and the tree is large.
    if (const SceneTree* tree = root ? root->get_tree() : nullptr) {
        for (Node* node : tree->get_group_members(GROUP)) {
            auto* cam = dynamic_cast<Camera2D*>(node);
            if (!cam || !cam->enabled || (cam != root && !root->is_ancestor_of(cam))) continue;
            if (wins_over(cam, best)) best = cam;
        }
        return best;
    }
    std::vector<Node*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (auto* cam = dynamic_cast<Camera2D*>(node); cam && cam->enabled)
            if (!best || cam->current_stamp() > best->current_stamp()) best = cam;
        const auto& children = node->get_children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    return best;
}
