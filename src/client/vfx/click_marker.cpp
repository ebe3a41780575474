// Picking the sheet and stepping its frames by age.
#include "client/vfx/click_marker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_registry.h"
#include "platform/render/texture_cache.h"

// setup() places the marker, picks its sheet and restarts its age; _process() then turns the age
// into a frame number and frees the node once the sheet has run out.
void ClickMarker::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<ClickMarker>(); });
}

ClickMarker::ClickMarker(String name) : Sprite2D(std::move(name)) {
    set_process(true);
}

void ClickMarker::setup(Vector2 world_pos, bool is_action) {
    position = world_pos;
    auto& sheet = is_action ? action_texture : walk_texture;
    if (!sheet) sheet = TextureCache::get(is_action ? ACTION_SHEET : WALK_SHEET);
    set_texture(sheet);
    // Frames are square, so width over height counts them: 128 by 32 gives 4. A missing sheet
    // counts as one frame, so the marker still ends.
    const int frames =
        sheet && sheet->get_height() > 0 ? std::max(1, sheet->get_width() / sheet->get_height()) : 1;
    set_hframes(frames);
    set_frame(0);
    _age = 0.0;
}

void ClickMarker::_process(double delta) {
    _age += delta;
    const int frame = static_cast<int>(std::floor(_age / FRAME_SECONDS));
    if (frame >= get_hframes()) {
        queue_free();
        return;
    }
    set_frame(frame);
}
