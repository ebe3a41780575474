// The one SDL renderer of the process, if any. Textures and text are made against it; with
// none (headless) they keep their sizes but hold no pixels on the video side.
#pragma once

#include <cstdint>

struct SDL_Renderer;

class RenderDevice {
public:
    static SDL_Renderer* renderer() { return _renderer; }
    // Bumped whenever the renderer goes away, so older textures know not to free themselves.
    static uint64_t generation() { return _generation; }
    static bool supports_targets() { return _targets; }

    static void set_renderer(SDL_Renderer* renderer, bool supports_targets);
    static void clear_renderer();

private:
    static inline SDL_Renderer* _renderer = nullptr;
    static inline uint64_t _generation = 1;
    static inline bool _targets = false;
};
