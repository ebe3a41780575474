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
    // weighted floats (a 256 x 256 lamp is 256 KiB rather than 1 MiB) for the same sums. The
    // pixels are fixed once made.
    struct Texels {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // The texels that add any light, columns x0..x1 and rows y0..y1 (none when x0 > x1): a
        // radial light's corners add nothing, so nothing there is summed or redrawn.
        int lit_x0 = 0, lit_x1 = -1, lit_y0 = 0, lit_y1 = -1;
        // Tells one texture's pixels from another's across frames; 0 is never taken as the same.
        uint64_t serial = 0;
        static Texels from(const Image& image);
        bool empty() const { return width <= 0 || height <= 0; }
    };

    // The view pixels (of a `view`-sized map) a light over `screen` can change: the samples its
    // lit texels land on and the pixels stretched from them. `light` unknown: every sample it
    // covers. Empty where it adds no light.
    static Rect2i reach(const Texels* light, Rect2 screen, Vector2i view);

    // Sizes the map for the view and fills it with `base`. The lights added after it are summed
    // by `finish`: each `light` must live until then.
    void begin(Vector2i view, Color base);
    // Adds the light image (RGBA, alpha-weighted) stretched over `screen`, tinted by `color`
    // (colour x energy).
    void add(const Texels& light, Rect2 screen, Color color);
    // The same, but no light reaches past an occluder as seen from `source`: the shadow of each
    // edge facing away from the light is cut out of its texture first. An occluder's own face
    // stays lit.
    void add_shadowed(const Texels& light, Rect2 screen, Color color, Vector2 source,
                      const Occluders& occluders);
    // Sums the lights and turns the sums into multiply factors; call once after the last light.
    // A frame costs what changed: the map keeps the last frame's sums and factors and works out
    // again only the samples of lights that are not what they were (moved, brighter, gone or
    // new), with every light that reaches them, in order, so each sample is summed exactly as a
    // fresh map would sum it.
    void finish();

    Vector2i get_view() const { return _view; }
    Vector2i get_size() const { return {_w, _h}; }
    // The light at sample (i, j), which sits on view pixel (4i, 4j), clamped to [0, 1]; after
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
    // Samples i0..i1 across and j0..j1 down.
    struct Samples {
        int i0, i1, j0, j1;
        bool empty() const { return i0 > i1 || j0 > j1; }
        bool operator==(const Samples&) const = default;
    };
    // The samples a light over `screen` reaches in a map of w x h samples.
    static Samples samples_in(Rect2 screen, int w, int h);
    // Of `within`, the samples that land on the light's lit texels.
    static Samples lit_part(const Texels& light, Rect2 screen, Samples within);
    // A light as added, summed at `finish`.
    struct Placed {
        const Texels* light;
        uint64_t serial;
        Rect2 screen;
        float color[4];  // colour x alpha, 0
        Samples samples;
        size_t mask;           // offset of its mask (a byte per sample, 0 keeps the light out), or NO_MASK
        size_t columns = 0;    // offset of its samples' texel columns (times 4) in `_columns`
        size_t resampled = 0;  // 1 + its entry in `_resampled`, or 0: read from the texture
    };
    static constexpr size_t NO_MASK = ~size_t(0);
    Placed place(const Texels& light, Rect2 screen, Color color, Samples samples) const;
    // Whether this frame's light `k` leaves the same light as the one the map holds at `k`.
    bool same_as_applied(size_t k) const;
    // Row by row, the samples of `_changed`, overlaps merged: `_bands` from `_row_bands[j]` up to
    // `_row_bands[j + 1]` for row j.
    void band_changed();
    // A light that stays where it was (a flickering lamp, or one beside it) is summed again and
    // again from the same texels: they are copied once, in the order it reads them, a small run
    // the cache keeps rather than a few bytes from every line of a texture the frame's copies
    // pushed out.
    struct Resampled {
        uint64_t serial = 0;
        Rect2 screen;
        Samples samples{0, -1, 0, -1};
        std::vector<uint8_t> texels;  // RGBA per sample, row by row
    };
    void resample_still_lights();
    bool meets_bands(const Samples& s) const;
    // Adds the light to row j within bands b0..b1.
    void add_row(const Placed& light, int j, size_t b0, size_t b1);
    // The row's sums over its samples [lo, hi) set to the base; and turned into the factors of
    // the row that starts at sample `row_at`, over [first, end).
    void fill_base(int lo, int hi);
    void to_factors(size_t row_at, int first, int end);

    Vector2i _view;
    int _w = 0, _h = 0;
    Color _base;
    bool _whole = true;     // the next `finish` works out every sample
    bool _finished = true;  // since the last `begin`
    // One row's sums (r, g, b and padding per sample): the factors are what frames keep, and a
    // row is summed and converted at once.
    std::vector<float> _sum;
    // Per sample, in the order B, G, R, X: 1 (black) to 256 (full light).
    std::vector<uint16_t> _factor;
    bool _even = true;                      // no light added: every sample is the base
    std::vector<Placed> _placed, _applied;  // this frame's lights; those the sums hold
    std::vector<uint8_t> _masks, _applied_masks;
    std::vector<Samples> _changed;
    struct Band {
        int lo, hi;  // samples [lo, hi)
    };
    std::vector<Band> _bands;
    std::vector<size_t> _row_bands;
    std::vector<int> _columns;
    std::vector<Resampled> _resampled;  // by the light's place in the frame's list
    std::vector<int> _in_order;         // 0, 4, 8, ...: the columns of resampled texels
    mutable std::vector<uint16_t> _row;
};
