// The frame-rate label, refreshed every frame with the frame loop's own rate: the figure the
// feedback report carries too, steadier than one frame's time.
#include "client/debug/debug_overlay.h"

#include <cmath>

#include "client/ui/interface_layout.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/screen_source.h"
#include "platform/ui/label.h"

void DebugOverlay::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<DebugOverlay>(); });
}

DebugOverlay::DebugOverlay() : CanvasLayer("DebugOverlay") {
    layer = 100;
    _label = add_child(std::make_unique<Label>("Label"));
    // Under the hit-point, consumable and Will bars, which would otherwise sit under the text.
    _label->set_position(Vector2(InterfaceLayout::TOP_MARGIN, InterfaceLayout::LEFT_BLOCK_HEIGHT));
    set_process(true);
}

String DebugOverlay::format(double fps, std::optional<double> zoom) {
    const double ms = fps > 0.0 ? 1000.0 / fps : 0.0;
    const String zoom_text = zoom ? str_format("%.2fx", *zoom) : String("—");
    return str_format("%d fps (%.1f ms)   zoom: %s", static_cast<int>(std::lround(fps)), ms,
                      zoom_text.c_str());
}

void DebugOverlay::_process(double /*delta*/) {
    const SceneTree* tree = get_tree();
    const Camera2D* camera = tree ? Camera2D::find_current(tree->get_root()) : nullptr;
    const ScreenSource* screen = ScreenSource::get();
    const double fps = screen ? screen->get_frames_per_second() : 0.0;
    _label->set_text(format(fps, camera ? std::optional<double>(camera->zoom.x) : std::nullopt));
}
