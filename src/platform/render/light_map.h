// The world's light for one frame, kept on the CPU at a quarter of the view's resolution: cleared
// to the light everywhere, each lamp's texture added (with walls' shadows cut out of it for lamps
// that cast them), then multiplied over the drawn world with a bilinear stretch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/rect2.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Image;

class LightMap {
public:
    // View pixels per light-map sample along each axis. Light is soft, so a sample every four
    // pixels, smoothed back out, shows no steps; it is a sixteenth of the work of a full map.
    static constexpr int SCALE = 4;

    // Polygons that stop light, in screen pixels, kept across frames without reallocating.
    class Occluders {
    public:
        void clear();
        void add(std::span<const Vector2> polygon);
        size_t size() const { return _ranges.size(); }
        std::span<const Vector2> polygon(size_t i) const;
        const Rect2& bounds(size_t i) const { return _bounds[i]; }
        // Whether occluder `i` can shade a light drawn over `screen` (its edge samples included):
        // what a shadowed light is cut by, and so what decides its pixels.
        bool may_shade(size_t i, const Rect2& screen) const {
            return _bounds[i].grow(1.0).intersects(screen);
        }

    private:
        std::vector<Vector2> _points;
        std::vector<std::pair<uint32_t, uint32_t>> _ranges;  // first point, count
        std::vector<Rect2> _bounds;
    };

    // A light texture's pixels as the map adds them: red, green and blue times alpha, 0 to 1.
    // The image's own bytes are kept and weighted as they are read, a quarter of the memory of
    // weighted floats (a 256 x 256 lamp is 256 KiB rather than 1 MiB) for the same sums.
    struct Texels {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        static Texels from(const Image& image);
        bool empty() const { return width <= 0 || height <= 0; }
    };

    // Sizes the map for the view and fills it with `base`.
    void begin(Vector2i view, Color base);
    // Adds the light image (RGBA, alpha-weighted) stretched over `screen`, tinted by `color`
    // (colour x energy).
    void add(const Texels& light, Rect2 screen, Color color);
    // The same, but no light reaches past an occluder as seen from `source`: the shadow of each
    // edge facing away from the light is cut out of its texture first. An occluder's own face
    // stays lit.
    void add_shadowed(const Texels& light, Rect2 screen, Color color, Vector2 source,
                      const Occluders& occluders);
    // Turns the sums into multiply factors; call once after the last light.
    void finish();

    Vector2i get_view() const { return _view; }
    Vector2i get_size() const { return {_w, _h}; }
    // The light at sample (i, j), which sits on view pixel (4i, 4j); clamped to [0, 1] after
    // `finish`.
    Color get_sample(int i, int j) const;

    // Multiplies 32-bit pixels inside `rect` (view pixels) by the light there, stretched
    // bilinearly between samples. `red_first`: the bytes in memory are R, G, B, X; otherwise
    // B, G, R, X (the usual little-endian ARGB8888). The fourth byte is left alone.
    void multiply(uint8_t* pixels, int pitch, Rect2i rect, bool red_first) const;
    // One ARGB8888 pixel per sample (for a renderer that stretches and multiplies it itself).
    void to_argb(std::vector<uint32_t>& out) const;

private:
    void multiply_even(uint8_t* pixels, int pitch, int x0, int x1, int y0, int y1, bool red_first) const;
    // The samples a light over `screen` reaches, clipped to the map: columns i0..i1, rows j0..j1.
    struct Samples {
        int i0, i1, j0, j1;
    };
    Samples samples_in(Rect2 screen) const;
    // `mask`, when given, holds one byte per sample of `samples`, row by row; 0 keeps the light out.
    void add_masked(const Texels& light, Rect2 screen, const Samples& samples, Color color,
                    const uint8_t* mask);

    // Samples [lo, hi) of one row.
    struct Span {
        int lo = 0, hi = 0;
        bool empty() const { return hi <= lo; }
        void add(int a, int b) {
            if (b <= a) return;
            if (empty()) {
                lo = a;
                hi = b;
                return;
            }
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    };
    void fill_base(size_t first, size_t end);
    void to_factors(size_t first, size_t end);

    Vector2i _view;
    int _w = 0, _h = 0;
    // A frame costs what its lights cover: a map of the same size and base is cleared and
    // converted again only where lights lay, this frame or the last.
    Color _base;
    std::vector<Span> _lit;    // per row: where the sums may differ from the base
    std::vector<Span> _shown;  // per row: where the factors may differ from the base's
    bool _factors_whole = false;
    std::vector<float> _sum;  // r, g, b and padding per sample
    // Per sample, in the order B, G, R, X: 1 (black) to 256 (full light).
    std::vector<uint16_t> _factor;
    bool _even = true;  // no light added: every sample is the base
    std::vector<uint8_t> _mask;
    std::vector<int> _columns;
    mutable std::vector<uint16_t> _row;
};
