// Window, renderer and event pump on SDL2.
#include "platform/render/render_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#if defined(__unix__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/sdl_event_translator.h"

namespace {

using GetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The GL renderer string of the renderer's current context; empty when it is not GL.
std::string gl_renderer_string(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string_view name = info.name;
    // A prefix match, so SDL's "opengles2" driver counts as well as "opengl".
    if (name.rfind("opengl", 0) != 0) return {};
    auto get_string = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return {};
    const unsigned char* text = get_string(GL_RENDERER_NAME);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Which GL renderer the accelerated renderer would run on, asked of a short-lived child process,
// so that a CPU rasteriser's libraries (tens of MiB) and threads never load into this one. The
// child is started before this process starts video (it must open a display connection of its
// own) and answers while this process opens its own; `answer` collects what it said.
class GlProbe {
public:
    // Forks a child that makes a hidden accelerated renderer and writes its GL name into a pipe.
    // If the pipe or the fork fails, or on a system without fork, `_child` stays 0 and `answer`
    // returns an empty string at once.
    GlProbe() {
#if defined(__unix__)
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t child = fork();
        if (child < 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (child == 0) {
            close(fds[0]);
            std::string name;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
                SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
                if (r) name = gl_renderer_string(r);
            }
            const ssize_t written = write(fds[1], name.data(), name.size());
            static_cast<void>(written);
            // _exit rather than exit: the child is a copy of this process and must not run its
            // exit handlers or flush its buffered output a second time.
            _exit(0);
        }
        // The parent gives up its write end, because a read reports end of file only once every
        // write end is closed. Kept open, it would make `answer` wait out its whole deadline.
        close(fds[1]);
        _child = child;
        _fd = fds[0];
#endif
    }
    ~GlProbe() {
        // Collects the child when nobody asked for the answer, so it isn't left as a zombie. After
        // an earlier `answer` this returns at once.
        static_cast<void>(answer());
    }
    // A copy would close the same descriptor and wait for the same child twice.
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // The child's GL renderer string; empty when it could not tell.
    std::string answer() {
#if defined(__unix__)
        if (_child <= 0) return _answer;
        char buf[256];
        pollfd pfd{_fd, POLLIN, 0};
        // A display that hangs must not hang the start: five seconds, then the child is ended.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool done = false;
        while (!done) {
            // Worked out afresh on each pass, so all reads share the one deadline: text that
            // arrives after 2 seconds leaves at most 3 for the next wait.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
            // Zero bytes means the child has closed its end and the name is complete. Anything
            // shorter of that keeps the loop reading, as a name may come in pieces.
            const ssize_t n = read(_fd, buf, sizeof buf);
            if (n > 0)
                _answer.append(buf, static_cast<size_t>(n));
            else
                done = n == 0;
        }
        close(_fd);
        // Without an end of file the text may be cut short, and half of "llvmpipe" would not be
        // recognised as a CPU rasteriser. It is dropped, so the caller sees "could not tell".
        if (!done) {
            kill(_child, SIGKILL);
            _answer.clear();
        }
        waitpid(_child, nullptr, 0);
        // Marks the child as collected: later calls return the stored answer and touch neither the
        // descriptor nor the process.
        _child = 0;
#endif
        return _answer;
    }

private:
#if defined(__unix__)
    pid_t _child = 0;
    int _fd = -1;
#endif
    std::string _answer;
};

// substr stops at the end of a short text, so a text shorter than the prefix compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

RenderWindow::RenderWindow() = default;

RenderWindow::~RenderWindow() {
    close();
}

// Case doesn't matter: "Software" gives SOFTWARE. Null, empty and unknown words all fall back to
// AUTO, and only an unknown word logs a warning.
RenderWindow::RendererChoice RenderWindow::parse_renderer_choice(const char* text) {
    if (!text || !*text) return RendererChoice::AUTO;
    const std::string word = lower(text);
    if (word == "software") return RendererChoice::SOFTWARE;
    if (word == "accelerated") return RendererChoice::ACCELERATED;
    if (word != "auto")
        log_warning(
            "RenderWindow",
            str_format("Unknown renderer '%s' (software, accelerated or auto); choosing for this machine.",
                       word.c_str()));
    return RendererChoice::AUTO;
}

// Looks for the names anywhere in the text, whatever the case. An empty string gives false, so a
// probe that could not tell lets `create_renderer` try the accelerated renderer and judge it
// there.
bool RenderWindow::is_software_rasteriser(std::string_view gl_renderer) {
    const std::string text = lower(gl_renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

bool RenderWindow::has_gpu_device(const std::string& dev_dir) {
#if defined(__linux__)
    // With an error code, a directory that is missing or can't be read gives an empty loop rather
    // than an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dev_dir + "/dri", ec))
        if (starts_with(entry.path().filename().string(), "renderD")) return true;
    ec.clear();
    // Some NVIDIA drivers show only their own device nodes. The digit after the name picks out
    // cards: "nvidia0" counts, "nvidiactl" and "nvidia-uvm" do not.
    for (const auto& entry : std::filesystem::directory_iterator(dev_dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (starts_with(name, "nvidia") && name.size() > 6 &&
            std::isdigit(static_cast<unsigned char>(name[6])))
            return true;
    }
    return false;
#else
    static_cast<void>(dev_dir);
    return true;
#endif
}

// The hint belongs to the whole process and outlives any window, so both branches set it;
// otherwise a plain window opened earlier would leave its hint on the next GL one.
bool RenderWindow::create_window(const Settings& settings, bool plain_surface) {
    // A plain surface keeps GL out of the window entirely: SDL would otherwise present the
    // software renderer's frames through a GL texture, on the same CPU rasteriser.
    if (plain_surface)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _size.x, _size.y, flags);
    if (!_window) log_error("RenderWindow", str_format("Couldn't open the window: %s", SDL_GetError()));
    return _window != nullptr;
}

// An empty `why` means the accelerated renderer is worth trying; a filled one goes straight to
// software and ends up in the log as the reason. A failed attempt fills `why` itself and falls
// through to the software part. On false, `open` calls `close` to free whatever was made.
bool RenderWindow::create_renderer(const Settings& settings, std::string why) {
    if (settings.renderer == RendererChoice::SOFTWARE) {
        why = str_format(" (asked for by %s)", RENDERER_ENV);
    } else if (why.empty()) {
        if (!create_window(settings, false)) return false;
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (settings.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        _renderer = SDL_CreateRenderer(_window, -1, rflags);
        const std::string gl = _renderer ? gl_renderer_string(_renderer) : std::string();
        SDL_RendererInfo info;
        // Judged by what SDL made, not by what was asked: SDL_RENDER_DRIVER=software hands out its
        // software renderer for an accelerated one, and on a window made for GL that presents
        // every frame through GL without keeping it.
        const bool made_software = _renderer && SDL_GetRendererInfo(_renderer, &info) == 0 &&
                                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL's own software renderer is turned down for either choice, but a GL renderer that
        // runs on the CPU only under AUTO: whoever asks for ACCELERATED by name keeps it.
        if (made_software) {
            why = " (SDL made its software renderer for the accelerated one)";
        } else if (_renderer && settings.renderer == RendererChoice::AUTO && is_software_rasteriser(gl)) {
            why = str_format(" (the accelerated one rasterises on the CPU: %s)", gl.c_str());
        } else if (_renderer) {
            _software = false;
            log_info("RenderWindow", str_format("Renderer: %s%s%s", get_renderer_name().c_str(),
                                                gl.empty() ? "" : " on ", gl.c_str()));
            return true;
        } else {
            // The error text is taken before the clean-up below, whose SDL calls could replace it.
            why = str_format(" (no accelerated renderer: %s)", SDL_GetError());
        }
        if (_renderer) {
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
        // The window was made for GL; the software renderer gets a fresh one on a plain surface.
        // Restarting video closes the display connection, which lets the GL driver (and the
        // rasteriser's threads) go with it.
        SDL_DestroyWindow(_window);
        _window = nullptr;
        // SDL counts starts and quits of a subsystem. This quit and the start after it cancel out,
        // so `_video_started` still stands for the one quit that `close` owes.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            // Nothing is held any more, so `close` must not quit video again.
            _video_started = false;
            log_error("RenderWindow", str_format("Couldn't restart video: %s", SDL_GetError()));
            return false;
        }
    }
    if (!create_window(settings, true)) return false;
    // No vsync is requested here, whatever the settings say; `open` reads back what the renderer
    // really has.
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer) {
        log_error("RenderWindow", str_format("Couldn't create a renderer: %s", SDL_GetError()));
        return false;
    }
    _software = true;
    log_info("RenderWindow", str_format("Renderer: %s%s", get_renderer_name().c_str(), why.c_str()));
    return true;
}

// Closes what was open, then builds by mode: HEADLESS makes nothing in SDL, OFFSCREEN a renderer
// over a surface in memory, and WINDOWED a window with the renderer that suits the machine. The
// finished renderer is then registered with RenderDevice, which also records the calling thread as
// the render thread, so this must be called from the thread that will draw.
bool RenderWindow::open(Mode mode, const Settings& settings) {
    close();
    _mode = mode;
    // At least one pixel each way: (0, -5) becomes (1, 1).
    _size = {std::max(1, settings.size.x), std::max(1, settings.size.y)};
    _fullscreen = false;
    _focused = true;
    if (mode == Mode::HEADLESS) {
        _open = true;
        return true;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (mode == Mode::OFFSCREEN) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _size.x, _size.y, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (!_renderer) {
            log_error("RenderWindow",
                      str_format("Couldn't create the offscreen renderer: %s", SDL_GetError()));
            close();
            return false;
        }
    } else {
        // Without a GPU the accelerated renderer can only be a CPU rasteriser, so nothing needs
        // asking: the software renderer it is, at once. With one, the child that asks which GL
        // renderer it would be starts before this process has a display connection and answers
        // while this process starts video.
        const bool choose = settings.renderer == RendererChoice::AUTO;
        // A renderer chosen by name skips the device search, so `why` stays empty and
        // `create_renderer` goes by the setting alone.
        const bool gpu = !choose || has_gpu_device();
        std::optional<GlProbe> probe;
        // When video already runs in this process no child is started; the check of the GL name in
        // `create_renderer` then decides alone.
        if (choose && gpu && !SDL_WasInit(SDL_INIT_VIDEO)) probe.emplace();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_error("RenderWindow", str_format("Couldn't start video: %s", SDL_GetError()));
            // Nothing has been made yet to close, and leaving the scope collects a started child
            // through `probe`.
            return false;
        }
        _video_started = true;
        std::string why;
        if (!gpu) {
            why = " (no GPU: no render node under /dev/dri)";
        } else if (probe) {
            // May block until the probe's deadline. An empty answer leaves `why` empty, so the
            // accelerated renderer is still tried.
            const std::string gl = probe->answer();
            if (is_software_rasteriser(gl))
                why = str_format(" (the accelerated one rasterises on the CPU: %s)", gl.c_str());
        }
        if (!create_renderer(settings, why)) {
            close();
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) == 0)
            _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        int w = 0, h = 0;
        // On a high-density display the output has more pixels than the window was asked for: 800
        // x 600 at double density draws 1600 x 1200. `_size` holds the output's pixels, and a zero
        // result leaves it as it was.
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        if (w > 0 && h > 0) _size = {w, h};
        SDL_StartTextInput();
        Input::set_touchscreen_available(SDL_GetNumTouchDevices() > 0);
    }
    SDL_RendererInfo info;
    const bool targets =
        SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    // Registered only now, because `create_renderer` may have thrown away a first renderer. This
    // call also resets the screen's surface and window, so `set_screen` has to follow it.
    RenderDevice::set_renderer(_renderer, targets);
    // An accelerated renderer sets no screen. The software one hands over its window rather than a
    // surface, since SDL replaces a window's surface when its size changes.
    if (mode == Mode::OFFSCREEN)
        RenderDevice::set_screen(_surface, nullptr);
    else if (_software)
        RenderDevice::set_screen(nullptr, _window);
    _open = true;
    if (mode == Mode::WINDOWED && settings.fullscreen) set_fullscreen(true);
    return true;
}

// Works from any half-open state and can be called twice, as each handle is checked and then
// cleared. The order matters: cached textures go before the renderer, the renderer before the
// surface or window it draws to, and video last. RenderDevice is cleared only if it still holds
// this window's renderer.
void RenderWindow::close() {
    if (_renderer) {
        // Everything made against this renderer is forgotten before the renderer goes.
        if (RenderDevice::renderer() == _renderer) RenderDevice::clear_renderer();
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_video_started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _video_started = false;
    }
    _open = false;
    _software = false;
    // The next window starts with nothing on screen, so its first frame must be drawn whole.
    _surface_lost = true;
}

void RenderWindow::set_size(Vector2i size) {
    size = {std::max(1, size.x), std::max(1, size.y)};
    // Headless simply takes the size. A window may be given another size than it asked for, so the
    // real output is read back. Offscreen ignores the call, its surface being fixed by `open`.
    if (_mode == Mode::HEADLESS) {
        _size = size;
    } else if (_mode == Mode::WINDOWED && _window) {
        SDL_SetWindowSize(_window, size.x, size.y);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        if (w > 0 && h > 0) _size = {w, h};
    }
}

void RenderWindow::set_fullscreen(bool fullscreen) {
    _fullscreen = fullscreen;
    _surface_lost = true;
    if (_mode != Mode::WINDOWED || !_window) return;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_warning("RenderWindow", str_format("Couldn't change the window mode: %s", SDL_GetError()));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (w > 0 && h > 0) _size = {w, h};
}

int RenderWindow::get_refresh_rate() const {
    // Zero stands for an unknown rate, so callers must check before dividing by it.
    if (_mode != Mode::WINDOWED || !_window) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(_window, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

std::string RenderWindow::get_renderer_name() const {
    if (!_renderer) return "headless";
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

bool RenderWindow::poll_events(std::vector<InputEvent>& out) {
    if (_mode != Mode::WINDOWED) return true;
    bool keep = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            // Notes the quit but goes on draining the queue, so the events behind it are still
            // translated.
            keep = false;
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(_renderer, &w, &h);
                    // Updated at once, so that later events in the same queue are translated
                    // against the new size.
                    if (w > 0 && h > 0) _size = {w, h};
                    _surface_lost = true;
                    break;
                }
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    // The window's pixels may no longer be what was last drawn, so redrawing only
                    // the changed parts would not be enough.
                    _surface_lost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                default:
                    break;
            }
            continue;
        }
        SdlEventTranslator::translate(ev, _size, out);
    }
    return keep;
}

// Reading the flag clears it: whoever gets true must redraw the whole frame, as the next call
// returns false until something sets it again.
bool RenderWindow::take_surface_lost() {
    const bool lost = _surface_lost;
    _surface_lost = false;
    return lost;
}

void RenderWindow::begin_frame(Color clear, const std::vector<Rect2i>* only) {
    if (!_renderer) return;
    // Target and clip may be left over from earlier drawing; either would keep the clear from
    // reaching the screen's pixels.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Without blending the clear colour replaces what was there, even when its alpha is below 1.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    if (!only) {
        SDL_RenderClear(_renderer);
        return;
    }
    // Only these rectangles are wiped and the rest keeps the last frame; an empty list wipes
    // nothing.
    for (const Rect2i& r : *only) {
        const SDL_Rect sr{r.position.x, r.position.y, r.size.x, r.size.y};
        SDL_RenderFillRect(_renderer, &sr);
    }
}

void RenderWindow::present(const std::vector<Rect2i>* only) {
    if (!_renderer || _mode != Mode::WINDOWED) return;
    // SDL doesn't promise that an accelerated back buffer survives a present, so only the software
    // renderer can show parts of a frame.
    if (!only || !_software) {
        SDL_RenderPresent(_renderer);
        return;
    }
    // The software renderer draws straight into the window's surface; handing the window system
    // only the changed rectangles spares it copying the whole frame.
    SDL_RenderFlush(_renderer);
    _present_rects.clear();
    for (const Rect2i& r : *only)
        _present_rects.push_back(SDL_Rect{r.position.x, r.position.y, r.size.x, r.size.y});
    // With no rectangles, or when the partial update fails, the whole frame is presented instead.
    if (_present_rects.empty() || SDL_UpdateWindowSurfaceRects(_window, _present_rects.data(),
                                                               static_cast<int>(_present_rects.size())) != 0)
        SDL_RenderPresent(_renderer);
}

// Reads the whole output into tightly packed rows of `_size.x` * 4 bytes, so `_size` must match
// the output, as the read-backs elsewhere keep it. RGBA32 means the bytes lie in the order R, G,
// B, A on any machine. With no renderer, or on failure, the image is empty.
Image RenderWindow::capture_frame() const {
    if (!_renderer) return {};
    Image img(_size.x, _size.y);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data().data(), _size.x * 4) !=
        0) {
        log_error("RenderWindow", str_format("Couldn't read the frame: %s", SDL_GetError()));
        return {};
    }
    return img;
}
