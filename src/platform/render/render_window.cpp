// Window, renderer and event pump on SDL2.
#include "platform/render/render_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/sdl_event_translator.h"

RenderWindow::~RenderWindow() {
    close();
}

bool RenderWindow::open(Mode mode, const Settings& settings) {
    close();
    _mode = mode;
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
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_error("RenderWindow", str_format("Couldn't start video: %s", SDL_GetError()));
            return false;
        }
        _video_started = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _size.x, _size.y, flags);
        if (!_window) {
            log_error("RenderWindow", str_format("Couldn't open the window: %s", SDL_GetError()));
            close();
            return false;
        }
        if (!settings.software) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (settings.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
            _renderer = SDL_CreateRenderer(_window, -1, rflags);
        }
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) {
            log_error("RenderWindow", str_format("Couldn't create a renderer: %s", SDL_GetError()));
            close();
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) == 0)
            _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        if (w > 0 && h > 0) _size = {w, h};
        SDL_StartTextInput();
        Input::set_touchscreen_available(SDL_GetNumTouchDevices() > 0);
    }
    SDL_RendererInfo info;
    const bool targets =
        SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    RenderDevice::set_renderer(_renderer, targets);
    _open = true;
    if (mode == Mode::WINDOWED && settings.fullscreen) set_fullscreen(true);
    return true;
}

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
}

void RenderWindow::set_size(Vector2i size) {
    size = {std::max(1, size.x), std::max(1, size.y)};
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
    if (_mode != Mode::WINDOWED || !_window) return;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_warning("RenderWindow", str_format("Couldn't change the window mode: %s", SDL_GetError()));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (w > 0 && h > 0) _size = {w, h};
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
            keep = false;
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(_renderer, &w, &h);
                    if (w > 0 && h > 0) _size = {w, h};
                    break;
                }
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

void RenderWindow::begin_frame(Color clear) {
    if (!_renderer) return;
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(_renderer);
}

void RenderWindow::present() {
    if (_renderer && _mode == Mode::WINDOWED) SDL_RenderPresent(_renderer);
}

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
