// The window and its renderer. WINDOWED opens a real window (accelerated renderer with vsync
// where there is one, software otherwise); OFFSCREEN draws with the software renderer into
// memory (tests read the pixels back); HEADLESS draws nothing at all.
#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/input_event.h"
#include "platform/core/vector2i.h"
#include "platform/render/image.h"
#include "platform/render/window_mode_control.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

class RenderWindow : public WindowModeControl {
public:
    enum class Mode { HEADLESS, OFFSCREEN, WINDOWED };
    struct Settings {
        std::string title = "Client";
        Vector2i size{1280, 720};
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        bool software = false;  // force the software renderer
    };

    RenderWindow() = default;
    ~RenderWindow() override;
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    // False (logged) when the window or renderer cannot be made; headless always succeeds.
    bool open(Mode mode, const Settings& settings);
    void close();
    bool is_open() const { return _open; }
    Mode get_mode() const { return _mode; }

    // Drawable size in pixels.
    Vector2i get_size() const { return _size; }
    void set_size(Vector2i size);
    void set_fullscreen(bool fullscreen) override;
    bool is_fullscreen() const { return _fullscreen; }
    bool is_focused() const { return _focused; }
    bool is_vsync() const { return _vsync; }
    // Renderer name ("software", "opengl" ...); "headless" without one.
    std::string get_renderer_name() const;
    SDL_Renderer* renderer() const { return _renderer; }

    // Takes the window system's events: window changes are handled here, input is appended to
    // `out`. Returns false once the user asked to close the window.
    bool poll_events(std::vector<InputEvent>& out);

    void begin_frame(Color clear);
    void present();
    // The frame drawn so far (call before `present`); empty headless.
    Image capture_frame() const;

private:
    Mode _mode = Mode::HEADLESS;
    bool _open = false;
    bool _fullscreen = false;
    bool _focused = true;
    bool _vsync = false;
    bool _video_started = false;
    Vector2i _size{1280, 720};
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen frame
};
