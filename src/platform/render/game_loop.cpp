// The frame loop of the running client.
#include "platform/render/game_loop.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/scene_tree.h"
#include "platform/render/render_device.h"
#include "platform/render/render_window.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture_cache.h"

namespace {
void give_back_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

GameLoop::GameLoop(SceneTree& tree, RenderWindow& window) : _tree(tree), _window(window) {
    _pacer.max_fps = FramePacer::rate_for_display(window.get_refresh_rate());
}

GameLoop::~GameLoop() {
    if (ScreenSource::get() == this) ScreenSource::install(nullptr);
}

bool GameLoop::run_frame(double delta) {
    count_frame(delta);
    _events.clear();
    const bool keep = _window.poll_events(_events);
    for (const InputEvent& e : _events) _tree.push_input(e);
    _tree.step(delta);
    TextureCache::poll();
    if (TextRenderer::close_idle_fonts()) _heap_to_trim = true;
    // Freed small blocks (closed fonts, a zone let go) keep their pages resident until glibc is
    // asked to give them back, which can take milliseconds: asked after a frame that was still
    // or nearly so, or where frames are not kept (drawn by a GPU, cheaply).
    if (_heap_to_trim && (_last_kind != FrameKind::WHOLE || !_window.keeps_frame_contents())) {
        give_back_free_heap();
        _heap_to_trim = false;
    }
    RenderDevice::flush_destroyed();
    _canvas.release_copies_of_freed_textures();
    _canvas.set_renderer(_window.renderer());
    _canvas.set_viewport_size(_window.get_size());
    const std::vector<Rect2i>* damage = nullptr;
    _last_kind = FrameKind::WHOLE;
    if (_window.keeps_frame_contents() && _window.renderer()) {
        if (_window.take_surface_lost()) _damage.invalidate();
        if (_pause > 0) {
            // The stamps kept from before the pause no longer match the screen.
            if (--_pause == 0) _damage.invalidate();
        } else {
            _stamps.clear();
            _fingerprint.set_viewport_size(_window.get_size());
            _fingerprint.set_stamps(&_stamps);
            _renderer.render(_tree.get_root(), _fingerprint);
            ++_fingerprinted;
            const std::vector<Rect2i>& rects = _damage.update(_stamps, _window.get_size());
            if (rects.empty()) {
                _busy = 0;
                _pause_length = BUSY_PAUSE;
                _last_kind = FrameKind::SKIPPED;
                return keep && !_tree.is_quit_requested();
            }
            // Multiplied in place, the light map's stretch depends on the pixel alone, so a lit
            // frame redraws in part like any other (a flickering lamp costs its own square). A
            // map stretched by the renderer as a texture would not match itself at the seams of
            // parts, so there a lit frame that changed is drawn whole.
            const bool whole =
                _damage.is_full() || (_renderer.was_light_pass_used() && !_canvas.can_multiply_in_place());
            _busy = whole ? _busy + 1 : 0;
            if (!whole) _pause_length = BUSY_PAUSE;
            if (_busy >= BUSY_FRAMES) {
                // Busy again straight after a pause (a walk, a crowd): look less often, so the
                // extra walk stays out of all but a few frames; a quiet frame starts over.
                _busy = 0;
                _pause = _pause_length;
                _pause_length = std::min(_pause_length * 2, BUSY_PAUSE_MAX);
            }
            if (!whole) {
                damage = &rects;
                _last_kind = FrameKind::PARTIAL;
            }
        }
    }
    _canvas.set_damage(damage);
    _window.begin_frame(clear_color, damage);
    _renderer.render(_tree.get_root(), _canvas);
    _canvas.set_damage(nullptr);
    _window.present(damage);
    return keep && !_tree.is_quit_requested();
}

Image GameLoop::capture_screen() {
    if (!_window.renderer()) return {};
    _canvas.set_renderer(_window.renderer());
    _canvas.set_viewport_size(_window.get_size());
    _window.begin_frame(clear_color);
    _renderer.render(_tree.get_root(), _canvas);
    // What is on the surface now is this drawing, which the next frame must not build on.
    _damage.invalidate();
    return _window.capture_frame();
}

Vector2i GameLoop::get_screen_size() const {
    return _window.get_size();
}

std::string GameLoop::get_renderer_name() const {
    return _window.get_renderer_name();
}

void GameLoop::count_frame(double delta) {
    if (delta <= 0.0) return;
    _fps_elapsed += delta;
    ++_fps_frames;
    if (_fps_elapsed >= 1.0) {
        _fps = _fps_frames / _fps_elapsed;
        _fps_elapsed = 0.0;
        _fps_frames = 0;
        _fps_measured = true;
    } else if (!_fps_measured) {
        _fps = 1.0 / delta;
    }
}

int GameLoop::run() {
    double delta = 1.0 / 60.0;
    while (run_frame(delta)) delta = _pacer.end_frame(_window.is_focused());
    return _tree.get_exit_code();
}
