// Every SDL drawing call a frame makes, caught at the link (the bench links with --wrap for each
// of them) and kept to be replayed later with bare SDL, in the same order. Include it in one
// translation unit only: it defines the wrappers. Off unless `start` was called.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
// The linker's --wrap option points the program's calls to SDL_X at __wrap_SDL_X, and __real_SDL_X
// at SDL's own function. A function added here needs its wrapper below and its --wrap flag in the
// link; without the flag the __real_ name stays undefined.
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderFillRects(SDL_Renderer*, const SDL_Rect*, int);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderFlush(SDL_Renderer*);
void __real_SDL_DestroyTexture(SDL_Texture*);
}

// The wrappers append to the one shared instance between `start` and `stop`, and `replay` walks
// the result as often as wanted. Nothing here takes a lock, so drawing, recording and replaying
// belong on one thread.
class SdlCallRecorder {
public:
    // One value for each wrapped function except SDL_DestroyTexture, which is never replayed and
    // only removes calls. A new value needs a wrapper that notes it and a case in `replay`, or the
    // call is silently left out of the replay.
    enum class Op {
        TARGET,
        CLIP,
        DRAW_BLEND,
        DRAW_COLOR,
        CLEAR,
        FILL_RECT,
        FILL_RECT_F,
        FILL_RECTS,
        TEXTURE_BLEND,
        TEXTURE_COLOR,
        TEXTURE_ALPHA,
        COPY,
        COPY_F,
        COPY_EX_F,
        GEOMETRY,
        FLUSH,
    };
    // One flat record serves every op; a wrapper fills only the fields its op needs, and `replay`
    // reads back the same ones.
    struct Call {
        Op op;
        // Null for the three texture-state ops, whose SDL functions take no renderer.
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int mode = 0;  // blend mode or flip
        // Red, green, blue, alpha. TEXTURE_COLOR uses the first three and TEXTURE_ALPHA only the
        // last.
        Uint8 c[4] = {0, 0, 0, 0};
        // False means the caller passed a null rectangle. Replay must pass null again, because to
        // SDL that means the whole texture or target, or no clipping, which an empty rectangle
        // does not.
        bool has_src = false, has_dst = false;
        SDL_Rect src{};
        // The op decides which member is live: CLIP, FILL_RECT and COPY use `dst`, while
        // FILL_RECT_F, COPY_F and COPY_EX_F use `fdst`. Wrapper and replay case must agree, or
        // float bits would be read as integers.
        union {
            SDL_Rect dst;
            SDL_FRect fdst{};
        };
        // Offsets and not pointers, because the shared vectors move their storage as they grow.
        uint32_t first = 0, count = 0;  // into rects, vertices
        uint32_t first_index = 0, index_count = 0;
    };

    // The wrappers are plain C functions with no object to hand, so they reach the recorder
    // through this static, built on first use.
    static SdlCallRecorder& get() {
        static SdlCallRecorder recorder;
        return recorder;
    }

    // Calls index into the other vectors, so all four are emptied together. Starting again while
    // already recording discards what was kept so far.
    void start() {
        calls.clear();
        rects.clear();
        vertices.clear();
        indices.clear();
        dropped = 0;
        on = true;
    }
    // The recording stays until the next `start`. Textures are forgotten only while recording is
    // on, so after this every texture the calls name must stay alive until the last replay is
    // done.
    void stop() { on = false; }
    bool recording() const { return on; }

    // A texture destroyed mid-frame takes its earlier calls with it: replaying them would touch
    // freed memory.
    void forget(SDL_Texture* t) {
        // The size before and after gives the number removed: 10 calls of which 3 name the texture
        // leave 7 and add 3 to `dropped`. Their rectangles, vertices and indices stay where they
        // are, since closing the gap would shift the offsets held by the surviving calls.
        const size_t before = calls.size();
        std::erase_if(calls, [&](const Call& c) { return c.texture == t; });
        dropped += before - calls.size();
    }

    // The calls again, straight to SDL. `on_flush` runs where the frame flushed the renderer to
    // work on the screen's pixels itself.
    template <class F>
    void replay(F&& on_flush) const {
        // Using the __real_ functions keeps the replay itself out of the recording. Stop recording
        // first all the same: SDL calls made by `on_flush` go through the wrappers, and noting one
        // would grow `calls` under this loop.
        for (const Call& c : calls) {
            switch (c.op) {
                case Op::TARGET:
                    __real_SDL_SetRenderTarget(c.renderer, c.texture);
                    break;
                case Op::CLIP:
                    __real_SDL_RenderSetClipRect(c.renderer, c.has_dst ? &c.dst : nullptr);
                    break;
                case Op::DRAW_BLEND:
                    __real_SDL_SetRenderDrawBlendMode(c.renderer, static_cast<SDL_BlendMode>(c.mode));
                    break;
                case Op::DRAW_COLOR:
                    __real_SDL_SetRenderDrawColor(c.renderer, c.c[0], c.c[1], c.c[2], c.c[3]);
                    break;
                case Op::CLEAR:
                    __real_SDL_RenderClear(c.renderer);
                    break;
                case Op::FILL_RECT:
                    __real_SDL_RenderFillRect(c.renderer, c.has_dst ? &c.dst : nullptr);
                    break;
                case Op::FILL_RECT_F:
                    __real_SDL_RenderFillRectF(c.renderer, c.has_dst ? &c.fdst : nullptr);
                    break;
                case Op::FILL_RECTS:
                    // The pointer is formed only now, when the vector no longer grows.
                    __real_SDL_RenderFillRects(c.renderer, rects.data() + c.first, static_cast<int>(c.count));
                    break;
                case Op::TEXTURE_BLEND:
                    __real_SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.mode));
                    break;
                case Op::TEXTURE_COLOR:
                    __real_SDL_SetTextureColorMod(c.texture, c.c[0], c.c[1], c.c[2]);
                    break;
                case Op::TEXTURE_ALPHA:
                    __real_SDL_SetTextureAlphaMod(c.texture, c.c[3]);
                    break;
                case Op::COPY:
                    __real_SDL_RenderCopy(c.renderer, c.texture, c.has_src ? &c.src : nullptr,
                                          c.has_dst ? &c.dst : nullptr);
                    break;
                case Op::COPY_F:
                    __real_SDL_RenderCopyF(c.renderer, c.texture, c.has_src ? &c.src : nullptr,
                                           c.has_dst ? &c.fdst : nullptr);
                    break;
                case Op::COPY_EX_F:
                    // The canvas turns nothing: only flips reach here.
                    __real_SDL_RenderCopyExF(c.renderer, c.texture, c.has_src ? &c.src : nullptr,
                                             c.has_dst ? &c.fdst : nullptr, 0.0, nullptr,
                                             static_cast<SDL_RendererFlip>(c.mode));
                    break;
                case Op::GEOMETRY:
                    // Indices need no rebasing: they count from the vertex pointer passed here, so
                    // index 0 is the call's own first vertex. A call without indices passes null,
                    // and SDL then takes the vertices in order.
                    __real_SDL_RenderGeometry(c.renderer, c.texture, vertices.data() + c.first,
                                              static_cast<int>(c.count),
                                              c.index_count ? indices.data() + c.first_index : nullptr,
                                              static_cast<int>(c.index_count));
                    break;
                case Op::FLUSH:
                    // The flush comes first so that all drawing queued so far has reached the
                    // target before `on_flush` touches its pixels.
                    __real_SDL_RenderFlush(c.renderer);
                    on_flush(c.renderer);
                    break;
            }
        }
    }

    std::vector<Call> calls;
    std::vector<SDL_Rect> rects;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Calls removed by `forget` since `start`; above zero, the replay does less work than the
    // frame did.
    size_t dropped = 0;

private:
    bool on = false;
};

// ---- the wrappers: note the call while recording, then make it ----
namespace sdl_call_recorder_detail {
// Appends a call with the common fields set and returns it for the wrapper to complete. The
// reference points into `calls`, so it must be filled in before the next note, which may move the
// storage.
inline SdlCallRecorder::Call& note(SdlCallRecorder::Op op, SDL_Renderer* r, SDL_Texture* t = nullptr) {
    SdlCallRecorder::Call c;
    c.op = op;
    c.renderer = r;
    c.texture = t;
    return SdlCallRecorder::get().calls.emplace_back(c);
}
inline bool on() {
    return SdlCallRecorder::get().recording();
}
}  // namespace sdl_call_recorder_detail

extern "C" {
// Like the other wrappers, it notes the call before making it and hands back SDL's own result, so
// the caller sees no difference and a call that fails is recorded too.
int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    if (sdl_call_recorder_detail::on()) sdl_call_recorder_detail::note(SdlCallRecorder::Op::TARGET, r, t);
    return __real_SDL_SetRenderTarget(r, t);
}
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::CLIP, r);
        c.has_dst = rect != nullptr;
        // Copied by value, since the caller's rectangle need not outlive this call.
        if (rect) c.dst = *rect;
    }
    return __real_SDL_RenderSetClipRect(r, rect);
}
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    if (sdl_call_recorder_detail::on())
        sdl_call_recorder_detail::note(SdlCallRecorder::Op::DRAW_BLEND, r).mode = mode;
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::DRAW_COLOR, r);
        c.c[0] = red;
        c.c[1] = green;
        c.c[2] = blue;
        c.c[3] = alpha;
    }
    return __real_SDL_SetRenderDrawColor(r, red, green, blue, alpha);
}
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    if (sdl_call_recorder_detail::on()) sdl_call_recorder_detail::note(SdlCallRecorder::Op::CLEAR, r);
    return __real_SDL_RenderClear(r);
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::FILL_RECT, r);
        c.has_dst = rect != nullptr;
        if (rect) c.dst = *rect;
    }
    return __real_SDL_RenderFillRect(r, rect);
}
int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::FILL_RECT_F, r);
        c.has_dst = rect != nullptr;
        if (rect) c.fdst = *rect;
    }
    return __real_SDL_RenderFillRectF(r, rect);
}
int __wrap_SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* rects, int n) {
    // A null or empty list is not recorded but still goes to SDL, which decides the result.
    if (sdl_call_recorder_detail::on() && rects && n > 0) {
        SdlCallRecorder& rec = SdlCallRecorder::get();
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::FILL_RECTS, r);
        // The offset is taken before the insert. With 5 rectangles kept and 3 arriving, `first` is
        // 5 and `count` 3, and the next list starts at 8.
        c.first = static_cast<uint32_t>(rec.rects.size());
        c.count = static_cast<uint32_t>(n);
        rec.rects.insert(rec.rects.end(), rects, rects + n);
    }
    return __real_SDL_RenderFillRects(r, rects, n);
}
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    if (sdl_call_recorder_detail::on())
        sdl_call_recorder_detail::note(SdlCallRecorder::Op::TEXTURE_BLEND, nullptr, t).mode = mode;
    return __real_SDL_SetTextureBlendMode(t, mode);
}
int __wrap_SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::TEXTURE_COLOR, nullptr, t);
        c.c[0] = red;
        c.c[1] = green;
        c.c[2] = blue;
    }
    return __real_SDL_SetTextureColorMod(t, red, green, blue);
}
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
    if (sdl_call_recorder_detail::on())
        sdl_call_recorder_detail::note(SdlCallRecorder::Op::TEXTURE_ALPHA, nullptr, t).c[3] = alpha;
    return __real_SDL_SetTextureAlphaMod(t, alpha);
}
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::COPY, r, t);
        c.has_src = src != nullptr;
        if (src) c.src = *src;
        c.has_dst = dst != nullptr;
        if (dst) c.dst = *dst;
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}
int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::COPY_F, r, t);
        c.has_src = src != nullptr;
        if (src) c.src = *src;
        c.has_dst = dst != nullptr;
        if (dst) c.fdst = *dst;
    }
    return __real_SDL_RenderCopyF(r, t, src, dst);
}
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (sdl_call_recorder_detail::on()) {
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::COPY_EX_F, r, t);
        c.mode = flip;
        c.has_src = src != nullptr;
        if (src) c.src = *src;
        c.has_dst = dst != nullptr;
        if (dst) c.fdst = *dst;
    }
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx,
                              int ni) {
    // Calls with no vertices are passed on unrecorded, as for the rectangle lists.
    if (sdl_call_recorder_detail::on() && v && n > 0) {
        SdlCallRecorder& rec = SdlCallRecorder::get();
        auto& c = sdl_call_recorder_detail::note(SdlCallRecorder::Op::GEOMETRY, r, t);
        // With 100 vertices and 150 indices kept, a quad of 4 vertices and 6 indices gets `first`
        // 100 and `first_index` 150; the next call starts at 104 and 156.
        c.first = static_cast<uint32_t>(rec.vertices.size());
        c.count = static_cast<uint32_t>(n);
        rec.vertices.insert(rec.vertices.end(), v, v + n);
        // Otherwise `index_count` stays 0, which replay turns back into a null index pointer.
        if (idx && ni > 0) {
            c.first_index = static_cast<uint32_t>(rec.indices.size());
            c.index_count = static_cast<uint32_t>(ni);
            rec.indices.insert(rec.indices.end(), idx, idx + ni);
        }
    }
    return __real_SDL_RenderGeometry(r, t, v, n, idx, ni);
}
int __wrap_SDL_RenderFlush(SDL_Renderer* r) {
    if (sdl_call_recorder_detail::on()) sdl_call_recorder_detail::note(SdlCallRecorder::Op::FLUSH, r);
    return __real_SDL_RenderFlush(r);
}
void __wrap_SDL_DestroyTexture(SDL_Texture* t) {
    // Done before the texture is freed, while its address can still belong to no other texture.
    if (sdl_call_recorder_detail::on()) SdlCallRecorder::get().forget(t);
    __real_SDL_DestroyTexture(t);
}
}
