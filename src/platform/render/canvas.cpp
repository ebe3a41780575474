// Canvas calls on SDL_Renderer: axis-aligned copies where the transform allows (the fast path
// of the software renderer), geometry for rotation, lines, discs and per-vertex colour.
#include "platform/render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/render/image.h"
#include "platform/render/light_map.h"
#include "platform/render/render_device.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture.h"

namespace {
// Text rendered sharp under a scale up to this many pixels tall; larger is stretched instead.
constexpr double MAX_SHARP_TEXT_SIZE = 256.0;
// Textures drawn scaled over at least this many pixels keep a copy at that size: a scaled copy
// of a screen-sized background costs the software renderer several times a plain one.
constexpr int MIN_SCALED_COPY_AREA = 256 * 256;

Uint8 to8(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdl_color(Color c) {
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// Needs at least one point. The rectangle starts at the first point with no size, since growing a
// default rectangle would pull the origin into the result.
Rect2 bounds_of(const Vector2* pts, int n) {
    Rect2 r(pts[0], Vector2());
    for (int i = 1; i < n; ++i) r = r.expand(pts[i]);
    return r;
}

// What a colour holds above 1 per channel, keeping its alpha: the part an additive pass adds.
Color excess_of(Color c) {
    // SDL's additive blend weights the source by its alpha, so keeping alpha fades the excess
    // along with the base pass. (1.5, 0.8, 1.0, 0.5) leaves (0.5, 0, 0, 0.5).
    return Color(std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), c.a);
}

bool has_excess(Color c) {
    return c.r > 1.0f || c.g > 1.0f || c.b > 1.0f;
}

// The square root of the determinant's size is the geometric mean of the two axis scales: 2 by 8
// gives 4. Rotation leaves it unchanged, and taking the absolute value keeps a mirrored transform
// from asking for the root of a negative number.
double transform_scale(const Transform2D& t) {
    return std::sqrt(std::fabs(t.x.x * t.y.y - t.x.y * t.y.x));
}

// A draw call's fingerprint: every value that decides its pixels, mixed into 64 bits.
struct StampKey {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    StampKey& add(uint64_t v) {
        // The running hash is shifted into each step, so order counts: the same values added in
        // another order give another key. Both sides of a comparison must therefore add their
        // values in the same sequence.
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return *this;
    }
    // Doubles enter by their exact bits, with no tolerance. A coordinate that moves by the
    // smallest step changes the key, and so does 0.0 turning into -0.0.
    StampKey& add(double v) { return add(std::bit_cast<uint64_t>(v)); }
    // Going through uint32_t keeps a negative int from being sign-extended: -1 enters as
    // 0xFFFFFFFF, not as 64 set bits.
    StampKey& add(int v) { return add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    StampKey& add(Color c) {
        return add(static_cast<double>(c.r))
            .add(static_cast<double>(c.g))
            .add(static_cast<double>(c.b))
            .add(static_cast<double>(c.a));
    }
    StampKey& add(Vector2 v) { return add(v.x).add(v.y); }
    StampKey& add(const Rect2& r) { return add(r.position).add(r.size); }
    StampKey& add(std::string_view text) {
        // std::hash gives equal results for equal text only within one run of the program, so
        // these keys must not be stored and compared with those of a later run.
        return add(static_cast<uint64_t>(std::hash<std::string_view>()(text)));
    }
    // The texture enters by its id, with 0 for none, not by its address or its pixels. Pixels that
    // change under the same id leave the key as it was.
    StampKey& add(const Texture* t) { return add(t ? t->get_id() : uint64_t{0}); }
};

// These go to stamp() as its kind, where other calls pass a DrawCommand::Kind cast to int. They
// must stay clear of the values of that enum, or different sorts of call would start from the same
// key.
constexpr int STAMP_TEXT = 100;
constexpr int STAMP_AREA = 101;

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer) : _r(renderer) {}

Canvas::~Canvas() = default;

// Aligned means that both off-diagonal terms vanish, so mirroring and uneven scaling still
// qualify, while a quarter turn does not. The tolerance absorbs what sine and cosine leave behind:
// a half turn has a sine of about 1e-16 and counts as aligned.
void Canvas::set_transform(const Transform2D& t) {
    _xform = t;
    _axis_aligned = std::fabs(t.x.y) < 1e-9 && std::fabs(t.y.x) < 1e-9;
}

// The top of the stack is enough, because push_clip_rect() has already cut each entry down to the
// one below it and, at the bottom, to the viewport.
Rect2 Canvas::get_screen_clip() const {
    if (!_clips.empty()) return _clips.back();
    return Rect2(0, 0, _viewport.x, _viewport.y);
}

// Takes the four corners of the screen clip back through the inverse transform and bounds them.
// Under a rotation the result is larger than what is really visible, so it suits skipping things
// outside it but not exact clipping.
Rect2 Canvas::get_visible_local_rect() const {
    const Rect2 s = get_screen_clip();
    const Transform2D inv = _xform.affine_inverse();
    const Vector2 pts[4] = {inv.xform(s.position), inv.xform(Vector2(s.end().x, s.position.y)),
                            inv.xform(s.end()), inv.xform(Vector2(s.position.x, s.end().y))};
    return bounds_of(pts, 4);
}

Rect2 Canvas::whole_pixels(const Rect2& screen) {
    // A pixel is covered when its centre lies inside, as a GPU rasterises. The software renderer
    // would truncate position and size apart, which leaves a pixel uncovered between neighbours
    // whenever their fractions add past one (most frames of a walk at a zoom of 1.1), and
    // near a whole pixel a float's rounding does the same at any zoom; edges found here in
    // double are whole numbers, which it takes as they are.
    const auto edge = [](double v) { return std::ceil(v - 0.5); };
    // Neighbours that share an edge get the same whole number for it. A span from 10.3 to 15.7
    // gives ceil(9.8) = 10 and ceil(15.2) = 16, and a span that starts at 15.7 starts at 16 as
    // well.
    const double x0 = edge(screen.position.x), y0 = edge(screen.position.y);
    // Something thinner than a pixel may cover no pixel centre: 10.6 to 10.9 gives 11 for both
    // edges. The max widens it to one pixel so that it does not flicker out as it moves, while a
    // size of zero stays empty.
    const double x1 = std::max(edge(screen.end().x), screen.size.x > 0 ? x0 + 1 : x0);
    const double y1 = std::max(edge(screen.end().y), screen.size.y > 0 ? y0 + 1 : y0);
    return Rect2(x0, y0, x1 - x0, y1 - y0);
}

// True means that the call can be dropped. The draw methods ask before they record, stamp or draw,
// so a culled call leaves no trace in the lists either.
bool Canvas::cull(const Rect2& screen) const {
    const Rect2 clip = get_screen_clip();
    // The comparisons are strict, so a rectangle that just touches the clip's edge is dropped.
    // Testing for overlap and negating it also drops a rectangle with a NaN coordinate, for which
    // each comparison is false.
    if (!(screen.position.x < clip.end().x && clip.position.x < screen.end().x &&
          screen.position.y < clip.end().y && clip.position.y < screen.end().y))
        return true;
    // Without a damage list the whole view is redrawn. The list is in screen pixels, which mean
    // nothing inside a texture target, so it is ignored there. A list that is present but empty
    // culls everything on screen.
    if (!_damage || _in_target) return false;
    for (const Rect2i& d : *_damage)
        if (screen.intersects(Rect2(d.position.x, d.position.y, d.size.x, d.size.y))) return false;
    return true;
}

// Appends a fingerprint together with the screen area it applies to; it draws nothing. `extra`
// carries what the other arguments do not show, such as the texture or the turned corners, and
// `grow` widens the area for pixels that fall outside `screen`, such as a text outline.
void Canvas::stamp(int kind, const Rect2& screen, Color color, uint64_t extra, bool snapped, double grow) {
    if (!_stamps) return;
    StampKey key;
    key.add(kind).add(color).add(extra);
    // A snapped call lands on whole pixels, so the key uses those: a 5 wide rectangle moved from
    // 10.1 to 10.3 still covers pixels 10 to 15 and keeps its key. Other calls use the exact
    // position, as a fraction can change their pixels.
    if (snapped) {
        key.add(whole_pixels(screen));
    } else {
        key.add(screen);
    }
    // A clip changes what a call leaves on screen, so the clip it is drawn under is part of it.
    if (!_clips.empty()) key.add(_clips.back());
    const Rect2 g = screen.grow(grow);
    // The area is rounded outwards, floor for the start and ceil for the end, whereas the key
    // above may hold the snapped edges. The two serve different ends and need not agree.
    const int x0 = static_cast<int>(std::floor(g.position.x)),
              y0 = static_cast<int>(std::floor(g.position.y));
    const int x1 = static_cast<int>(std::ceil(g.end().x)), y1 = static_cast<int>(std::ceil(g.end().y));
    _stamps->push_back(DrawStamp{key.h, Rect2i(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0))});
}

// Runs `draw` once for each damaged rectangle that `screen` touches, with SDL's clip narrowed to
// it. `draw` may thus run several times or not at all, so it has to set the blend modes and
// colours it relies on itself. Damage rectangles that overlapped would blend a translucent call
// twice where they meet.
template <class F>
void Canvas::each_damage(const Rect2& screen, F&& draw) {
    if (!_damage || _in_target) {
        draw();
        return;
    }
    // The clip is rounded outwards as in apply_clip(), so a call covers the same pixels whether or
    // not a damage list is in use.
    const Rect2 clip = get_screen_clip();
    const int cx0 = static_cast<int>(std::floor(clip.position.x)),
              cy0 = static_cast<int>(std::floor(clip.position.y));
    const Rect2i outer(cx0, cy0, static_cast<int>(std::ceil(clip.end().x)) - cx0,
                       static_cast<int>(std::ceil(clip.end().y)) - cy0);
    for (const Rect2i& d : *_damage) {
        if (!screen.intersects(Rect2(d.position.x, d.position.y, d.size.x, d.size.y))) continue;
        // Setting SDL's clip replaces the current one, so the pushed clip has to be cut into each
        // damage rectangle here. An empty result is skipped, as SDL would not treat a zero-sized
        // rectangle as clipping everything.
        const Rect2i r = d.intersection(outer);
        if (r.size.x <= 0 || r.size.y <= 0) continue;
        const SDL_Rect sr{r.position.x, r.position.y, r.size.x, r.size.y};
        SDL_RenderSetClipRect(_r, &sr);
        draw();
    }
    // The loop leaves SDL clipped to the last damage rectangle. Without this, a later call that
    // bypasses each_damage() would be confined to it.
    apply_clip();
}

void Canvas::record(DrawCommand::Kind kind, const Rect2& screen, Color color, const Texture* tex,
                    Rect2 source, bool fh, bool fv) {
    // The draw methods call this before they test `_r`, so a canvas without a renderer still fills
    // the list. The rectangle is in screen pixels and the colour already includes the canvas's
    // modulate.
    if (!_recording) return;
    DrawCommand c;
    c.kind = kind;
    c.item = _item;
    c.texture = tex;
    c.rect = screen;
    c.source = source;
    c.color = color;
    c.canvas_layer = _layer;
    c.flip_h = fh;
    c.flip_v = fv;
    _recording->push_back(std::move(c));
}

// Brings SDL's clip in line with the top of the stack. Code that changes the render target or the
// clip directly calls this afterwards. Inside a target it does nothing, because the stack holds
// screen coordinates; end_target() calls it again.
void Canvas::apply_clip() {
    if (!_r || _in_target) return;
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_r, nullptr);
        return;
    }
    const Rect2& c = _clips.back();
    const int x0 = static_cast<int>(std::floor(c.position.x)),
              y0 = static_cast<int>(std::floor(c.position.y));
    const int x1 = static_cast<int>(std::ceil(c.end().x)), y1 = static_cast<int>(std::ceil(c.end().y));
    // An empty clip must still clip everything, which SDL reads a zero-sized rect as not doing.
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    // An empty clip becomes a single pixel that lies off the screen, so nothing drawn on screen
    // passes it.
    if (x1 <= x0 || y1 <= y0) r = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(_r, &r);
}

// The clip is kept in screen pixels, so a transform set later does not move it. Under a rotation
// it is the upright box around the turned rectangle, not the turned rectangle itself. Each push
// needs its own pop_clip_rect().
void Canvas::push_clip_rect(Rect2 local_rect) {
    const Vector2 pts[4] = {
        _xform.xform(local_rect.position), _xform.xform(Vector2(local_rect.end().x, local_rect.position.y)),
        _xform.xform(local_rect.end()), _xform.xform(Vector2(local_rect.position.x, local_rect.end().y))};
    Rect2 r = bounds_of(pts, 4);
    const Rect2 outer = get_screen_clip();
    const double x0 = std::max(r.position.x, outer.position.x), y0 = std::max(r.position.y, outer.position.y);
    const double x1 = std::min(r.end().x, outer.end().x), y1 = std::min(r.end().y, outer.end().y);
    // Cutting against the outer clip means that nesting can only shrink the area. Clips that do
    // not meet would give a negative size: 0 to 100 with 120 to 150 yields x0 = 120 and x1 = 100,
    // which the max turns into a width of 0.
    r = Rect2(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
    _clips.push_back(r);
    record(DrawCommand::Kind::CLIP, r, Color());
    apply_clip();
}

void Canvas::pop_clip_rect() {
    // A pop without a matching push is ignored.
    if (_clips.empty()) return;
    _clips.pop_back();
    apply_clip();
}

// Returns a version of the texture already stretched to the size on screen, or nullptr, in which
// case the caller draws from the original. A copy is made on the second consecutive frame at one
// size, then reused until the size changes or set_frame() drops it.
const Texture* Canvas::scaled_copy(const Texture* texture, Rect2 screen, Rect2 source) {
    // Whole-pixel edges make a fractional size come out a pixel shorter or longer as the texture
    // moves (281 or 282 for 281.6); the copy is made at the longer, so it is kept while the texture
    // moves, and a shorter draw takes its top-left part.
    constexpr double SLACK = 1e-6;
    // The slack keeps rounding noise from adding a pixel: 281.0000001 gives 281, while 281.6 still
    // gives 282.
    const int w = static_cast<int>(std::ceil(screen.size.x - SLACK)),
              h = static_cast<int>(std::ceil(screen.size.y - SLACK));
    if (_in_target || !RenderDevice::supports_targets() || w * h < MIN_SCALED_COPY_AREA) return nullptr;
    // At its own size a texture is already a plain copy. One cell of a sheet is turned away below,
    // because the copy holds the whole texture and is found by texture id alone, not by source
    // rectangle.
    if (w == texture->get_width() && h == texture->get_height()) return nullptr;
    if (source != Rect2(0, 0, texture->get_width(), texture->get_height())) return nullptr;
    auto it = std::find_if(_scaled.begin(), _scaled.end(),
                           [&](const ScaledCopy& c) { return c.texture_id == texture->get_id(); });
    if (it == _scaled.end())
        it = _scaled.insert(_scaled.end(),
                            ScaledCopy{texture->get_id(), texture->weak_from_this(), nullptr, {}, 0, 0});
    ScaledCopy& copy = *it;
    // The SDL texture behind the copy is tested too, as the wrapper can outlive it. A copy without
    // one is made again further down.
    if (copy.texture && copy.texture->sdl() && copy.texture->get_size() == Vector2i(w, h)) {
        copy.last_drawn = _frame;
        return copy.texture.get();
    }
    // A size seen for one frame only (a zoom under way) is drawn scaled; one kept into the next
    // frame is worth a copy.
    const Vector2i size(w, h);
    // Say the size is new in frame 10: it is noted and the original is drawn. In frame 11 the test
    // 10 + 1 < 11 fails, so the copy gets made. Had the next draw come in frame 12, 11 < 12 would
    // start the wait over.
    if (copy.seen_size != size || copy.seen_frame + 1 < _frame) {
        copy.seen_size = size;
        copy.seen_frame = _frame;
        return nullptr;
    }
    // A second draw within the frame that first saw this size does not count as the size having
    // lasted.
    if (copy.seen_frame == _frame) return nullptr;
    auto made = Texture::create_target(w, h, texture->get_name() + " (scaled)");
    SDL_Texture* src = texture->sdl();
    if (!made || !made->sdl() || !src) return nullptr;
    // Making the copy interrupts drawing to the screen, so the target is remembered here and put
    // back below, followed by the clip that was cleared for the stretch.
    SDL_Texture* previous = SDL_GetRenderTarget(_r);
    SDL_SetRenderTarget(_r, made->sdl());
    SDL_RenderSetClipRect(_r, nullptr);
    // Without blending, the texture's alpha goes into the copy as it is. The colour and alpha mods
    // are reset because an earlier draw may have left its tint on the texture, which would be
    // baked into the copy and then applied again on drawing.
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    SDL_RenderCopy(_r, src, nullptr, nullptr);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_r, previous);
    apply_clip();
    // Passing the flag on lets copy_texture() draw the copy of an opaque texture unblended, as it
    // would the original.
    made->set_opaque(texture->is_opaque());
    copy.texture = std::move(made);
    copy.last_drawn = _frame;
    return copy.texture.get();
}

// Paints a figure once into a texture of its own and copies that on later calls. `paint` does not
// run while the entry exists, so the key must change with whatever decides the figure's looks, the
// size of `bounds` included.
void Canvas::draw_cached(std::string_view key, Rect2 bounds, const std::function<void(Canvas&)>& paint) {
    // Compared exactly: the cached pixels are right only for a pure move. With a zoom or a turn
    // the figure is painted directly, so its parts are drawn at their real size instead of being
    // stretched from the copy.
    const bool plain_move = _axis_aligned && _xform.x == Vector2(1.0, 0.0) && _xform.y == Vector2(0.0, 1.0);
    const int w = static_cast<int>(bounds.size.x), h = static_cast<int>(bounds.size.y);
    // A modulate other than the default also goes the direct way, as the stored picture is painted
    // without this canvas's tint.
    if (!_r || _in_target || !RenderDevice::supports_targets() || !plain_move || _modulate != Color() ||
        w < 1 || h < 1) {
        paint(*this);
        return;
    }
    auto it = _cached.find(key);
    // An entry whose SDL texture has gone is painted anew, and insert_or_assign() below replaces
    // it under the same key.
    if (it == _cached.end() || !it->second.texture || !it->second.texture->sdl()) {
        std::shared_ptr<Texture> made = Texture::create_target(w, h, std::string(key));
        if (!made || !made->sdl()) {
            paint(*this);
            return;
        }
        // A separate canvas does the painting, so this one's transform and clip stack stay
        // untouched while `paint` sets its own.
        Canvas into(_r);
        into.set_viewport_size({w, h});
        into.begin_target(made.get(), Color(0, 0, 0, 0));
        // Moves the corner of `bounds` to the target's (0, 0). With bounds at (-20, -60), a point
        // at (-20, -60) lands on pixel (0, 0) and the figure's origin on (20, 60).
        into.set_transform(Transform2D(Vector2(1.0, 0.0), Vector2(0.0, 1.0), -bounds.position));
        paint(into);
        into.end_target();
        // The other canvas left the screen unclipped.
        apply_clip();
        // The target was cleared to full transparency, so the copy must be blended and must not
        // count as opaque; otherwise the empty parts would overwrite the background.
        SDL_SetTextureBlendMode(made->sdl(), SDL_BLENDMODE_BLEND);
        made->set_opaque(false);
        it = _cached.insert_or_assign(std::string(key), CachedFigure{std::move(made), _frame}).first;
    }
    it->second.last_drawn = _frame;
    // Drawn at the truncated size of the texture, not at that of `bounds`, so it stays pixel for
    // pixel: bounds 40.6 wide give a texture, and a copy, 40 wide.
    draw_texture_rect(it->second.texture.get(), Rect2(bounds.position, Vector2(w, h)));
}

// The number must rise by one per drawn frame: scaled_copy() uses it to tell whether a size lasted
// into the next frame, and the limits below count ages in it.
void Canvas::set_frame(uint64_t frame) {
    _frame = frame;
    // A background no longer drawn (the login screen gone) gives its copy back.
    std::erase_if(_scaled, [&](const ScaledCopy& c) {
        // An entry that still waits for its size to settle has no useful `last_drawn`, so the
        // later of the two frames counts. Otherwise it could be dropped before its copy is made.
        return std::max(c.last_drawn, c.seen_frame) + SCALED_COPY_KEEP_FRAMES < frame;
    });
    release_copies_of_freed_textures();
    // Likewise a figure whose looks left the view (a villager walked off, a crowd went home).
    std::erase_if(_cached, [&](const auto& entry) {
        return entry.second.last_drawn + CACHED_FIGURE_KEEP_FRAMES < frame;
    });
}

void Canvas::release_copies_of_freed_textures() {
    // An empty weak pointer never pointed at a shared texture; one that expired did.
    const std::weak_ptr<const Texture> never;
    std::erase_if(_scaled, [&](const ScaledCopy& c) {
        // expired() is true both for a freed texture and for one that no shared_ptr ever owned.
        // Comparing the owner with an empty weak pointer, in both directions, tells them apart:
        // only the freed one differs. The other kind is left to the age limit in set_frame().
        return c.source.expired() && (c.source.owner_before(never) || never.owner_before(c.source));
    });
}

// The result can be nullptr for a listed texture too, while its size has yet to last into a second
// frame.
const Texture* Canvas::get_scaled_copy(const Texture* texture) const {
    for (const ScaledCopy& c : _scaled)
        if (texture && c.texture_id == texture->get_id()) return c.texture.get();
    return nullptr;
}

void Canvas::copy_texture(const Texture* texture, Rect2 screen, Rect2 source, Color c, bool flip_h,
                          bool flip_v) {
    if (!_r || !texture || !texture->sdl()) return;
    // The choice of a copy uses the exact size and the drawing the snapped one. At 281.6 wide the
    // copy has 282 pixels, and a draw that snaps to 281 takes 281 of them unscaled. If snapping
    // gives more pixels than the copy has, the original is stretched instead.
    const Rect2 pixels = whole_pixels(screen);
    if (const Texture* scaled = scaled_copy(texture, screen, source);
        scaled && pixels.size.x <= scaled->get_width() && pixels.size.y <= scaled->get_height()) {
        texture = scaled;
        source = Rect2(Vector2(), pixels.size);
    }
    SDL_Texture* t = texture->sdl();
    const SDL_FRect dst{static_cast<float>(pixels.position.x), static_cast<float>(pixels.position.y),
                        static_cast<float>(pixels.size.x), static_cast<float>(pixels.size.y)};
    const SDL_Rect src{static_cast<int>(source.position.x), static_cast<int>(source.position.y),
                       static_cast<int>(source.size.x), static_cast<int>(source.size.y)};
    const int flip = (flip_h ? SDL_FLIP_HORIZONTAL : 0) | (flip_v ? SDL_FLIP_VERTICAL : 0);
    const Color extra = excess_of(c);
    // The blend mode and mods are set inside the callback because it can run once per damage
    // rectangle, and the overbright pass changes them at the end of each run.
    each_damage(screen, [&] {
        SDL_SetTextureBlendMode(
            t, _replace || (texture->is_opaque() && c.a >= 1.0f) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, to8(c.r), to8(c.g), to8(c.b));
        SDL_SetTextureAlphaMod(t, to8(c.a));
        if (flip)
            SDL_RenderCopyExF(_r, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(_r, t, &src, &dst);
        // Overbright modulate: what lies above 1 is added on top in a second pass.
        if (has_excess(c)) {
            // A colour mod can darken but not brighten. With red at 1.5 the first pass draws at
            // 255, and this one adds the remaining 0.5 as 128. Alpha keeps the value set above.
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
            SDL_SetTextureColorMod(t, to8(extra.r), to8(extra.g), to8(extra.b));
            if (flip)
                SDL_RenderCopyExF(_r, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyF(_r, t, &src, &dst);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    });
}

// Draws the triangles that the caller has put in `_verts`. With `indices` null, each three
// vertices in a row form one triangle. `_additive` takes precedence over `_replace`, so callers
// must reset it after an overbright pass.
void Canvas::geometry(const Texture* texture, int vertex_count, const int* indices, int index_count) {
    if (!_r) return;
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    // A texture without its SDL side draws nothing. Passing null on would paint the shape as a
    // plain coloured one.
    if (texture && !t) return;
    const SDL_BlendMode mode = _additive  ? SDL_BLENDMODE_ADD
                               : _replace ? SDL_BLENDMODE_NONE
                                          : SDL_BLENDMODE_BLEND;
    if (t) {
        SDL_SetTextureBlendMode(t, mode);
        // The tint travels in the vertices here. A mod left on the texture by copy_texture() would
        // multiply in a second time.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // SDL takes the blend mode of untextured geometry from the renderer and that of textured
    // geometry from the texture, so both are set.
    SDL_SetRenderDrawBlendMode(_r, mode);
    Rect2 bounds;
    // The bounds serve just to pick damage rectangles, so they are not worked out without a list.
    // The extra pixel allows for edges that rasterise slightly outside the float corners.
    if (_damage && vertex_count > 0) {
        bounds = Rect2(Vector2(_verts[0].position.x, _verts[0].position.y), Vector2());
        for (int i = 1; i < vertex_count; ++i)
            bounds = bounds.expand(Vector2(_verts[static_cast<size_t>(i)].position.x,
                                           _verts[static_cast<size_t>(i)].position.y));
        bounds = bounds.grow(1.0);
    }
    each_damage(bounds,
                [&] { SDL_RenderGeometry(_r, t, _verts.data(), vertex_count, indices, index_count); });
    if (t && _additive) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

// Corners go round the outline, in the same order as `uvs`, since the triangles 0-1-2 and 0-2-3
// share the diagonal from 0 to 2. `_verts` is a buffer shared by the shape methods, so its earlier
// contents are lost.
void Canvas::quad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color) {
    _verts.resize(4);
    const SDL_Color c = sdl_color(color);
    for (int i = 0; i < 4; ++i)
        _verts[i] = SDL_Vertex{{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)},
                               c,
                               {static_cast<float>(uvs[i].x), static_cast<float>(uvs[i].y)}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    geometry(texture, 4, idx, 6);
}

void Canvas::triangle(const Texture* texture, const Vector2 corners[3], const Vector2 uvs[3], Color color) {
    _verts.resize(3);
    const SDL_Color c = sdl_color(color);
    for (int i = 0; i < 3; ++i)
        _verts[i] = SDL_Vertex{{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)},
                               c,
                               {static_cast<float>(uvs[i].x), static_cast<float>(uvs[i].y)}};
    geometry(texture, 3, nullptr, 0);
}

namespace {
constexpr double PLAIN_FILL_MIN_WIDTH = 128.0;
}  // namespace

void Canvas::draw_rect(Rect2 rect, Color color, bool filled, double width) {
    const Color c = _modulate * color;
    if (c.a <= 0.0f) return;
    if (!filled) {
        const double w = std::max(width, 0.0);
        const Vector2 a = rect.position, b(rect.end().x, rect.position.y), d = rect.end(),
                      e(rect.position.x, rect.end().y);
        if (_axis_aligned) {
            // The inner calls get `color`, not `c`, since each applies the modulate itself. The
            // sides are shortened by the top and bottom edges, so no corner is painted twice and a
            // translucent outline stays even: a 100 by 50 outline 2 wide has sides 46 tall,
            // starting 2 down.
            draw_rect(Rect2(a.x, a.y, rect.size.x, w), color);
            draw_rect(Rect2(e.x, e.y - w, rect.size.x, w), color);
            draw_rect(Rect2(a.x, a.y + w, w, std::max(0.0, rect.size.y - 2 * w)), color);
            draw_rect(Rect2(b.x - w, b.y + w, w, std::max(0.0, rect.size.y - 2 * w)), color);
        } else {
            // Under a turned transform the edges are lines centred on the rectangle's sides, so
            // half their width lies outside it, unlike the aligned case above, which stays inside.
            draw_line(a, b, color, w);
            draw_line(b, d, color, w);
            draw_line(d, e, color, w);
            draw_line(e, a, color, w);
        }
        return;
    }
    const Vector2 pts[4] = {_xform.xform(rect.position), _xform.xform(Vector2(rect.end().x, rect.position.y)),
                            _xform.xform(rect.end()), _xform.xform(Vector2(rect.position.x, rect.end().y))};
    const Rect2 screen = bounds_of(pts, 4);
    if (cull(screen)) return;
    record(DrawCommand::Kind::RECT, screen, c);
    // Rectangles turned to different angles can share the same bounds, so the corners join the key
    // when the transform is not aligned.
    if (_stamps) {
        StampKey corners;
        if (!_axis_aligned)
            for (const Vector2& p : pts) corners.add(p);
        stamp(static_cast<int>(DrawCommand::Kind::RECT), screen, c, _axis_aligned ? 0 : corners.h,
              _axis_aligned);
    }
    if (!_r) return;
    if (_axis_aligned) {
        const SDL_Color sc = sdl_color(c);
        // A wide opaque fill looks the same unblended, and the software renderer fills it
        // several times faster that way; below about 128 px its plain fill is the slower one.
        const bool plain = sc.a == 255 && screen.size.x >= PLAIN_FILL_MIN_WIDTH;
        const Rect2 pixels = whole_pixels(screen);
        const SDL_FRect fr{static_cast<float>(pixels.position.x), static_cast<float>(pixels.position.y),
                           static_cast<float>(pixels.size.x), static_cast<float>(pixels.size.y)};
        each_damage(screen, [&] {
            SDL_SetRenderDrawBlendMode(_r, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_r, sc.r, sc.g, sc.b, sc.a);
            SDL_RenderFillRectF(_r, &fr);
        });
        return;
    }
    const Vector2 uv[4];
    quad(nullptr, pts, uv, c);
}

void Canvas::draw_texture(const Texture* texture, Vector2 position, Color modulate) {
    if (!texture) return;
    draw_texture_rect(texture, Rect2(position, Vector2(texture->get_width(), texture->get_height())),
                      modulate);
}

void Canvas::draw_texture_rect(const Texture* texture, Rect2 dest, Color modulate, bool flip_h, bool flip_v) {
    if (!texture) return;
    draw_texture_rect_region(texture, dest, Rect2(0, 0, texture->get_width(), texture->get_height()),
                             modulate, flip_h, flip_v);
}

void Canvas::draw_texture_rect_region(const Texture* texture, Rect2 dest, Rect2 source, Color modulate,
                                      bool flip_h, bool flip_v, bool transpose) {
    if (!texture) return;
    const Color c = _modulate * modulate;
    if (c.a <= 0.0f) return;
    if (_axis_aligned && !transpose) {
        Vector2 p0 = _xform.xform(dest.position), p1 = _xform.xform(dest.end());
        // Mirroring puts the far corner first. Swapping restores a positive size, which culling
        // and snapping need, and the mirror moves into the flip flag. A texture already flipped by
        // the caller then comes out unflipped, as two mirrors cancel.
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip_h = !flip_h;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip_v = !flip_v;
        }
        const Rect2 screen(p0, p1 - p0);
        if (cull(screen)) return;
        record(DrawCommand::Kind::TEXTURE, screen, c, texture, source, flip_h, flip_v);
        if (_stamps)
            stamp(static_cast<int>(DrawCommand::Kind::TEXTURE), screen, c,
                  StampKey().add(texture).add(source).add(int{flip_h} * 2 + int{flip_v}).h, true);
        copy_texture(texture, screen, source, c, flip_h, flip_v);
        return;
    }
    // Turned or transposed textures are drawn as geometry. The corners run top-left, top-right,
    // bottom-right, bottom-left before the transform, and the texture coordinates below follow
    // that order.
    const Vector2 pts[4] = {_xform.xform(dest.position), _xform.xform(Vector2(dest.end().x, dest.position.y)),
                            _xform.xform(dest.end()), _xform.xform(Vector2(dest.position.x, dest.end().y))};
    const Rect2 screen = bounds_of(pts, 4);
    if (cull(screen)) return;
    record(DrawCommand::Kind::TEXTURE, screen, c, texture, source, flip_h, flip_v);
    if (_stamps) {
        StampKey k;
        // The three flags take separate bits, so each combination gives its own number from 0 to
        // 7.
        k.add(texture).add(source).add(int{flip_h} * 4 + int{flip_v} * 2 + int{transpose});
        for (const Vector2& p : pts) k.add(p);
        stamp(static_cast<int>(DrawCommand::Kind::TEXTURE), screen, c, k.h, false);
    }
    // Geometry takes texture coordinates as fractions of the texture: a cell from 32 to 64 in a
    // sheet 128 wide gives 0.25 to 0.5. The max keeps an empty texture from dividing by zero.
    const double tw = std::max(1, texture->get_width()), th = std::max(1, texture->get_height());
    double u0 = source.position.x / tw, u1 = source.end().x / tw;
    double v0 = source.position.y / th, v1 = source.end().y / th;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Transposing swaps the texture's axes: top-right takes bottom-left's texel and back.
    if (transpose) std::swap(uv[1], uv[3]);
    const auto emit = [&](Color col) {
        if (!transpose) {
            quad(texture, pts, uv, col);
            return;
        }
        // SDL turns a rectangular quad back into a plain copy, which cannot transpose; two
        // separate triangles keep the texture coordinates as given.
        const Vector2 a[3] = {pts[0], pts[1], pts[2]}, ua[3] = {uv[0], uv[1], uv[2]};
        const Vector2 b[3] = {pts[0], pts[2], pts[3]}, ub[3] = {uv[0], uv[2], uv[3]};
        triangle(texture, a, ua, col);
        triangle(texture, b, ub, col);
    };
    emit(c);
    // Overbright, as for plain copies: the excess over 1 is added in a second pass.
    const Color extra = excess_of(c);
    if (has_excess(c)) {
        // The flag reaches geometry() through quad() and triangle(), and is cleared at once so
        // that later shapes blend normally.
        _additive = true;
        emit(extra);
        _additive = false;
    }
}

void Canvas::draw_line(Vector2 from, Vector2 to, Color color, double width) {
    const Vector2 pts[2] = {from, to};
    const Color cols[1] = {color};
    draw_polyline(pts, cols, width);
}

// Each segment becomes a quad of its own, with no joint shape at the bends. With at least as many
// colours as points, each point has its own and the segments fade between them; with fewer, the
// first colour serves for the whole line.
void Canvas::draw_polyline(std::span<const Vector2> points, std::span<const Color> colors, double width) {
    if (points.size() < 2 || colors.empty()) return;
    const bool per_vertex = colors.size() >= points.size();
    // Half the width on screen, and at least half a pixel, so a thin line does not vanish when
    // zoomed out: a width of 2 at scale 0.25 would give 0.25 and is raised to 0.5.
    const double half = std::max(0.5, width * transform_scale(_xform) * 0.5);
    Rect2 screen(_xform.xform(points[0]), Vector2());
    for (const Vector2& p : points) screen = screen.expand(_xform.xform(p));
    screen = screen.grow(half);
    if (cull(screen)) return;
    record(points.size() == 2 ? DrawCommand::Kind::LINE : DrawCommand::Kind::POLYLINE, screen,
           _modulate * colors[0]);
    if (_stamps) {
        StampKey k;
        k.add(half);
        for (const Vector2& p : points) k.add(_xform.xform(p));
        for (const Color& col : colors) k.add(col);
        // Lines of two points are stamped as POLYLINE as well, while draw_textured_line() uses
        // LINE, so the two start from different kinds. The colours go into the key one by one and
        // the modulate as the stamp's colour.
        stamp(static_cast<int>(DrawCommand::Kind::POLYLINE), screen, _modulate, k.h, false);
    }
    if (!_r) return;
    bool overbright = false;
    // One point above 1 is enough for a second round over the whole line; points without excess
    // then add black, which changes nothing.
    for (size_t i = 0; i < (per_vertex ? points.size() : 1); ++i)
        overbright |= has_excess(_modulate * colors[i]);
    // The second round adds what lies above 1, as overbright copies of textures do.
    for (int pass = 0; pass < (overbright ? 2 : 1); ++pass) {
        const auto shade = [&](size_t i) {
            const Color c = _modulate * colors[per_vertex ? i : 0];
            return sdl_color(pass == 0 ? c : excess_of(c));
        };
        _verts.clear();
        _indices.clear();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector2 a = _xform.xform(points[i]), b = _xform.xform(points[i + 1]);
            // The perpendicular is taken after the transform, so the line is equally thick in each
            // direction on screen even when the two axes scale differently.
            const Vector2 n = Vector2(-(b - a).y, (b - a).x).normalized() * half;
            const SDL_Color ca = shade(i);
            const SDL_Color cb = shade(i + 1);
            // Indices count from the start of the shared vertex list, so each quad shifts its own
            // by the vertices already there: the second quad uses 4, 5, 6, 4, 6, 7.
            const int base = static_cast<int>(_verts.size());
            auto v = [](Vector2 p, SDL_Color c) {
                return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0, 0}};
            };
            _verts.push_back(v(a + n, ca));
            _verts.push_back(v(b + n, cb));
            _verts.push_back(v(b - n, cb));
            _verts.push_back(v(a - n, ca));
            for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
        }
        _additive = pass == 1;
        geometry(nullptr, static_cast<int>(_verts.size()), _indices.data(),
                 static_cast<int>(_indices.size()));
        _additive = false;
    }
}

void Canvas::draw_textured_line(const Texture* texture, Vector2 from, Vector2 to, double width,
                                Color modulate) {
    if (!texture) return;
    const Color c = _modulate * modulate;
    // The width is laid off in local units before the transform, so it scales and skews with it
    // and has no minimum on screen, unlike in draw_polyline().
    const Vector2 n = Vector2(-(to - from).y, (to - from).x).normalized() * (width * 0.5);
    const Vector2 pts[4] = {_xform.xform(from + n), _xform.xform(to + n), _xform.xform(to - n),
                            _xform.xform(from - n)};
    const Rect2 screen = bounds_of(pts, 4);
    if (c.a <= 0.0f || cull(screen)) return;
    record(DrawCommand::Kind::TEXTURE, screen, c, texture,
           Rect2(0, 0, texture->get_width(), texture->get_height()));
    if (_stamps) {
        StampKey k;
        k.add(texture);
        for (const Vector2& p : pts) k.add(p);
        stamp(static_cast<int>(DrawCommand::Kind::LINE), screen, c, k.h, false);
    }
    // The whole texture is stretched once along the line: u runs from `from` to `to`, v across the
    // width.
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(texture, pts, uv, c);
}

void Canvas::draw_circle(Vector2 center, double radius, Color color) {
    const Color c = _modulate * color;
    if (c.a <= 0.0f || radius <= 0) return;
    const double r_screen = radius * transform_scale(_xform);
    const Vector2 cs = _xform.xform(center);
    const Rect2 screen(cs.x - r_screen, cs.y - r_screen, 2 * r_screen, 2 * r_screen);
    if (cull(screen)) return;
    record(DrawCommand::Kind::CIRCLE, screen, c);
    // The outline's points turn with the transform, which the bounds alone do not show.
    if (_stamps)
        stamp(static_cast<int>(DrawCommand::Kind::CIRCLE), screen, c,
              StampKey().add(_xform.x).add(_xform.y).h, false);
    if (!_r) return;
    // Overbright discs add their excess over 1 in a second, additive pass.
    const int passes = has_excess(c) ? 2 : 1;
    // Under a plain scale and move a disc is one span per pixel row: the software renderer
    // fills rows far faster than it rasterises a fan of triangles.
    if (_axis_aligned && std::fabs(std::fabs(_xform.x.x) - std::fabs(_xform.y.y)) < 1e-9) {
        _spans.clear();
        const int y0 = static_cast<int>(std::floor(cs.y - r_screen)),
                  y1 = static_cast<int>(std::ceil(cs.y + r_screen));
        for (int y = y0; y < y1; ++y) {
            // A row is measured at its pixel centre. For a radius of 3 around (10, 10), row 7 has
            // dy = -2.5 and half = sqrt(9 - 6.25) = 1.66, so it fills from 8 up to 12, four
            // pixels.
            const double dy = y + 0.5 - cs.y;
            // Rows whose centre lies outside the disc are skipped, which also keeps the square
            // root's argument positive.
            if (std::fabs(dy) >= r_screen) continue;
            const double half = std::sqrt(r_screen * r_screen - dy * dy);
            const int x0 = static_cast<int>(std::lround(cs.x - half)),
                      x1 = static_cast<int>(std::lround(cs.x + half));
            if (x1 > x0) _spans.push_back(SDL_Rect{x0, y, x1 - x0, 1});
        }
        // A disc too small to cover a row's centre draws nothing: radius 0.2 around y = 10 has
        // rows with dy of -0.5 and 0.5, both outside. It has still been recorded and stamped by
        // then.
        if (_spans.empty()) return;
        for (int pass = 0; pass < passes; ++pass) {
            const SDL_Color sc = sdl_color(pass == 0 ? c : excess_of(c));
            each_damage(screen, [&] {
                SDL_SetRenderDrawBlendMode(_r, pass == 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
                SDL_SetRenderDrawColor(_r, sc.r, sc.g, sc.b, sc.a);
                SDL_RenderFillRects(_r, _spans.data(), static_cast<int>(_spans.size()));
            });
        }
        return;
    }
    // More segments for larger discs, within limits: a radius of 20 pixels gives 15 + 8 = 23, a
    // very small one 12, and from about 75 pixels on it stays at 64.
    const int segments = std::clamp(static_cast<int>(r_screen * 0.75) + 8, 12, 64);
    for (int pass = 0; pass < passes; ++pass) {
        const SDL_Color sc = sdl_color(pass == 0 ? c : excess_of(c));
        _verts.clear();
        _indices.clear();
        _verts.push_back(SDL_Vertex{{static_cast<float>(cs.x), static_cast<float>(cs.y)}, sc, {0, 0}});
        for (int i = 0; i < segments; ++i) {
            const double a = 2.0 * M_PI * i / segments;
            const Vector2 p = _xform.xform(center + Vector2(std::cos(a), std::sin(a)) * radius);
            _verts.push_back(SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, sc, {0, 0}});
            _indices.push_back(0);
            _indices.push_back(1 + i);
            // Vertex 0 is the centre and the rim starts at 1. The modulo sends the last triangle
            // back to vertex 1, which closes the disc.
            _indices.push_back(1 + (i + 1) % segments);
        }
        _additive = pass == 1;
        geometry(nullptr, static_cast<int>(_verts.size()), _indices.data(),
                 static_cast<int>(_indices.size()));
        _additive = false;
    }
}

void Canvas::draw_string(Vector2 position, std::string_view text, int font_size, Color color, int outline_px,
                         Color outline_color, int style) {
    if (text.empty()) return;
    // Text under a scaling transform (the interface's window scale, the camera's zoom) is
    // rendered at the size it will cover and copied pixel for pixel, so it stays sharp: neither
    // a stretched small rendering nor a large one shrunk by dropping whole rows and columns of
    // its strokes (an H loses its bar). It may run wider or narrower than laid out by the
    // rounding of its size. Sizes are whole, so a zoom gives few distinct renderings.
    double scale = transform_scale(_xform);
    int shown_size = font_size, shown_outline = outline_px;
    if ((scale > 1.05 || scale < 0.95) && font_size * scale <= MAX_SHARP_TEXT_SIZE &&
        std::lround(font_size * scale) >= 1) {
        // A font size of 15 at scale 1.5 asks for 22.5 and is rendered at 23. Dividing the result
        // by 1.5, not by 23 / 15, lets the transform bring it back to exactly the pixels rendered.
        shown_size = static_cast<int>(std::lround(font_size * scale));
        // A shrunk outline stays at least a pixel wide: the text keeps its contrast.
        shown_outline = outline_px > 0 ? std::max(1, static_cast<int>(std::lround(outline_px * scale))) : 0;
    } else {
        // Text close to its natural size, or too large or small to render afresh, keeps the given
        // font size. A scale of 1 leaves its measurements undivided, and the transform does the
        // stretching.
        scale = 1.0;
    }
    const TextRenderer::Rendered& r = TextRenderer::render(text, shown_size, shown_outline, style);
    const Vector2 size = Vector2(r.size.x, r.size.y) / scale;
    const Vector2 pts[4] = {_xform.xform(position), _xform.xform(position + Vector2(size.x, 0)),
                            _xform.xform(position + size), _xform.xform(position + Vector2(0, size.y))};
    const Rect2 screen = bounds_of(pts, 4);
    if (cull(screen.grow(outline_px))) return;
    if (_recording) {
        // Built by hand because record() has no parameter for the text. It stands for the whole
        // string, outline included.
        DrawCommand c;
        c.kind = DrawCommand::Kind::TEXT;
        c.item = _item;
        c.rect = screen;
        c.color = _modulate * color;
        c.text = std::string(text);
        c.canvas_layer = _layer;
        _recording->push_back(std::move(c));
    }
    if (_stamps)
        stamp(STAMP_TEXT, screen, _modulate * color,
              StampKey().add(text).add(shown_size).add(shown_outline).add(outline_color).add(style).h, false,
              1.0 + outline_px * transform_scale(_xform));
    if (!_r) return;
    // The text's own copies are its parts, not calls of their own.
    std::vector<DrawCommand>* saved = _recording;
    // Both lists must be put back at the end, so a return added between here and there would
    // silence recording for the rest of the frame.
    std::vector<DrawStamp>* saved_stamps = _stamps;
    _recording = nullptr;
    _stamps = nullptr;
    if (r.outline && outline_px > 0) {
        // The outline image is larger than the glyphs by its border on both sides, so half the
        // difference is taken off the position to centre it behind them.
        const Vector2 outline_size = Vector2(r.outline->get_width(), r.outline->get_height()) / scale;
        const Rect2 outline_rect(position - (outline_size - size) * 0.5, outline_size);
        // Where the canvas adds no transparency of its own, outline and glyphs are one image
        // in their colours, drawn in one plain copy.
        const Texture* both = _modulate.a >= 1.0f ? TextRenderer::outlined(r, color, outline_color) : nullptr;
        // The joined image already holds both colours, hence the default colour here. Without one,
        // the outline is drawn first and the glyphs over it.
        if (both) {
            draw_texture_rect(both, outline_rect, Color());
        } else {
            draw_texture_rect(r.outline.get(), outline_rect, outline_color);
            if (r.fill) draw_texture_rect(r.fill.get(), Rect2(position, size), color);
        }
    } else if (r.fill) {
        draw_texture_rect(r.fill.get(), Rect2(position, size), color);
    }
    _recording = saved;
    _stamps = saved_stamps;
}

// Redirects drawing into a texture until end_target(). If the target is unusable, nothing changes
// and `_in_target` is not set, so calls meant for the texture would go wherever drawing went
// before.
void Canvas::begin_target(const Texture* target, Color clear) {
    if (!_r || !target || !target->sdl()) return;
    SDL_SetRenderTarget(_r, target->sdl());
    SDL_RenderSetClipRect(_r, nullptr);
    const SDL_Color c = sdl_color(clear);
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_r);
    // While this is set, pushed clips are not passed to SDL, damage is ignored and no scaled or
    // cached copies are made, since those deal with the screen.
    _in_target = true;
}

void Canvas::end_target() {
    if (!_r || !_in_target) return;
    // This returns to the default target, not to an earlier one, so targets cannot be nested.
    SDL_SetRenderTarget(_r, nullptr);
    _in_target = false;
    apply_clip();
}

// Draws nothing; it enters a light in the command list and the stamps. The stamp's area is
// `reach`, the pixels that the light can alter, while the exact rectangle goes into the key, so a
// light that moves by a fraction still counts as changed.
void Canvas::record_light(const Texture* texture, Rect2 screen_rect, Color color, uint64_t extra,
                          Rect2i reach) {
    if (!texture) return;
    record(DrawCommand::Kind::LIGHT, screen_rect, color, texture);
    // The exact rectangle decides the light's pixels; the map's stretch carries them to its reach.
    stamp(static_cast<int>(DrawCommand::Kind::LIGHT),
          Rect2(reach.position.x, reach.position.y, reach.size.x, reach.size.y), color,
          StampKey().add(texture).add(extra).add(screen_rect).h, false, 0.0);
}

// Returns the screen's surface when its pixels can be written directly, else nullptr. This canvas
// must draw through the very renderer that the device holds, and the format must be one of four
// 32-bit layouts. `red_first` tells which end of the pixel holds red, and is left untouched by the
// early return.
SDL_Surface* Canvas::in_place_surface(bool& red_first) const {
    if (!_r || _in_target || !_light_in_place || RenderDevice::renderer() != _r) return nullptr;
    SDL_Surface* surface = RenderDevice::screen_surface();
    const Uint32 format = surface ? surface->format->format : 0;
    red_first = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
    const bool blue_first = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    return red_first || blue_first ? surface : nullptr;
}

bool Canvas::can_multiply_in_place() const {
    bool red_first = false;
    return in_place_surface(red_first) != nullptr;
}

// Darkens what has been drawn so far by the light map, so it belongs after the things to be lit;
// whatever is drawn later stays unlit. There are two ways: multiplying the surface's own pixels,
// or stretching the map over the view as a texture.
void Canvas::multiply_by(LightMap& light_map) {
    bool rgb = false;
    SDL_Surface* surface = _r && !_in_target ? in_place_surface(rgb) : nullptr;
    // The software renderer draws straight into this surface: finish what it queued, then
    // multiply the pixels where they lie.
    if (surface) SDL_RenderFlush(_r);
    // Stands ahead of the return below, so the map is finished even when there is no screen to
    // light.
    light_map.finish();
    if (!_r || _in_target) return;
    if (surface) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        // Cut to the smaller of view and surface, so multiplying does not write past the pixel
        // buffer when their sizes differ.
        const Rect2i whole(0, 0, std::min(_viewport.x, surface->w), std::min(_viewport.y, surface->h));
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        if (!_damage) {
            light_map.multiply(pixels, surface->pitch, whole, rgb);
        } else {
            // Multiplying is not repeatable: pixels shared by two damage rectangles would be
            // darkened twice, so the list must hold rectangles that do not overlap.
            for (const Rect2i& d : *_damage)
                light_map.multiply(pixels, surface->pitch, d.intersection(whole), rgb);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    const Vector2i size = light_map.get_size();
    // The texture is kept between frames and made again only when the map's size changes or its
    // SDL side is gone; its pixels are uploaded anew on each call.
    if (!_light_texture || !_light_texture->sdl() || _light_texture->get_size() != size) {
        SDL_Texture* t =
            SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
        if (!t) return;
        // Linear filtering blends between neighbouring samples, so the stretched map shows smooth
        // gradients instead of square blocks.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        _light_texture = std::make_shared<Texture>(size.x, size.y, t, "<light map>");
    }
    SDL_Texture* t = _light_texture->sdl();
    light_map.to_argb(_light_pixels);
    SDL_UpdateTexture(t, nullptr, _light_pixels.data(), size.x * 4);
    // This mode multiplies the screen's colour by the texture's: 255 leaves a pixel as it is, 128
    // about halves it. It cannot brighten.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    // Sample (i, j) lies on view pixel (4i, 4j), the middle of its stretched texel.
    const int s = LightMap::SCALE;
    // With a scale of 4 the map starts at -2, so texel i covers pixels 4i - 2 to 4i + 2.
    const SDL_Rect dst{-s / 2, -s / 2, size.x * s, size.y * s};
    each_damage(Rect2(0, 0, _viewport.x, _viewport.y), [&] { SDL_RenderCopy(_r, t, nullptr, &dst); });
}

// SDL reads pixels back from a render target, so the texture is first copied into a temporary one.
// Gives an empty image when there is no renderer, texture or target support, or when the read
// fails.
Image Canvas::read_texture(const Texture* texture) {
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    if (!_r || !t || !RenderDevice::supports_targets()) return {};
    const int w = texture->get_width(), h = texture->get_height();
    SDL_Texture* target = SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return {};
    SDL_Texture* previous = SDL_GetRenderTarget(_r);
    SDL_SetRenderTarget(_r, target);
    SDL_RenderSetClipRect(_r, nullptr);
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_r, 0, 0, 0, 0);
    SDL_RenderClear(_r);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    // The texture may be in use elsewhere with its own blend mode and tint. They are saved here,
    // neutralised so that the raw pixels are copied, and restored below whether or not the read
    // worked.
    SDL_GetTextureBlendMode(t, &mode);
    SDL_GetTextureColorMod(t, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(t, &ca);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopy(_r, t, nullptr, nullptr);
    Image img(w, h);
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on either endianness. Rows
    // are packed at four bytes a pixel, so the image's buffer must hold w * h * 4 bytes.
    const bool ok = SDL_RenderReadPixels(_r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data().data(), w * 4) == 0;
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, ca);
    SDL_SetRenderTarget(_r, previous);
    SDL_DestroyTexture(target);
    apply_clip();
    return ok ? img : Image();
}

// Leaves one stamp for a whole area drawn by several calls. The caller's `key` must change
// whenever the contents would, since nothing else here depends on them; position, transform and
// modulate are added by this method.
void Canvas::stamp_area(Rect2 rect, uint64_t key) {
    if (!_stamps) return;
    const Vector2 pts[4] = {_xform.xform(rect.position), _xform.xform(Vector2(rect.end().x, rect.position.y)),
                            _xform.xform(rect.end()), _xform.xform(Vector2(rect.position.x, rect.end().y))};
    const Rect2 screen = bounds_of(pts, 4);
    if (cull(screen)) return;
    // The transform itself, as the calls to come may snap each of their parts apart.
    stamp(STAMP_AREA, screen, _modulate, StampKey().add(key).add(_xform.x).add(_xform.y).add(_xform.origin).h,
          false);
}

// The base light falls on the whole view, so its stamp covers the viewport, and a change of its
// colour affects all of it.
void Canvas::record_light_base(Color c) {
    record(DrawCommand::Kind::LIGHT_BASE, Rect2(0, 0, _viewport.x, _viewport.y), c);
    stamp(static_cast<int>(DrawCommand::Kind::LIGHT_BASE), Rect2(0, 0, _viewport.x, _viewport.y), c, 0,
          false);
}
