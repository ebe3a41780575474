// The draw calls one frame of a tree makes, recorded instead of drawn (no window needed).
#pragma once

#include <vector>

#include "platform/core/node.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"

inline std::vector<DrawCommand> record_draws(Node* root, Vector2i viewport) {
    std::vector<DrawCommand> out;
    Canvas canvas;
    canvas.set_viewport_size(viewport);
    canvas.set_recording(&out);
    CanvasRenderer renderer;
    renderer.render(root, canvas);
    return out;
}
