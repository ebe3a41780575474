// The wisp's endless pulse and its round click area.
#include "client/entities/tutorial_wisp.h"

#include "client/vfx/wisp_orb.h"
#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"
#include "platform/ui/hit_area_2d.h"
#include "shared/world_map.h"

void TutorialWisp::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<TutorialWisp>(); });
}

TutorialWisp::TutorialWisp(String name) : Node2D(std::move(name)) {
    add_child(std::make_unique<WispOrb>("Orb"));
    auto area = std::make_unique<HitArea2D>("ClickArea");
    area->rect = Rect2(-CLICK_RADIUS, -CLICK_RADIUS, 2.0 * CLICK_RADIUS, 2.0 * CLICK_RADIUS);
    area->input_event.connect(this, &TutorialWisp::_on_click_area_input);
    add_child(std::move(area));
}

WispOrb* TutorialWisp::get_orb() const {
    return get_node_as<WispOrb>("Orb");
}

void TutorialWisp::_enter_tree() {
    WispOrb* orb = get_orb();
    if (!orb) return;
    if (_pulse) _pulse->kill();
    const auto set = [orb](double g) { orb->set_glow(g); };
    // The first rise starts from whatever glow the orb has; from then on the pulse swings
    // between fixed ends, so a repeat never jumps back to that first value.
    _pulse = create_tween();
    _pulse->tween_property<double>([orb] { return orb->get_glow(); }, set, PULSE_HIGH, PULSE_SECONDS);
    _pulse->tween_method(set, PULSE_HIGH, PULSE_LOW, PULSE_SECONDS);
    _pulse->tween_callback([this, set] {
        _pulse = create_tween();
        _pulse->set_loops(0);
        _pulse->tween_method(set, PULSE_LOW, PULSE_HIGH, PULSE_SECONDS);
        _pulse->tween_method(set, PULSE_HIGH, PULSE_LOW, PULSE_SECONDS);
    });
}

void TutorialWisp::setup(Vector2i tile) {
    position = WorldMap::tile_center(tile);
}

void TutorialWisp::_on_click_area_input(const InputEvent& event) {
    if (!event.is_left_press()) return;
    // The area is square; only presses within the circle count.
    if (event.position.distance_to(get_global_position()) > CLICK_RADIUS) return;
    if (auto* area = get_node_as<HitArea2D>("ClickArea")) area->accept_event();
    wisp_clicked.emit();
}
