// CPU images: SDL_image decodes (surfaces only, never the video subsystem, so workers may).
#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/core/content_files.h"
#include "platform/core/log.h"

// Holds pixels as one tightly packed buffer of width * height * 4 bytes, which every pixel access,
// resample and file conversion indexes directly. Decoding goes through SDL surfaces and copies the
// result into that buffer, while saving lends the buffer to a surface. Failures come back as an
// empty image or false, so callers test is_empty or the result. Negative sizes become zero here,
// which keeps the buffer length valid.
Image::Image(int width, int height, Color fill_color)
    : _width(std::max(0, width)), _height(std::max(0, height)) {
    _data.resize(static_cast<size_t>(_width) * _height * 4);
    fill(fill_color);
}

Image Image::decode(std::string_view bytes) {
    // SDL_image loads its codecs lazily through global state; do it once, before workers race.
    static std::once_flag codecs;
    std::call_once(codecs, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    Image out;
    // SDL takes the length as an int, so anything longer is refused before the cast could
    // overflow.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return out;
    // The 1 hands the stream over: SDL_image closes it whether or not the load succeeds. The
    // stream reads the caller's bytes in place, so they must stay alive until this returns.
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) return out;
    // RGBA32 names a byte order, R first in memory on either endianness, which is what the pixel
    // accessors expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return out;
    out._width = rgba->w;
    out._height = rgba->h;
    out._data.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding, while _data has none.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out._data.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Image Image::load(std::string_view rel_path) {
    const auto bytes = ContentFiles::read_text(rel_path);
    if (!bytes) return {};
    return decode(*bytes);
}

Color Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0, 0, 0, 0);
    // Rows are stored one after another: in an image 10 wide, pixel (3, 2) is number 23 and starts
    // at byte 92.
    const uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
    return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

uint8_t Image::get_alpha8(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _data[(static_cast<size_t>(y) * _width + x) * 4 + 3];
}

void Image::set_pixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
    p[0] = c.r8();
    p[1] = c.g8();
    p[2] = c.b8();
    p[3] = c.a8();
}

void Image::fill(Color c) {
    const uint8_t px[4] = {c.r8(), c.g8(), c.b8(), c.a8()};
    for (size_t i = 0; i + 3 < _data.size(); i += 4) std::memcpy(_data.data() + i, px, 4);
}

Image Image::scaled_to_width(int width) const {
    if (is_empty() || width <= 0) return {};
    // 200x100 scaled to width 50 gets height 25; 1000x1 scaled to width 100 would round to 0 and
    // is raised to 1.
    const int height =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(_height) * width / _width)));
    return scaled(width, height);
}

Image Image::scaled(int width, int height) const {
    if (is_empty() || width <= 0 || height <= 0) return {};
    Image out(width, height);
    const double sx = static_cast<double>(_width) / width, sy = static_cast<double>(_height) / height;
    // The columns' sample positions are the same on every row: worked out once.
    struct Column {
        size_t x0, x1;  // byte offsets of the two source pixels in a row
        double tx;
    };
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Sample at pixel centres so a same-size copy is exact.
        const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, _width - 1.0);
        const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, _width - 1);
        columns[static_cast<size_t>(x)] = {static_cast<size_t>(x0) * 4, static_cast<size_t>(x1) * 4, fx - x0};
    }
    const size_t row_bytes = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < height; ++y) {
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, _height - 1.0);
        // On the last row y1 equals y0, so the blend never reads past the buffer.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, _height - 1);
        const double ty = fy - y0;
        const uint8_t* row0 = _data.data() + static_cast<size_t>(y0) * row_bytes;
        const uint8_t* row1 = _data.data() + static_cast<size_t>(y1) * row_bytes;
        uint8_t* o = out._data.data() + static_cast<size_t>(y) * width * 4;
        for (const Column& col : columns) {
            const uint8_t *a = row0 + col.x0, *b = row0 + col.x1, *c = row1 + col.x0, *d = row1 + col.x1;
            for (int k = 0; k < 4; ++k, ++o) {
                // Blends along x in both rows first, then along y between the two results, each
                // channel on its own, alpha included.
                const double top = a[k] + (b[k] - a[k]) * col.tx, bottom = c[k] + (d[k] - c[k]) * col.tx;
                // Never negative: adding a half and cutting rounds as lround would.
                *o = static_cast<uint8_t>(top + (bottom - top) * ty + 0.5);
            }
        }
    }
    return out;
}

bool Image::save_png(const std::string& full_path) const {
    if (is_empty()) return false;
    // The surface borrows _data without copying, so freeing it leaves the pixels alone. The
    // const_cast is there because SDL takes a non-const pointer; saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_data.data()), _width, _height,
                                                        32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, full_path.c_str()) == 0;
    SDL_FreeSurface(s);
    // Only a failed write is logged; an empty image or a surface that could not be created returns
    // false silently.
    if (!ok) log_error("Image", str_format("Couldn't save %s: %s", full_path.c_str(), SDL_GetError()));
    return ok;
}
