// Screen fades driven by one tween on the overlay's opacity.
#include "services/scene_transition.h"

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "services/fade_overlay.h"
#include "shared/constants.h"

// Covers the screen by animating the overlay's alpha. Each fade starts with start_fade(), which
// replaces the running tween and queues the rise to black; the caller then appends what happens
// while black and the fall back to clear. The steps run in sequence on that one tween, and a node
// outside the tree gets none, so the request is dropped after a logged error.
SceneTransition* SceneTransition::_instance = nullptr;

SceneTransition::SceneTransition() : CanvasLayer("SceneTransition") {
    layer = LAYER;
    auto overlay = std::make_unique<FadeOverlay>("Overlay");
    // Starts fully transparent, so nothing is covered until the first fade.
    overlay->modulate = Color(1.0f, 1.0f, 1.0f, 0.0f);
    _overlay = add_child(std::move(overlay));
}

SceneTransition::~SceneTransition() {
    if (_instance == this) _instance = nullptr;
}

SceneTransition* SceneTransition::get() {
    return _instance;
}

void SceneTransition::_enter_tree() {
    _instance = this;
}

void SceneTransition::_exit_tree() {
    // Leaves the pointer alone if another instance has taken it over.
    if (_instance == this) _instance = nullptr;
}

double SceneTransition::get_opacity() const {
    return _overlay ? _overlay->modulate.a : 0.0;
}

void SceneTransition::set_opacity(double opacity) {
    if (_overlay) _overlay->modulate.a = static_cast<float>(opacity);
}

bool SceneTransition::is_fading() const {
    return _tween && _tween->is_valid();
}

// A new fade takes over from a running one at the current opacity, so two fades never
// fight over the overlay or change the scene twice.
std::shared_ptr<Tween> SceneTransition::start_fade() {
    if (!is_inside_tree()) {
        log_error("SceneTransition", "Not in the scene tree; can't fade.");
        return nullptr;
    }
    // Killing the old tween also discards its steps that have not run, including a scene change
    // still waiting for black. Taken over at opacity 0.4, the new fade goes from 0.4 to 1 in the
    // full FADE_DURATION.
    if (_tween) _tween->kill();
    _tween = create_tween();
    _tween->tween_property<double>([this] { return get_opacity(); },
                                   [this](const double& a) { set_opacity(a); }, 1.0,
                                   Constants::FADE_DURATION);
    return _tween;
}

void SceneTransition::fade_to(const std::string& target_scene) {
    auto tween = start_fade();
    if (!tween) return;
    // Runs once the overlay is opaque, which hides the change. The name is captured by value since
    // the caller's string may be gone by then.
    tween->tween_callback([this, target_scene] {
        if (SceneTree* tree = get_tree()) tree->change_scene_to_file(target_scene);
    });
    tween->tween_property<double>([this] { return get_opacity(); },
                                  [this](const double& a) { set_opacity(a); }, 0.0, Constants::FADE_DURATION);
}

void SceneTransition::flash_black(double hold) {
    auto tween = start_fade();
    if (!tween) return;
    // A hold of zero or less adds no pause, and the fade back follows directly.
    if (hold > 0.0) tween->tween_interval(hold);
    tween->tween_property<double>([this] { return get_opacity(); },
                                  [this](const double& a) { set_opacity(a); }, 0.0, Constants::FADE_DURATION);
}
