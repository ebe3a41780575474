// What game code may learn of the screen it is drawn on: an image of it, its size, the frame
// rate and the renderer's name. The frame loop provides it; tests put in their own.
#pragma once

#include <string>

#include "platform/core/vector2i.h"
#include "platform/render/image.h"

class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // The screen as the tree stands now; empty where nothing is drawn.
    virtual Image capture_screen() = 0;
    virtual Vector2i get_screen_size() const = 0;
    virtual double get_frames_per_second() const = 0;
    virtual std::string get_renderer_name() const = 0;

    // The one the process uses, or nullptr before the loop exists (headless tools, tests).
    static ScreenSource* get() { return _current; }
    // The caller keeps `source` alive while installed; nullptr removes it.
    static void install(ScreenSource* source) { _current = source; }

private:
    static inline ScreenSource* _current = nullptr;
};
