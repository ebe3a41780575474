// Polling and clicks of the minimap; the picture is the map surface's.
#include "client/ui/minimap.h"

#include <cmath>

#include "client/ui/minimap_map.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/circle_mask.h"
#include "shared/constants.h"

void Minimap::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<Minimap>(); });
}

Minimap::Minimap() : Control("Minimap") {
    set_anchors_preset(Preset::TOP_RIGHT);
    set_offsets(-SIZE_PX - 16.0, 12.0, -16.0, 12.0 + SIZE_PX);
    mouse_filter = MouseFilter::IGNORE;
    auto mask = std::make_unique<CircleMask>("Mask");
    mask->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    // Presses inside the circle that are not walks (other buttons) go on to the world.
    mask->mouse_filter = MouseFilter::PASS;
    // The ring is drawn over the map by the frame below, not under it by the mask.
    mask->ring_width = 0.0;
    _mask = add_child(std::move(mask));
    auto map = std::make_unique<MinimapMap>("Map");
    map->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _map = _mask->add_child(std::move(map));
    auto frame = std::make_unique<CircleMask>("Frame");
    frame->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    frame->mouse_filter = MouseFilter::IGNORE;
    _mask->add_child(std::move(frame));
    _mask->gui_input.connect(this, &Minimap::_on_mask_input);
    set_process(true);
}

Minimap::~Minimap() = default;

void Minimap::setup(MinimapViewProvider provider) {
    _provider = std::move(provider);
}

void Minimap::_process(double delta) {
    _since_poll += delta;
    if (_since_poll < REFRESH_SECONDS || !_provider || !is_visible_in_tree()) return;
    _since_poll = 0.0;
    std::optional<MinimapView> view = _provider();
    if (!view) return;
    _map->set_view(view->centre, std::move(view->dots));
}

void Minimap::_on_mask_input(const InputEvent& event) {
    if (!event.is_left_press() || !_map->has_view()) return;
    // The circle, not the square around it.
    if (event.position.distance_to(_mask->get_center()) > _mask->get_radius()) return;
    // The event is in the mask's coordinates; the map lies inside the mask.
    const Vector2 world = _map->world_at(event.position - _map->get_position());
    const Vector2i tile(static_cast<int>(std::floor(world.x / Constants::TILE_SIZE)),
                        static_cast<int>(std::floor(world.y / Constants::TILE_SIZE)));
    _mask->accept_event();
    walk_requested.emit(tile);
}
