// The window and its renderer. WINDOWED opens a real window (accelerated renderer with vsync
// where there is a GPU; SDL's software renderer on a plain window surface where the only GL is
// a software rasteriser, or none); OFFSCREEN draws with the software renderer into memory (tests
// read the pixels back); HEADLESS draws nothing at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/input_event.h"
#include "platform/core/rect2.h"
#include "platform/core/vector2i.h"
#include "platform/render/image.h"
#include "platform/render/window_mode_control.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

class RenderWindow : public WindowModeControl {
public:
    enum class Mode { HEADLESS, OFFSCREEN, WINDOWED };
    // AUTO takes the accelerated renderer unless it turns out to rasterise on the CPU.
    enum class RendererChoice { AUTO, SOFTWARE, ACCELERATED };
    // The environment variable that forces a choice ("software", "accelerated", "auto").
    static constexpr const char* RENDERER_ENV = "CLIENT_RENDERER";
    struct Settings {
        std::string title = "Client";
        Vector2i size{1280, 720};
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        RendererChoice renderer = RendererChoice::AUTO;
    };

    // "software", "accelerated" or "auto" (any case); anything else, or nothing, is AUTO (an
    // unknown word is logged).
    static RendererChoice parse_renderer_choice(const char* text);
    // Whether an OpenGL renderer string names a rasteriser that runs on the CPU (Mesa's
    // llvmpipe, softpipe, swrast), which is far slower than SDL's own software renderer.
    static bool is_software_rasteriser(std::string_view gl_renderer);
    // Whether the machine has a GPU that GL could run on: a DRM render node (dev_dir/dri/renderD*)
    // or an NVIDIA device (dev_dir/nvidia0 ...). Without one, GL can only rasterise on the CPU.
    // Always true where devices are not listed that way (not Linux).
    static bool has_gpu_device(const std::string& dev_dir = "/dev");

    RenderWindow();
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
    // The display's refresh rate in Hz, 0 when unknown or not a real window.
    int get_refresh_rate() const;
    // Whether what was drawn last frame is still on the window's surface at the next one (the
    // software renderer on a window surface), so a frame may redraw only what changed.
    // Offscreen frames stay in memory too.
    bool keeps_frame_contents() const {
        return (_mode == Mode::WINDOWED && _software) || _mode == Mode::OFFSCREEN;
    }
    // True once after the window's surface was lost or may have been (shown, exposed,
    // resized, a mode change): the next frame must be drawn whole.
    bool take_surface_lost();
    SDL_Renderer* renderer() const { return _renderer; }

    // Takes the window system's events: window changes are handled here, input is appended to
    // `out`. Returns false once the user asked to close the window.
    bool poll_events(std::vector<InputEvent>& out);

    // Clears the frame, or only the given rectangles of a surface that keeps its last frame.
    void begin_frame(Color clear, const std::vector<Rect2i>* only = nullptr);
    // Shows the frame; `only`: just these rectangles changed.
    void present(const std::vector<Rect2i>* only = nullptr);
    // The frame drawn so far (call before `present`); empty headless.
    Image capture_frame() const;

private:
    bool create_window(const Settings& settings, bool plain_surface);
    // `why` says why the software renderer is taken without trying the accelerated one ("" to try it).
    bool create_renderer(const Settings& settings, std::string why);

    Mode _mode = Mode::HEADLESS;
    bool _open = false;
    bool _fullscreen = false;
    bool _focused = true;
    bool _vsync = false;
    bool _video_started = false;
    bool _software = false;
    bool _surface_lost = true;
    std::vector<SDL_Rect> _present_rects;
    Vector2i _size{1280, 720};
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen frame
};
