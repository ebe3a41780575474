// Fallback runs: a line is cut into runs by the first font of the chain that has each glyph,
// each run is rendered with its font and the runs are laid side by side on one baseline.
#include "platform/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"

namespace {

constexpr size_t MAX_CACHED = 2048;
// Pixels of the kept strings: a count alone would let 2048 long lines hold hundreds of MiB.
constexpr size_t MAX_CACHED_BYTES = 4u << 20;
constexpr uint64_t EVICT_AGE = 120;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// The first font of the chain stays open; the others are opened the first time a glyph is looked
// for in them. Nearly every string is drawn from the first font alone, and each fallback kept
// open at each size costs its own copy of the face's tables.
struct FontSet {
    int size = 0;
    int outline = 0;
    int style = 0;
    std::vector<TTF_Font*> fonts;  // parallel to the chain; null where a file failed or is not open yet
    std::vector<bool> present;     // the file opened when the set was made
    // Read when the set was made, so that a box measures alike before and after a fallback opens.
    std::vector<int> ascents;
    std::vector<int> heights;
    uint64_t used = 0;  // the loop frame a font of the set was last needed in
    std::unordered_map<std::string, TextRenderer::Rendered, StringHash, std::equal_to<>> cache;
    // Sizes of strings measured but not drawn (hidden pages, layout passes), bounded.
    std::unordered_map<std::string, Vector2i, StringHash, std::equal_to<>> measured;
};
constexpr size_t MAX_MEASURED = 4096;

std::vector<std::string> g_chain = TextRenderer::default_font_chain();
std::vector<std::unique_ptr<FontSet>> g_sets;
std::vector<bool> g_logged_missing;
uint64_t g_frame = 1;
uint64_t g_loop_frame = 0;
size_t g_cached = 0;
size_t g_cached_bytes = 0;
bool g_ttf_ready = false;
// The first loop frame on which a set could have gone idle: a set's last use only moves on,
// so until then no set needs looking at. Opening a font brings it forward.
uint64_t g_next_idle_check = 0;
// The set the last look-up found: a frame's text comes mostly in a few sizes, one after another.
FontSet* g_last_set = nullptr;

// Strings drawn again from the same storage (a label's own text, frame after frame) find their
// rendering here by the address and length of their bytes, which are then compared with the
// kept key, instead of being hashed and looked for in their set's table.
struct RecentLookUp {
    const char* data = nullptr;
    size_t size = 0;
    const FontSet* set = nullptr;
    const std::string* key = nullptr;  // the table's own key
    TextRenderer::Rendered* rendered = nullptr;
};
constexpr size_t RECENT_LOOK_UPS = 512;
std::array<RecentLookUp, RECENT_LOOK_UPS> g_recent;

RecentLookUp& recent_slot(std::string_view text, const FontSet& set) {
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    const auto of = reinterpret_cast<uintptr_t>(&set);
    return g_recent[((at >> 3) ^ (at >> 12) ^ text.size() ^ (of >> 4)) % RECENT_LOOK_UPS];
}

// Renderings only go when strings are evicted or every set is shut down.
void forget_recent_look_ups() {
    g_recent.fill(RecentLookUp{});
}

// Fonts opened for measuring alone (no renderer ever came or went) would otherwise stay open at
// exit; the sets themselves are freed with g_sets, declared above so it outlives this.
struct FontsClosedAtExit {
    ~FontsClosedAtExit() {
        for (auto& set : g_sets)
            for (TTF_Font*& f : set->fonts) {
                if (f) TTF_CloseFont(f);
                f = nullptr;
            }
    }
} g_fonts_closed_at_exit;

bool ensure_ttf() {
    if (g_ttf_ready) return true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log_error("TextRenderer", str_format("Couldn't start SDL_ttf: %s", TTF_GetError()));
        return false;
    }
    g_ttf_ready = true;
    return true;
}

TTF_Font* open_font(size_t chain_index, int size, int outline, int style) {
    TTF_Font* f = TTF_OpenFont(g_chain[chain_index].c_str(), size);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f && style != 0) TTF_SetFontStyle(f, style);
    return f;
}

FontSet& font_set(int size, int outline, int style = 0) {
    size = std::clamp(size, 1, 512);
    outline = std::clamp(outline, 0, 64);
    style &= TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    const auto is_it = [&](const FontSet& s) {
        return s.size == size && s.outline == outline && s.style == style;
    };
    if (g_last_set && is_it(*g_last_set)) return *g_last_set;
    for (auto& s : g_sets)
        if (is_it(*s)) {
            g_last_set = s.get();
            return *s;
        }
    auto set = std::make_unique<FontSet>();
    set->used = g_loop_frame;
    g_next_idle_check = std::min(g_next_idle_check, g_loop_frame + TextRenderer::FONT_IDLE_FRAMES + 1);
    set->size = size;
    set->outline = outline;
    set->style = style;
    if (g_logged_missing.size() < g_chain.size()) g_logged_missing.resize(g_chain.size(), false);
    const bool ready = ensure_ttf();
    for (size_t i = 0; i < g_chain.size(); ++i) {
        TTF_Font* f = ready ? open_font(i, size, outline, style) : nullptr;
        if (!f && ready && !g_logged_missing[i]) {
            g_logged_missing[i] = true;
            log_error("TextRenderer", str_format("Font not found: %s", g_chain[i].c_str()));
        }
        set->present.push_back(f != nullptr);
        set->ascents.push_back(f ? TTF_FontAscent(f) : 0);
        set->heights.push_back(f ? TTF_FontHeight(f) : 0);
        if (f && i > 0) {
            TTF_CloseFont(f);
            f = nullptr;
        }
        set->fonts.push_back(f);
    }
    g_sets.push_back(std::move(set));
    g_last_set = g_sets.back().get();
    return *g_sets.back();
}

// The set's font `f`, opened now if it was not yet; null when its file failed.
TTF_Font* font_of(FontSet& set, size_t f) {
    set.used = g_loop_frame;
    if (!set.fonts[f] && set.present[f]) {
        set.fonts[f] = open_font(f, set.size, set.outline, set.style);
        if (!set.fonts[f]) set.present[f] = false;
        g_next_idle_check = std::min(g_next_idle_check, g_loop_frame + TextRenderer::FONT_IDLE_FRAMES + 1);
    }
    return set.fonts[f];
}

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t next_code_point(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

int pick_font(FontSet& set, char32_t cp) {
    int first = -1;
    for (size_t f = 0; f < set.fonts.size(); ++f) {
        if (!font_of(set, f)) continue;
        if (first < 0) first = static_cast<int>(f);
        if (cp < 0x20 || TTF_GlyphIsProvided32(set.fonts[f], cp)) return static_cast<int>(f);
    }
    return first;
}

struct Run {
    int font;
    size_t begin;
    size_t end;
};

void split_runs(FontSet& set, std::string_view text, std::vector<Run>& runs) {
    runs.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const int f = pick_font(set, next_code_point(text, i));
        if (f < 0) continue;
        if (!runs.empty() && runs.back().font == f && runs.back().end == start)
            runs.back().end = i;
        else
            runs.push_back({f, start, i});
    }
}

int max_ascent(const FontSet& set) {
    int a = 0;
    for (size_t f = 0; f < set.fonts.size(); ++f)
        if (set.present[f]) a = std::max(a, set.ascents[f]);
    return a;
}

int primary_height(const FontSet& set) {
    for (size_t f = 0; f < set.fonts.size(); ++f)
        if (set.present[f]) return set.heights[f];
    return set.size;
}

Vector2i measure_set(FontSet& set, std::string_view text) {
    static std::vector<Run> runs;
    static std::string piece;
    split_runs(set, text, runs);
    // The same box `render_surface` makes: runs side by side on the deepest ascent, so a
    // string measures alike before and after it was first drawn.
    const int ascent = max_ascent(set);
    int w = 0, h = 0;
    for (const Run& r : runs) {
        piece.assign(text.substr(r.begin, r.end - r.begin));
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(set.fonts[r.font], piece.c_str(), &rw, &rh) != 0) continue;
        w += rw;
        h = std::max(h, ascent - TTF_FontAscent(set.fonts[r.font]) + rh);
    }
    return {w, h > 0 ? h : primary_height(set)};
}

size_t code_point_floor(std::string_view s, size_t n) {
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

constexpr std::string_view ELLIPSIS = "…";

// A line over the byte limit is drawn as its first MAX_LINE_BYTES and "…", so that shorter
// form also names it in the cache: a huge string is never kept, hashed only once.
std::string_view cache_key(std::string_view text, std::string& storage) {
    if (text.size() <= TextRenderer::MAX_LINE_BYTES) return text;
    storage.assign(text.substr(0, code_point_floor(text, TextRenderer::MAX_LINE_BYTES)));
    storage += ELLIPSIS;
    return storage;
}

// What is drawn of a line (its key): itself when within both limits, else the longest
// prefix that fits the width with "…" after it. `size` gets the drawn size.
std::string_view fit_line(FontSet& set, std::string_view key, std::string& storage, Vector2i& size) {
    const bool cut = key.size() > TextRenderer::MAX_LINE_BYTES;
    if (!cut) {
        size = measure_set(set, key);
        if (size.x <= TextRenderer::MAX_LINE_WIDTH) return key;
    }
    const std::string_view body = cut ? key.substr(0, key.size() - ELLIPSIS.size()) : key;
    auto fits = [&](size_t n) {
        storage.assign(body.substr(0, n));
        storage += ELLIPSIS;
        size = measure_set(set, storage);
        return size.x <= TextRenderer::MAX_LINE_WIDTH;
    };
    size_t lo = 0;
    size_t hi = body.size();
    if (!cut || !fits(hi)) {
        while (hi - lo > 1) {
            const size_t mid = code_point_floor(body, lo + (hi - lo) / 2);
            if (mid <= lo) break;
            (fits(mid) ? lo : hi) = mid;
        }
        fits(lo);
    }
    return storage;
}

// Renders every run white onto one surface; null for empty text or without fonts.
SDL_Surface* render_surface(FontSet& set, std::string_view text) {
    std::vector<Run> runs;
    split_runs(set, text, runs);
    if (runs.empty()) return nullptr;
    const int ascent = max_ascent(set);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
    for (const Run& r : runs) {
        const std::string piece(text.substr(r.begin, r.end - r.begin));
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(set.fonts[r.font], piece.c_str(), SDL_Color{255, 255, 255, 255});
        parts.push_back(s);
        if (!s) continue;
        width += s->w;
        height = std::max(height, ascent - TTF_FontAscent(set.fonts[r.font]) + s->h);
    }
    SDL_Surface* out = nullptr;
    if (width > 0 && height > 0)
        out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        int x = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* s = parts[i];
            if (!s) continue;
            SDL_Rect dst{x, ascent - TTF_FontAscent(set.fonts[runs[i].font]), s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, out, &dst);
            x += s->w;
        }
    }
    for (SDL_Surface* s : parts)
        if (s) SDL_FreeSurface(s);
    return out;
}

// The alpha of every pixel of a rendering (white glyphs: the alpha is all it holds).
std::vector<uint8_t> coverage(SDL_Surface* s) {
    std::vector<uint8_t> out;
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(s) != 0) return out;
    out.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            out[static_cast<size_t>(y * s->w + x)] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    return out;
}

std::shared_ptr<Texture> to_texture(SDL_Surface* s, std::string_view name) {
    if (!s) return nullptr;
    SDL_Texture* t = nullptr;
    if (SDL_Renderer* r = RenderDevice::renderer()) {
        t = SDL_CreateTextureFromSurface(r, s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    auto tex = std::make_shared<Texture>(s->w, s->h, t, std::string(name));
    SDL_FreeSurface(s);
    return tex;
}

// Everything a kept string holds: its images, the one outlined image made later, and the
// coverage kept to make it.
size_t pixel_bytes(const TextRenderer::Rendered& r) {
    size_t bytes = r.fill_mask.size() + r.outline_mask.size();
    for (const auto* t : {r.fill.get(), r.outline.get(), r.both.get()})
        if (t) bytes += static_cast<size_t>(t->get_width()) * static_cast<size_t>(t->get_height()) * 4;
    return bytes;
}

// Strings drawn in the last EVICT_AGE frames stay, so what is on screen never re-renders.
void evict_if_full() {
    if (g_cached <= MAX_CACHED && g_cached_bytes <= MAX_CACHED_BYTES) return;
    forget_recent_look_ups();
    for (auto& set : g_sets) {
        for (auto it = set->cache.begin(); it != set->cache.end();) {
            if (it->second.last_used + EVICT_AGE < g_frame) {
                g_cached_bytes -= pixel_bytes(it->second);
                it = set->cache.erase(it);
                --g_cached;
            } else {
                ++it;
            }
        }
    }
}

}  // namespace

std::vector<std::string> TextRenderer::default_font_chain() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"};
}

void TextRenderer::set_font_chain(std::vector<std::string> full_paths) {
    shutdown();
    g_chain = std::move(full_paths);
    g_logged_missing.assign(g_chain.size(), false);
}

const std::vector<std::string>& TextRenderer::font_chain() {
    return g_chain;
}

Vector2i TextRenderer::measure(std::string_view text, int font_size, int style) {
    FontSet& set = font_set(font_size, 0, style);
    if (text.empty()) return {0, primary_height(set)};
    std::string key_storage;
    const std::string_view key = cache_key(text, key_storage);
    if (auto it = set.cache.find(key); it != set.cache.end()) return it->second.size;
    if (auto it = set.measured.find(key); it != set.measured.end()) return it->second;
    if (set.measured.size() >= MAX_MEASURED) set.measured.clear();
    std::string shown;
    Vector2i size;
    fit_line(set, key, shown, size);
    set.measured.emplace(std::string(key), size);
    return size;
}

int TextRenderer::line_height(int font_size) {
    return primary_height(font_set(font_size, 0));
}

int TextRenderer::font_index_for(char32_t code_point, int font_size) {
    FontSet& set = font_set(font_size, 0);
    for (size_t f = 0; f < set.fonts.size(); ++f)
        if (font_of(set, f) && TTF_GlyphIsProvided32(set.fonts[f], code_point)) return static_cast<int>(f);
    return -1;
}

const TextRenderer::Rendered& TextRenderer::render(std::string_view text, int font_size, int outline_px,
                                                   int style) {
    FontSet& set = font_set(font_size, 0, style);
    outline_px = std::clamp(outline_px, 0, 64);
    // One outline width is kept per string and size; asking for another re-renders.
    const auto keeps = [outline_px](const Rendered& r) {
        return outline_px == 0 || r.outline_px == outline_px;
    };
    RecentLookUp& recent = recent_slot(text, set);
    if (!text.empty() && recent.data == text.data() && recent.size == text.size() && recent.set == &set &&
        std::memcmp(recent.key->data(), text.data(), text.size()) == 0 && keeps(*recent.rendered)) {
        recent.rendered->last_used = g_frame;
        return *recent.rendered;
    }
    std::string key_storage;
    const std::string_view key = cache_key(text, key_storage);
    if (auto it = set.cache.find(key); it != set.cache.end()) {
        Rendered& r = it->second;
        if (keeps(r)) {
            r.last_used = g_frame;
            if (key.data() == text.data()) recent = {text.data(), text.size(), &set, &it->first, &r};
            return r;
        }
    }
    evict_if_full();
    Rendered r;
    std::string shown_storage;
    const std::string_view shown = fit_line(set, key, shown_storage, r.size);
    r.last_used = g_frame;
    if (RenderDevice::renderer()) {
        SDL_Surface* fill = render_surface(set, shown);
        if (outline_px > 0) r.fill_mask = coverage(fill);
        r.fill = to_texture(fill, shown);
        if (r.fill) r.size = r.fill->get_size();
        if (outline_px > 0) {
            SDL_Surface* outline = render_surface(font_set(font_size, outline_px, style), shown);
            r.outline_mask = coverage(outline);
            r.outline = to_texture(outline, shown);
            r.outline_px = outline_px;
        }
    } else {
        r.outline_px = std::max(0, outline_px);
    }
    g_cached_bytes += pixel_bytes(r);
    auto [it, inserted] = set.cache.try_emplace(std::string(key));
    if (inserted) {
        ++g_cached;
    } else {
        g_cached_bytes -= pixel_bytes(it->second);
    }
    it->second = std::move(r);
    if (key.data() == text.data())
        recent_slot(text, set) = {text.data(), text.size(), &set, &it->first, &it->second};
    return it->second;
}

const Texture* TextRenderer::outlined(const Rendered& r, Color fill, Color outline) {
    if (!r.fill || !r.outline) return nullptr;
    if (r.both && r.both_fill == fill && r.both_outline == outline) {
        r.both_used = g_frame;
        return r.both.get();
    }
    // The colours first asked for keep the image while they are drawn; others draw as two.
    if (r.both && r.both_used + 1 >= g_frame) return nullptr;
    for (float v : {fill.r, fill.g, fill.b, fill.a, outline.r, outline.g, outline.b, outline.a})
        if (!(v >= 0.0f && v <= 1.0f)) return nullptr;
    const int fw = r.fill->get_width(), fh = r.fill->get_height();
    const int ow = r.outline->get_width(), oh = r.outline->get_height();
    if (r.fill_mask.size() != static_cast<size_t>(fw) * fh ||
        r.outline_mask.size() != static_cast<size_t>(ow) * oh || ow < fw || oh < fh)
        return nullptr;
    // The glyphs lie centred on the outline, as the two copies place them.
    const int dx = (ow - fw) / 2, dy = (oh - fh) / 2;
    Image image(ow, oh);
    std::vector<uint8_t>& px = image.data();
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            const int fx = x - dx, fy = y - dy;
            const float f = fx >= 0 && fy >= 0 && fx < fw && fy < fh
                                ? r.fill_mask[static_cast<size_t>(fy * fw + fx)] / 255.0f * fill.a
                                : 0.0f;
            const float o = r.outline_mask[static_cast<size_t>(y * ow + x)] / 255.0f * outline.a;
            // The glyphs over the outline: what blending the outline and then the glyphs leaves.
            const float under = o * (1.0f - f);
            const float a = f + under;
            uint8_t* p = &px[static_cast<size_t>(y * ow + x) * 4];
            if (a <= 0.0f) continue;
            const auto channel = [&](float g, float l) {
                return static_cast<uint8_t>(std::clamp((g * f + l * under) / a, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            p[0] = channel(fill.r, outline.r);
            p[1] = channel(fill.g, outline.g);
            p[2] = channel(fill.b, outline.b);
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    g_cached_bytes -= pixel_bytes(r);
    r.both = Texture::from_image(image, r.fill->get_name() + " (outlined)");
    g_cached_bytes += pixel_bytes(r);
    r.both_fill = fill;
    r.both_outline = outline;
    r.both_used = g_frame;
    return r.both && r.both->sdl() ? r.both.get() : nullptr;
}

void TextRenderer::next_frame() {
    ++g_frame;
}

size_t TextRenderer::cached_count() {
    return g_cached;
}

size_t TextRenderer::cached_bytes() {
    return g_cached_bytes;
}

size_t TextRenderer::open_font_count() {
    size_t open = 0;
    for (const auto& set : g_sets)
        open += static_cast<size_t>(
            std::count_if(set->fonts.begin(), set->fonts.end(), [](TTF_Font* f) { return f != nullptr; }));
    return open;
}

bool TextRenderer::close_idle_fonts() {
    ++g_loop_frame;
    if (g_loop_frame < g_next_idle_check) return false;
    bool closed = false;
    g_next_idle_check = UINT64_MAX;
    for (auto& set : g_sets) {
        const bool open =
            std::any_of(set->fonts.begin(), set->fonts.end(), [](TTF_Font* f) { return f != nullptr; });
        if (!open) continue;
        if (set->used + FONT_IDLE_FRAMES >= g_loop_frame) {
            g_next_idle_check = std::min(g_next_idle_check, set->used + FONT_IDLE_FRAMES + 1);
            continue;
        }
        for (TTF_Font*& f : set->fonts) {
            if (!f) continue;
            TTF_CloseFont(f);
            f = nullptr;
            closed = true;
        }
    }
    return closed;
}

void TextRenderer::shutdown() {
    for (auto& set : g_sets)
        for (TTF_Font* f : set->fonts)
            if (f) TTF_CloseFont(f);
    g_sets.clear();
    forget_recent_look_ups();
    g_last_set = nullptr;
    g_next_idle_check = 0;
    g_cached = 0;
    g_cached_bytes = 0;
}
