// Screen fades: the whole screen goes black, the scene changes (or black is held), and the
// screen comes back. One process-wide instance, started with the other services.
#pragma once

#include <memory>
#include <string>

#include "platform/render/canvas_layer.h"

class FadeOverlay;
class Tween;

// A screen-space layer above every other, holding the overlay.
class SceneTransition : public CanvasLayer {
public:
    // Above every layer of the interface, its tooltip layer (128) included: the black covers
    // everything, and a layer drawn later at the same number would show through it.
    static constexpr int LAYER = 129;

    SceneTransition();
    ~SceneTransition() override;

    // The instance in the tree, or nullptr before start-up (tests put their own in).
    static SceneTransition* get();

    // Black over FADE_DURATION, then the scene at `target_scene` (a scene registry path),
    // then back over FADE_DURATION. Returns at once; the steps follow as each fade ends.
    void fade_to(const std::string& target_scene);
    // Black over FADE_DURATION, held `hold` seconds, then back over FADE_DURATION.
    void flash_black(double hold = 0.5);

    // 0 at rest, 1 fully black.
    double get_opacity() const;
    bool is_fading() const;
    FadeOverlay* get_overlay() const { return _overlay; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    std::shared_ptr<Tween> start_fade();
    void set_opacity(double opacity);

    FadeOverlay* _overlay = nullptr;
    std::shared_ptr<Tween> _tween;
    static SceneTransition* _instance;
};
