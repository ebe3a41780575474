// The frame loop of the running client.
#include "platform/render/game_loop.h"

#include "platform/core/scene_tree.h"
#include "platform/render/render_device.h"
#include "platform/render/render_window.h"
#include "platform/render/texture_cache.h"

GameLoop::GameLoop(SceneTree& tree, RenderWindow& window) : _tree(tree), _window(window) {
    _pacer.max_fps = FramePacer::rate_for_display(window.get_refresh_rate());
}

bool GameLoop::run_frame(double delta) {
    _events.clear();
    const bool keep = _window.poll_events(_events);
    for (const InputEvent& e : _events) _tree.push_input(e);
    _tree.step(delta);
    TextureCache::poll();
    RenderDevice::flush_destroyed();
    _canvas.set_renderer(_window.renderer());
    _canvas.set_viewport_size(_window.get_size());
    _window.begin_frame(clear_color);
    _renderer.render(_tree.get_root(), _canvas);
    _window.present();
    return keep && !_tree.is_quit_requested();
}

Image GameLoop::capture_screen() {
    if (!_window.renderer()) return {};
    _canvas.set_renderer(_window.renderer());
    _canvas.set_viewport_size(_window.get_size());
    _window.begin_frame(clear_color);
    _renderer.render(_tree.get_root(), _canvas);
    return _window.capture_frame();
}

int GameLoop::run() {
    double delta = 1.0 / 60.0;
    while (run_frame(delta)) delta = _pacer.end_frame(_window.is_focused());
    return _tree.get_exit_code();
}
