// Screen fades: the whole screen goes black, the scene changes (or black is held), and the
// screen comes back. One process-wide instance, started with the other services.
#pragma once

#include <memory>
#include <string>

#include "platform/core/canvas_item.h"
#include "platform/core/color.h"
#include "platform/core/node.h"

class Tween;

class SceneTransition : public Node {
public:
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
    // What a renderer fills the whole screen with: black at the overlay's opacity.
    Color get_overlay_color() const { return Color(0.0f, 0.0f, 0.0f, static_cast<float>(get_opacity())); }
    CanvasItem* get_overlay() const { return _overlay; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    std::shared_ptr<Tween> start_fade();
    void set_opacity(double opacity);

    CanvasItem* _overlay = nullptr;
    std::shared_ptr<Tween> _tween;
    static SceneTransition* _instance;
};
