// The light map's sums, the walls' shadows and the stretched multiply (SSE2 where the machine
// has it: four pixels a step, the same arithmetic as the plain loop).
#include "platform/render/light_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr int S = LightMap::SCALE;

// Samples sit on view pixel 4i, so a light covering [a, b) reaches samples from ceil to floor.
int first_sample(double a) {
    return static_cast<int>(std::ceil((a - 0.5) / S));
}
int last_sample(double b) {
    return static_cast<int>(std::floor((b - 0.5) / S));
}

double cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LIGHT_MAP_AVX2 1
// Eight pixels a step on machines that have AVX2; the same sums as the four-pixel step below.
// `v` is the row's vertically blended factors, four per sample; x and end are multiples of 4.
__attribute__((target("avx2"))) int multiply_span_avx2(uint8_t* row, const uint16_t* v, int x, int end) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w0 = _mm256_set_epi16(3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 3, 4, 4, 4, 4);
    const __m256i w1 = _mm256_set_epi16(1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0);
    const __m256i w2 = _mm256_set_epi16(1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2);
    const __m256i w3 = _mm256_set_epi16(3, 3, 3, 3, 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2);
    for (; x + 2 * S <= end; x += 2 * S) {
        const uint16_t* f = v + static_cast<unsigned>(x) / S * 4;
        // Samples i, i + 1 and i + 1, i + 2, each repeated for the two pixels of a 128-bit lane.
        const __m256i a = _mm256_permute4x64_epi64(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f))),
            _MM_SHUFFLE(1, 1, 0, 0));
        const __m256i b = _mm256_permute4x64_epi64(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4))),
            _MM_SHUFFLE(1, 1, 0, 0));
        const __m256i f01 =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w0), _mm256_mullo_epi16(b, w1)), 4);
        const __m256i f23 =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w2), _mm256_mullo_epi16(b, w3)), 4);
        __m256i* p = reinterpret_cast<__m256i*>(row + x * 4);
        const __m256i px = _mm256_loadu_si256(p);
        const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), f01), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), f23), 8);
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    return x;
}

// The factors of rows j and j + 1 (`f0`, `f1`) blended 4 - wy : wy, four samples a step, into
// `out` from sample i while i + 3 <= ib; red first swaps the first and third channels.
__attribute__((target("avx2"))) int blend_rows_avx2(const uint16_t* f0, const uint16_t* f1, uint16_t* out,
                                                    int i, int ib, int wy, bool red_first) {
    const __m256i ka = _mm256_set1_epi16(static_cast<short>(S - wy)),
                  kb = _mm256_set1_epi16(static_cast<short>(wy));
    for (; i + 3 <= ib; i += 4) {
        __m256i v = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(f0 + i * 4)), ka),
            _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(f1 + i * 4)), kb));
        if (red_first) {
            v = _mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2));
            v = _mm256_shufflehi_epi16(v, _MM_SHUFFLE(3, 0, 1, 2));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), v);
    }
    return i;
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

#if defined(__SSE2__)
// Four pixels at `p` times factors over 256: the first two by `f01`, the last two by `f23`.
inline void multiply_four(uint8_t* p, __m128i f01, __m128i f23) {
    const __m128i zero = _mm_setzero_si128();
    __m128i* q = reinterpret_cast<__m128i*>(p);
    const __m128i px = _mm_loadu_si128(q);
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), f01), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), f23), 8);
    _mm_storeu_si128(q, _mm_packus_epi16(lo, hi));
}
#endif

}  // namespace

void LightMap::Occluders::clear() {
    _points.clear();
    _ranges.clear();
    _bounds.clear();
}

void LightMap::Occluders::add(std::span<const Vector2> polygon) {
    if (polygon.size() < 3) return;
    _ranges.emplace_back(static_cast<uint32_t>(_points.size()), static_cast<uint32_t>(polygon.size()));
    Rect2 b(polygon[0], Vector2());
    for (const Vector2& p : polygon) {
        _points.push_back(p);
        b = b.expand(p);
    }
    _bounds.push_back(b);
}

std::span<const Vector2> LightMap::Occluders::polygon(size_t i) const {
    return {_points.data() + _ranges[i].first, _ranges[i].second};
}

void LightMap::begin(Vector2i view, Color base) {
    _view = Vector2i(std::max(1, view.x), std::max(1, view.y));
    const int w = _view.x / S + 2, h = _view.y / S + 2;
    // Until a `finish` works it all out, a map of another size or base stays to be made whole.
    _whole = _whole || w != _w || h != _h || _factor.size() != static_cast<size_t>(w) * h * 4 ||
             base.r != _base.r || base.g != _base.g || base.b != _base.b;
    _w = w;
    _h = h;
    _base = base;
    _placed.clear();
    _masks.clear();
    _finished = false;
}

void LightMap::fill_base(int lo, int hi) {
    // Locals, not the member: stores into the sums could alias it and stop the loop's vectors.
    const float r = _base.r, g = _base.g, b = _base.b;
    float* sum = _sum.data();
    size_t k = static_cast<size_t>(lo) * 4;
    const size_t end = static_cast<size_t>(hi) * 4;
#if defined(__SSE2__)
    // One store a sample.
    const __m128 base = _mm_setr_ps(r, g, b, 0.0f);
    for (; k < end; k += 4) _mm_storeu_ps(sum + k, base);
#endif
    for (; k < end; k += 4) {
        sum[k] = r;
        sum[k + 1] = g;
        sum[k + 2] = b;
        sum[k + 3] = 0.0f;
    }
}

namespace {
// A texel's colour bytes times alpha / 255, each over 255 again: light from 0 to 1.
constexpr float ALPHA_WEIGHT = 1.0f / (255.0f * 255.0f);

// The texel (column or row) of a light `texels` wide over [origin, origin + length) that sample
// `sample` reads.
int texel_at(int sample, double origin, double length, int texels) {
    const double u = (sample * S + 0.5 - origin) / length;
    return std::clamp(static_cast<int>(u * texels), 0, texels - 1);
}

#if defined(LIGHT_MAP_AVX2)
// Two samples a step of `add_row`'s sums on machines that have AVX2: the same products and sums
// per lane as the four-lane step (no fused multiply-add, which would round differently).
__attribute__((target("avx2"))) int add_span_avx2(float* out, const uint8_t* row, const int* col,
                                                  const float* color, int i, int end) {
    const __m128 c4 = _mm_loadu_ps(color);
    const __m256 c = _mm256_insertf128_ps(_mm256_castps128_ps256(c4), c4, 1);
    const __m256 weight = _mm256_set1_ps(ALPHA_WEIGHT);
    for (; i + 2 <= end; i += 2) {
        int p0, p1;
        std::memcpy(&p0, row + col[i], sizeof p0);
        std::memcpy(&p1, row + col[i + 1], sizeof p1);
        const __m256 f = _mm256_cvtepi32_ps(
            _mm256_cvtepu8_epi32(_mm_unpacklo_epi32(_mm_cvtsi32_si128(p0), _mm_cvtsi32_si128(p1))));
        const __m256 a = _mm256_mul_ps(_mm256_shuffle_ps(f, f, _MM_SHUFFLE(3, 3, 3, 3)), weight);
        float* o = out + i * 4;
        _mm256_storeu_ps(o, _mm256_add_ps(_mm256_loadu_ps(o), _mm256_mul_ps(c, _mm256_mul_ps(f, a))));
    }
    return i;
}
#endif

uint64_t next_texels_serial() {
    static uint64_t serial = 0;
    return ++serial;
}
}  // namespace

LightMap::Texels LightMap::Texels::from(const Image& image) {
    Texels t;
    t.width = image.get_width();
    t.height = image.get_height();
    t.rgba.assign(image.data().begin(), image.data().end());
    t.serial = next_texels_serial();
    t.lit_x0 = t.width;
    t.lit_y0 = t.height;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* p = t.rgba.data() + (static_cast<size_t>(y) * t.width + x) * 4;
            if (p[3] == 0 || (p[0] | p[1] | p[2]) == 0) continue;
            t.lit_x0 = std::min(t.lit_x0, x);
            t.lit_x1 = std::max(t.lit_x1, x);
            t.lit_y0 = std::min(t.lit_y0, y);
            t.lit_y1 = std::max(t.lit_y1, y);
        }
    if (t.lit_x1 < 0) t.lit_x0 = t.lit_y0 = 0;
    return t;
}

LightMap::Samples LightMap::samples_in(Rect2 screen, int w, int h) {
    return {std::max(0, first_sample(screen.position.x)), std::min(w - 1, last_sample(screen.end().x)),
            std::max(0, first_sample(screen.position.y)), std::min(h - 1, last_sample(screen.end().y))};
}

LightMap::Samples LightMap::lit_part(const Texels& light, Rect2 screen, Samples s) {
    if (s.empty() || light.lit_x0 > light.lit_x1 || light.lit_y0 > light.lit_y1) return {0, -1, 0, -1};
    const double x = screen.position.x, y = screen.position.y, w = screen.size.x, h = screen.size.y;
    // The texel read is monotonic in the sample, so the lit part is one run each way.
    while (s.i0 <= s.i1 && texel_at(s.i0, x, w, light.width) < light.lit_x0) ++s.i0;
    while (s.i1 >= s.i0 && texel_at(s.i1, x, w, light.width) > light.lit_x1) --s.i1;
    while (s.j0 <= s.j1 && texel_at(s.j0, y, h, light.height) < light.lit_y0) ++s.j0;
    while (s.j1 >= s.j0 && texel_at(s.j1, y, h, light.height) > light.lit_y1) --s.j1;
    return s;
}

Rect2i LightMap::reach(const Texels* light, Rect2 screen, Vector2i view) {
    if (screen.size.x <= 0 || screen.size.y <= 0 || (light && light->empty())) return {};
    const int w = std::max(1, view.x) / S + 2, h = std::max(1, view.y) / S + 2;
    Samples s = samples_in(screen, w, h);
    if (light) s = lit_part(*light, screen, s);
    if (s.empty()) return {};
    // Pixel x blends samples x / 4 and x / 4 + 1, the second by x % 4: sample i moves pixels
    // 4i - 3 to 4i + 3.
    return {s.i0 * S - (S - 1), s.j0 * S - (S - 1), (s.i1 - s.i0) * S + 2 * S - 1,
            (s.j1 - s.j0) * S + 2 * S - 1};
}

LightMap::Placed LightMap::place(const Texels& light, Rect2 screen, Color color, Samples samples) const {
    return {&light,  light.serial, screen, {color.r * color.a, color.g * color.a, color.b * color.a, 0.0f},
            samples, NO_MASK,      0};
}

void LightMap::add(const Texels& light, Rect2 screen, Color color) {
    if (light.empty() || screen.size.x <= 0 || screen.size.y <= 0) return;
    const Samples samples = lit_part(light, screen, samples_in(screen, _w, _h));
    if (samples.empty()) return;
    _placed.push_back(place(light, screen, color, samples));
}

bool LightMap::same_as_applied(size_t k) const {
    const Placed &a = _placed[k], &b = _applied[k];
    if (a.serial == 0 || a.serial != b.serial || a.screen != b.screen || a.samples != b.samples) return false;
    for (int c = 0; c < 3; ++c)
        if (a.color[c] != b.color[c]) return false;
    if ((a.mask == NO_MASK) != (b.mask == NO_MASK)) return false;
    if (a.mask == NO_MASK) return true;
    const size_t n = static_cast<size_t>(a.samples.i1 - a.samples.i0 + 1) * (a.samples.j1 - a.samples.j0 + 1);
    return std::memcmp(_masks.data() + a.mask, _applied_masks.data() + b.mask, n) == 0;
}

void LightMap::band_changed() {
    _bands.clear();
    _row_bands.resize(static_cast<size_t>(_h) + 1);
    for (int j = 0; j < _h; ++j) {
        const size_t first = _bands.size();
        _row_bands[static_cast<size_t>(j)] = first;
        for (const Samples& s : _changed)
            if (s.j0 <= j && j <= s.j1) _bands.push_back(Band{s.i0, s.i1 + 1});
        if (_bands.size() - first < 2) continue;
        std::sort(_bands.begin() + static_cast<std::ptrdiff_t>(first), _bands.end(),
                  [](const Band& a, const Band& b) { return a.lo < b.lo; });
        size_t out = first;
        for (size_t k = first + 1; k < _bands.size(); ++k) {
            if (_bands[k].lo <= _bands[out].hi)
                _bands[out].hi = std::max(_bands[out].hi, _bands[k].hi);
            else
                _bands[++out] = _bands[k];
        }
        _bands.resize(out + 1);
    }
    _row_bands[static_cast<size_t>(_h)] = _bands.size();
}

bool LightMap::meets_bands(const Samples& s) const {
    for (int j = s.j0; j <= s.j1; ++j)
        for (size_t b = _row_bands[static_cast<size_t>(j)]; b < _row_bands[static_cast<size_t>(j) + 1]; ++b)
            if (_bands[b].lo <= s.i1 && s.i0 < _bands[b].hi) return true;
    return false;
}

void LightMap::resample_still_lights() {
    if (_in_order.size() != static_cast<size_t>(_w)) {
        _in_order.resize(static_cast<size_t>(_w));
        for (int i = 0; i < _w; ++i) _in_order[static_cast<size_t>(i)] = i * 4;
    }
    _resampled.resize(_placed.size());
    for (size_t k = 0; k < _placed.size(); ++k) {
        Placed& p = _placed[k];
        Resampled& r = _resampled[k];
        p.resampled = 0;
        if (p.serial == 0) continue;
        if (r.serial == p.serial && r.screen == p.screen && r.samples == p.samples) {
            p.resampled = k + 1;
            continue;
        }
        const bool stayed =
            k < _applied.size() && _applied[k].serial == p.serial && _applied[k].screen == p.screen;
        if (!stayed) {
            // On the move: read from the texture, and keep nothing that would go stale.
            if (!r.texels.empty()) r = Resampled();
            continue;
        }
        if (!meets_bands(p.samples)) continue;
        const Texels& light = *p.light;
        const auto [i0, i1, j0, j1] = p.samples;
        r.serial = p.serial;
        r.screen = p.screen;
        r.samples = p.samples;
        r.texels.resize(static_cast<size_t>(i1 - i0 + 1) * (j1 - j0 + 1) * 4);
        uint8_t* out = r.texels.data();
        const int* col = _columns.data() + p.columns - i0;
        for (int j = j0; j <= j1; ++j) {
            const int ty = texel_at(j, p.screen.position.y, p.screen.size.y, light.height);
            const uint8_t* row = light.rgba.data() + static_cast<size_t>(ty) * light.width * 4;
            for (int i = i0; i <= i1; ++i, out += 4) std::memcpy(out, row + col[i], 4);
        }
        p.resampled = k + 1;
    }
}

void LightMap::add_row(const Placed& placed, int j, size_t b0, size_t b1) {
    const Texels& light = *placed.light;
    const auto [i0, i1, j0, j1] = placed.samples;
    const int samples_w = i1 - i0 + 1;
    const uint8_t* row;
    const int* col;
    if (placed.resampled) {
        row = _resampled[placed.resampled - 1].texels.data() + static_cast<size_t>(j - j0) * samples_w * 4;
        col = _in_order.data() - i0;
    } else {
        const int ty = texel_at(j, placed.screen.position.y, placed.screen.size.y, light.height);
        row = light.rgba.data() + static_cast<size_t>(ty) * light.width * 4;
        col = _columns.data() + placed.columns - i0;
    }
    const uint8_t* mrow = placed.mask == NO_MASK
                              ? nullptr
                              : _masks.data() + placed.mask + static_cast<size_t>(j - j0) * samples_w - i0;
    float* out = _sum.data();
#if defined(__SSE2__)
    const __m128 c = _mm_loadu_ps(placed.color);
    const __m128i zero = _mm_setzero_si128();
#else
    const float* c = placed.color;
#endif
    for (size_t b = b0; b < b1; ++b) {
        const int lo = std::max(i0, _bands[b].lo), hi = std::min(i1 + 1, _bands[b].hi);
        int i = lo;
#if defined(LIGHT_MAP_AVX2)
        if (!mrow && has_avx2()) i = add_span_avx2(out, row, col, placed.color, i, hi);
#endif
        for (; i < hi; ++i) {
            if (mrow && !mrow[i]) continue;
            const uint8_t* t = row + col[i];
            float* o = out + i * 4;
            const float a = t[3] * ALPHA_WEIGHT;
#if defined(__SSE2__)
            int packed;
            std::memcpy(&packed, t, sizeof packed);
            const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero);
            // The fourth lane (alpha x weight) meets the colour's 0 and adds nothing.
            const __m128 texel = _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_set1_ps(a));
            _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(c, texel)));
#else
            for (int k = 0; k < 3; ++k) o[k] += c[k] * (t[k] * a);
#endif
        }
    }
}

void LightMap::add_shadowed(const Texels& light, Rect2 screen, Color color, Vector2 source,
                            const Occluders& occluders) {
    if (light.empty() || screen.size.x <= 0 || screen.size.y <= 0) return;
    const Samples samples = lit_part(light, screen, samples_in(screen, _w, _h));
    // Plain names, not a structured binding: the shadow lambdas below capture them.
    const int i0 = samples.i0, i1 = samples.i1, j0 = samples.j0, j1 = samples.j1;
    if (samples.empty()) return;
    const int mw = i1 - i0 + 1, mh = j1 - j0 + 1;
    const size_t mask_at = _masks.size();
    _masks.resize(mask_at + static_cast<size_t>(mw) * mh, 1);
    uint8_t* mask = _masks.data() + mask_at;
    // Far enough that an extruded edge leaves the light's rectangle whatever its angle.
    const double reach = 2.0 * (screen.size.x + screen.size.y);
    const auto fill = [&](const Vector2(&quad)[4]) {
        double top = quad[0].y, bottom = quad[0].y;
        for (const Vector2& p : quad) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const int r0 = std::max(j0, first_sample(top)), r1 = std::min(j1, last_sample(bottom + 1.0));
        for (int j = r0; j <= r1; ++j) {
            const double y = j * S + 0.5;
            double lo = 1e300, hi = -1e300;
            for (int e = 0; e < 4; ++e) {
                const Vector2 p = quad[e], q = quad[(e + 1) % 4];
                if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
                    const double x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            if (lo > hi) continue;
            const int c0 = std::max(i0, first_sample(lo)), c1 = std::min(i1, last_sample(hi + 1.0));
            uint8_t* m = mask + static_cast<size_t>(j - j0) * mw;
            for (int i = c0; i <= c1; ++i)
                if (i * S + 0.5 <= hi) m[i - i0] = 0;
        }
    };
    for (size_t o = 0; o < occluders.size(); ++o) {
        if (!occluders.may_shade(o, screen)) continue;
        const std::span<const Vector2> poly = occluders.polygon(o);
        // Orientation from the signed area, so either winding works.
        double area = 0.0;
        for (size_t k = 0; k < poly.size(); ++k) area += cross(poly[k], poly[(k + 1) % poly.size()]);
        if (area == 0.0) continue;
        const double side = area > 0.0 ? 1.0 : -1.0;
        // A light inside the polygon (a lamp set into a wall) is not blocked by it.
        bool inside = true;
        for (size_t k = 0; k < poly.size() && inside; ++k)
            inside = side * cross(poly[(k + 1) % poly.size()] - poly[k], source - poly[k]) > 0.0;
        if (inside) continue;
        for (size_t k = 0; k < poly.size(); ++k) {
            const Vector2 a = poly[k], b = poly[(k + 1) % poly.size()];
            // Edges whose outside faces the light are lit; those with the light on their inner
            // side are the far ones, and throw the shadow.
            if (side * cross(b - a, source - a) <= 0.0) continue;
            const double da = (a - source).length(), db = (b - source).length();
            if (da < 1e-6 || db < 1e-6) continue;
            const Vector2 quad[4] = {a, b, b + (b - source) * (reach / db), a + (a - source) * (reach / da)};
            fill(quad);
        }
    }
    _placed.push_back(place(light, screen, color, samples));
    _placed.back().mask = mask_at;
}

void LightMap::finish() {
    if (_finished) return;
    _finished = true;
    _changed.clear();
    if (_whole) {
        const size_t n = static_cast<size_t>(_w) * _h;
        _factor.resize(n * 4);
        _changed.push_back(Samples{0, _w - 1, 0, _h - 1});
        _whole = false;
    } else {
        // Lights are matched in order; where one differs, both its old and its new samples are
        // worked out again (a light gone or come changes its samples alone).
        const size_t both = std::min(_placed.size(), _applied.size());
        for (size_t k = 0; k < std::max(_placed.size(), _applied.size()); ++k) {
            if (k < both && same_as_applied(k)) continue;
            if (k < _applied.size()) _changed.push_back(_applied[k].samples);
            if (k < _placed.size()) _changed.push_back(_placed[k].samples);
        }
    }
    _even = _placed.empty();
    if (!_changed.empty()) {
        band_changed();
        _sum.resize(static_cast<size_t>(_w) * 4);
        // The texel column of each light's samples, once for all its rows.
        _columns.clear();
        for (Placed& p : _placed) {
            p.columns = _columns.size();
            for (int i = p.samples.i0; i <= p.samples.i1; ++i)
                _columns.push_back(texel_at(i, p.screen.position.x, p.screen.size.x, p.light->width) * 4);
        }
        resample_still_lights();
        // Row by row, each row's sums cleared, summed and converted while in the cache.
        for (int j = 0; j < _h; ++j) {
            const size_t b0 = _row_bands[static_cast<size_t>(j)], b1 = _row_bands[static_cast<size_t>(j) + 1];
            if (b0 == b1) continue;
            const size_t at = static_cast<size_t>(j) * _w;
            for (size_t b = b0; b < b1; ++b) fill_base(_bands[b].lo, _bands[b].hi);
            for (const Placed& p : _placed)
                if (p.samples.j0 <= j && j <= p.samples.j1) add_row(p, j, b0, b1);
            for (size_t b = b0; b < b1; ++b) to_factors(at, _bands[b].lo, _bands[b].hi);
        }
    }
    _applied.swap(_placed);
    _applied_masks.swap(_masks);
}

void LightMap::to_factors(size_t row_at, int first, int end) {
    const float* sum = _sum.data();
    uint16_t* factor = _factor.data() + row_at * 4;
    size_t s = static_cast<size_t>(first);
    const size_t stop = static_cast<size_t>(end);
#if defined(__SSE2__)
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(1.0f), k = _mm_set1_ps(255.0f),
                 half = _mm_set1_ps(1.5f);
    // 256 in the fourth lane: the pixel's fourth byte is kept as it is.
    const __m128i x_lane = _mm_set_epi32(256, 0, 0, 0), keep_rgb = _mm_set_epi32(0, -1, -1, -1);
    for (; s + 2 <= stop; s += 2) {
        __m128i f[2];
        for (int q = 0; q < 2; ++q) {
            const __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(sum + (s + q) * 4), lo), hi);
            const __m128i r = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, k), half));
            // r, g, b, x as 32-bit lanes; the map keeps b, g, r, x.
            f[q] =
                _mm_or_si128(_mm_and_si128(_mm_shuffle_epi32(r, _MM_SHUFFLE(3, 0, 1, 2)), keep_rgb), x_lane);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(factor + s * 4), _mm_packs_epi32(f[0], f[1]));
    }
#endif
    const auto f = [](float v) {
        return static_cast<uint16_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 1.5f);
    };
    for (; s < stop; ++s) {
        factor[s * 4] = f(sum[s * 4 + 2]);
        factor[s * 4 + 1] = f(sum[s * 4 + 1]);
        factor[s * 4 + 2] = f(sum[s * 4]);
        factor[s * 4 + 3] = 256;
    }
}

Color LightMap::get_sample(int i, int j) const {
    const size_t s = static_cast<size_t>(j) * _w + i;
    if (i < 0 || j < 0 || i >= _w || j >= _h || _factor.size() < (s + 1) * 4) return Color(0, 0, 0, 1);
    return Color((_factor[s * 4 + 2] - 1) / 255.0f, (_factor[s * 4 + 1] - 1) / 255.0f,
                 (_factor[s * 4] - 1) / 255.0f, 1);
}

void LightMap::to_argb(std::vector<uint32_t>& out) const {
    out.resize(static_cast<size_t>(_w) * _h);
    for (size_t s = 0; s < out.size(); ++s) {
        const uint32_t b = _factor[s * 4] - 1u, g = _factor[s * 4 + 1] - 1u, r = _factor[s * 4 + 2] - 1u;
        out[s] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

// Factors run 1..256 so that full light keeps a pixel exactly (p x 256 >> 8) and none clears it.
// Between rows the four-pixel steps weigh 4 - k and k, and across likewise, so a pixel's factor is
// the bilinear sum over 16, still within 16 bits.
void LightMap::multiply(uint8_t* pixels, int pitch, Rect2i rect, bool red_first) const {
    if (_factor.empty()) return;
    const int x0 = std::max(0, rect.position.x), x1 = std::min(_view.x, rect.position.x + rect.size.x);
    const int y0 = std::max(0, rect.position.y), y1 = std::min(_view.y, rect.position.y + rect.size.y);
    if (x0 >= x1 || y0 >= y1) return;
    if (_even) {
        multiply_even(pixels, pitch, x0, x1, y0, y1, red_first);
        return;
    }
    const int ia = x0 / S, ib = (x1 - 1) / S + 1;
    _row.resize(static_cast<size_t>(_w) * 4);
    const int c0 = red_first ? 2 : 0, c2 = red_first ? 0 : 2;
    for (int y = y0; y < y1; ++y) {
        const int j = y / S, wy = y % S;
        const uint16_t* f0 = _factor.data() + static_cast<size_t>(j) * _w * 4;
        const uint16_t* f1 = f0 + static_cast<size_t>(_w) * 4;
        int i = ia;
#if defined(LIGHT_MAP_AVX2)
        if (has_avx2()) i = blend_rows_avx2(f0, f1, _row.data(), i, ib, wy, red_first);
#endif
#if defined(__SSE2__)
        {
            const __m128i ka = _mm_set1_epi16(static_cast<short>(S - wy)),
                          kb = _mm_set1_epi16(static_cast<short>(wy));
            for (; i + 1 <= ib; i += 2) {
                __m128i v = _mm_add_epi16(
                    _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f0 + i * 4)), ka),
                    _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f1 + i * 4)), kb));
                if (red_first) {
                    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2));
                    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 0, 1, 2));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(_row.data() + i * 4), v);
            }
        }
#endif
        for (; i <= ib; ++i) {
            uint16_t* v = _row.data() + i * 4;
            const uint16_t* a = f0 + i * 4;
            const uint16_t* b = f1 + i * 4;
            v[0] = static_cast<uint16_t>(a[c0] * (S - wy) + b[c0] * wy);
            v[1] = static_cast<uint16_t>(a[1] * (S - wy) + b[1] * wy);
            v[2] = static_cast<uint16_t>(a[c2] * (S - wy) + b[c2] * wy);
            v[3] = static_cast<uint16_t>(a[3] * (S - wy) + b[3] * wy);
        }
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        const auto one = [&](int x) {
            const int i = x / S, k = x % S;
            const uint16_t* v = _row.data() + i * 4;
            uint8_t* p = row + x * 4;
            for (int c = 0; c < 3; ++c) {
                const unsigned f = (v[c] * (S - k) + v[4 + c] * k) >> 4;
                p[c] = static_cast<uint8_t>((p[c] * f) >> 8);
            }
        };
        int x = x0;
        for (; x < x1 && x % S != 0; ++x) one(x);
#if defined(LIGHT_MAP_AVX2)
        if (has_avx2()) x = multiply_span_avx2(row, _row.data(), x, x1 - (x1 - x) % S);
#endif
#if defined(__SSE2__)
        const __m128i w0 = _mm_set_epi16(3, 3, 3, 3, 4, 4, 4, 4), w1 = _mm_set_epi16(1, 1, 1, 1, 0, 0, 0, 0);
        const __m128i w2 = _mm_set_epi16(1, 1, 1, 1, 2, 2, 2, 2), w3 = _mm_set_epi16(3, 3, 3, 3, 2, 2, 2, 2);
        for (; x + S <= x1; x += S) {
            const uint16_t* v = _row.data() + static_cast<unsigned>(x) / S * 4;
            const __m128i va = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v));
            const __m128i a = _mm_unpacklo_epi64(va, va);
            __m128i f01, f23;
            uint64_t left, right;
            std::memcpy(&left, v, 8);
            std::memcpy(&right, v + 4, 8);
            if (left == right) {
                // Even light across the step (most of a night scene away from lamps).
                f01 = f23 = _mm_srli_epi16(a, 2);
            } else {
                const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 4));
                const __m128i b = _mm_unpacklo_epi64(vb, vb);
                f01 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w0), _mm_mullo_epi16(b, w1)), 4);
                f23 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w2), _mm_mullo_epi16(b, w3)), 4);
            }
            multiply_four(row + x * 4, f01, f23);
        }
#endif
        for (; x < x1; ++x) one(x);
    }
}

// An even map (a tint with no lamp in view) is one factor for every pixel.
void LightMap::multiply_even(uint8_t* pixels, int pitch, int x0, int x1, int y0, int y1,
                             bool red_first) const {
    const uint16_t f[4] = {_factor[red_first ? 2 : 0], _factor[1], _factor[red_first ? 0 : 2], 256};
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        int x = x0;
#if defined(__SSE2__)
        const __m128i k =
            _mm_set_epi16(static_cast<short>(f[3]), static_cast<short>(f[2]), static_cast<short>(f[1]),
                          static_cast<short>(f[0]), static_cast<short>(f[3]), static_cast<short>(f[2]),
                          static_cast<short>(f[1]), static_cast<short>(f[0]));
        for (; x + 4 <= x1; x += 4) {
            multiply_four(row + x * 4, k, k);
        }
#endif
        for (; x < x1; ++x)
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<uint8_t>((row[x * 4 + c] * f[c]) >> 8);
    }
}
