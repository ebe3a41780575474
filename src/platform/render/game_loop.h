// The main loop: window events into the tree's input (`SceneTree::push_input`), one step of the tree, texture
// uploads of finished background decodes, drawing and presenting, then pacing. On a window that
// keeps its last frame, a frame redraws only what changed and is not drawn at all when nothing did.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/input_event.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/frame_damage.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/image.h"
#include "platform/render/screen_source.h"

class RenderWindow;
class SceneTree;

class GameLoop : public ScreenSource {
public:
    GameLoop(SceneTree& tree, RenderWindow& window);
    ~GameLoop() override;
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    CanvasRenderer& renderer() { return _renderer; }
    Canvas& canvas() { return _canvas; }
    FramePacer& pacer() { return _pacer; }
    Color clear_color{0, 0, 0, 1};

    // An image of the screen as the tree stands now, for game code that wants a screenshot
    // outside the drawing (a frame already shown cannot be read back on every renderer): the
    // tree is drawn once more and read back without being shown. Empty headless.
    Image capture_screen() override;
    Vector2i get_screen_size() const override;
    // Frames counted over the last whole second (before the first: the last frame's rate).
    double get_frames_per_second() const override { return _fps; }
    std::string get_renderer_name() const override;
    // One frame with the given delta; false once the window was closed or the tree quit.
    bool run_frame(double delta);
    // Frames until the end; returns the tree's exit code.
    int run();
    // The next frame is drawn whole (someone drew over the window outside the loop).
    void invalidate_frame() { _damage.invalidate(); }
    // What the last frame did: drawn whole, drawn in part, or skipped (nothing changed).
    enum class FrameKind { WHOLE, PARTIAL, SKIPPED };
    FrameKind get_last_frame_kind() const { return _last_kind; }
    // Frames whose damage covered the whole view before fingerprinting pauses, and for how many
    // frames it then pauses: a scene that changes everywhere draws whole without the extra pass.
    // A scene still busy when the pause ends pauses twice as long the next time, up to
    // BUSY_PAUSE_MAX (4 s at 60 fps); a frame drawn in part or skipped starts again from BUSY_PAUSE.
    static constexpr int BUSY_FRAMES = 2;
    static constexpr int BUSY_PAUSE = 30;
    static constexpr int BUSY_PAUSE_MAX = 240;
    // Frames fingerprinted so far (tests and benches count the extra walks).
    uint64_t get_fingerprinted_frames() const { return _fingerprinted; }

private:
    void count_frame(double delta);

    SceneTree& _tree;
    RenderWindow& _window;
    CanvasRenderer _renderer;
    Canvas _canvas;
    FramePacer _pacer;
    std::vector<InputEvent> _events;
    Canvas _fingerprint;  // headless, stamping
    std::vector<DrawStamp> _stamps;
    FrameDamage _damage;
    int _busy = 0;   // whole-view damages in a row
    int _pause = 0;  // frames left without fingerprinting
    int _pause_length = BUSY_PAUSE;
    uint64_t _fingerprinted = 0;
    FrameKind _last_kind = FrameKind::WHOLE;
    bool _heap_to_trim = false;  // memory was let go since the heap last gave pages back
    double _fps = 0.0;
    double _fps_elapsed = 0.0;
    int _fps_frames = 0;
    bool _fps_measured = false;
};
