// The drawing interface every canvas item's `_draw` calls: rectangles, textures, lines,
// polylines with per-vertex colour, textured lines, discs, text and clip rectangles, in the
// item's local coordinates. Calls outside the view (or the clip) are dropped before they reach
// SDL. Headless it only records; a recording can be kept in any mode.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/rect2.h"
#include "platform/core/transform2d.h"
#include "platform/render/draw_command.h"
#include "platform/render/frame_damage.h"

class Image;
class LightMap;
class Texture;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Vertex;

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer = nullptr);
    ~Canvas();

    SDL_Renderer* renderer() const { return _r; }
    void set_renderer(SDL_Renderer* r) { _r = r; }
    void set_viewport_size(Vector2i size) { _viewport = size; }
    Vector2i get_viewport_size() const { return _viewport; }

    // ---- state the renderer sets around each item ----
    void set_transform(const Transform2D& t);
    const Transform2D& get_transform() const { return _xform; }
    void set_modulate(Color c) { _modulate = c; }
    Color get_modulate() const { return _modulate; }
    void set_current_item(const void* item, int canvas_layer) {
        _item = item;
        _layer = canvas_layer;
    }
    // Commands are appended here while set (nullptr stops recording).
    void set_recording(std::vector<DrawCommand>* out) { _recording = out; }
    std::vector<DrawCommand>* get_recording() const { return _recording; }
    // While set, every draw call also appends its fingerprint, which a window that keeps its
    // last frame compares to find what changed (`FrameDamage`).
    void set_stamps(std::vector<DrawStamp>* out) { _stamps = out; }
    bool is_stamping() const { return _stamps != nullptr; }
    // While set, drawing on the screen touches only these rectangles (the rest of the last frame
    // stays); draw calls outside all of them are dropped. Targets are drawn whole.
    void set_damage(const std::vector<Rect2i>* rects) { _damage = rects; }
    // The frame being drawn, for caches that drop what has not been drawn for a while.
    void set_frame(uint64_t frame);
    uint64_t get_frame() const { return _frame; }
    // A large texture drawn scaled at one size frame after frame (a background) is scaled once
    // into a copy of that size and then copied unscaled; the copy goes once the texture has not
    // been drawn for this many frames.
    static constexpr uint64_t SCALED_COPY_KEEP_FRAMES = 120;
    static constexpr uint64_t CACHED_FIGURE_KEEP_FRAMES = 120;
    size_t get_cached_figure_count() const { return _cached.size(); }
    // The copy kept for a texture, if any.
    const Texture* get_scaled_copy(const Texture* texture) const;
    size_t get_scaled_copy_count() const { return _scaled.size(); }
    // Drops the copies of textures that no longer exist. Run on frames that draw nothing as
    // well: a still screen ages nothing, and a copy of a background that has gone (the login
    // panorama under the world) would otherwise stay for as long as the player rests.
    void release_copies_of_freed_textures();

    // ---- drawing, in local coordinates ----
    void draw_rect(Rect2 rect, Color color, bool filled = true, double width = 1.0);
    void draw_texture(const Texture* texture, Vector2 position, Color modulate = Color());
    void draw_texture_rect(const Texture* texture, Rect2 dest, Color modulate = Color(), bool flip_h = false,
                           bool flip_v = false);
    void draw_texture_rect_region(const Texture* texture, Rect2 dest, Rect2 source, Color modulate = Color(),
                                  bool flip_h = false, bool flip_v = false, bool transpose = false);
    void draw_line(Vector2 from, Vector2 to, Color color, double width = 1.0);
    // `colors` holds one colour for the whole line or one per point.
    void draw_polyline(std::span<const Vector2> points, std::span<const Color> colors, double width = 1.0);
    // The texture stretched along the segment, `width` across it.
    void draw_textured_line(const Texture* texture, Vector2 from, Vector2 to, double width,
                            Color modulate = Color());
    void draw_circle(Vector2 center, double radius, Color color);
    // One line of text with its top-left at `position`; an outline of `outline_px` draws beneath.
    // `style` takes TextRenderer's bold and italic flags.
    void draw_string(Vector2 position, std::string_view text, int font_size, Color color, int outline_px = 0,
                     Color outline_color = Color(0, 0, 0, 1), int style = 0);

    // What `paint` draws within local `bounds` (whole pixels), from a texture of it kept under
    // `key`: a figure of many opaque shapes costs one plain copy instead of a fill per shape on
    // the software renderer. Only where the copy shows the same pixels (render targets, a plain
    // move without scale or turn, no colour from the canvas); otherwise `paint` draws directly.
    // `paint` must draw the same for one key every time, opaque colours only. A figure not drawn
    // for CACHED_FIGURE_KEEP_FRAMES frames gives its texture back.
    void draw_cached(std::string_view key, Rect2 bounds, const std::function<void(Canvas&)>& paint);

    // While fingerprinting: a drawing within local `rect` whose calls are not known yet (a cached
    // texture about to be made again), under a key of everything else that decides its pixels.
    void stamp_area(Rect2 rect, uint64_t key);

    // Clips everything after it to the rectangle (intersected with any outer clip).
    void push_clip_rect(Rect2 local_rect);
    void pop_clip_rect();

    // The view (or the current clip) in this item's local coordinates: what culling keeps.
    Rect2 get_visible_local_rect() const;
    // Screen-space rectangle that draws land in (the clip, or the whole viewport).
    Rect2 get_screen_clip() const;
    bool is_axis_aligned() const { return _axis_aligned; }
    // The whole pixels an axis-aligned copy or fill at `screen` covers: each edge goes to the
    // pixel boundary nearest it, so two rectangles that share an edge meet there with neither a
    // gap nor an overlap at any zoom and camera fraction. Anything with area keeps a pixel.
    static Rect2 whole_pixels(const Rect2& screen);
    // How far up and left of its node a drawing of `size` starts when centred on it: half the
    // size in whole pixels. Half of an odd size would put every edge half a pixel off the
    // ground's, so as the view moves the drawing would snap a pixel to and fro against it.
    // Inline: every centred sprite and every drawn tile asks, on every frame.
    static Vector2 centring_offset(Vector2 size) {
        return Vector2(std::floor(size.x * 0.5), std::floor(size.y * 0.5));
    }
    // The same for a whole size, in integers (a shift halves toward minus infinity, as floor).
    static constexpr Vector2i centring_offset(Vector2i size) { return Vector2i(size.x >> 1, size.y >> 1); }

    // ---- the renderer's passes ----
    // Draws into a render target (nullptr: back to the screen); the clip is suspended meanwhile.
    void begin_target(const Texture* target, Color clear);
    void end_target();
    // Notes a light of the light map (its texture at a screen rectangle, colour x energy);
    // `extra` carries what else decides its pixels (the walls that shadow it), `reach` the view
    // pixels it may change.
    void record_light(const Texture* texture, Rect2 screen_rect, Color color, uint64_t extra, Rect2i reach);
    // While on, textures and geometry overwrite what lies below instead of blending, so a bake
    // into a clear target keeps each pixel exactly (soft edges included).
    void set_replace_blend(bool on) { _replace = on; }
    // Finishes the light map and multiplies the screen by it: in place on the software renderer's
    // own pixels, otherwise through a texture the renderer stretches and multiplies. In place,
    // SDL's queued copies run first and the map is summed after them, so its factors are still
    // in the cache when the multiply reads them.
    void multiply_by(LightMap& light_map);
    void record_light_base(Color c);
    // Off: the texture route even where the screen's pixels could be reached (tests).
    void set_light_map_in_place(bool on) { _light_in_place = on; }
    // Whether `multiply_by` reaches the screen's pixels directly (the software renderer), where it
    // is far cheaper than tinting every copy.
    bool can_multiply_in_place() const;
    // A texture's pixels read back from the video side; empty headless or without render targets.
    Image read_texture(const Texture* texture);

private:
    bool cull(const Rect2& screen) const;
    // `snapped`: the call lands on `whole_pixels(screen)` (axis-aligned copies and fills), so
    // only those enter the key; otherwise the exact coordinates do.
    void stamp(int kind, const Rect2& screen, Color color, uint64_t extra, bool snapped, double grow = 1.0);
    // Runs `draw` once as it is, or with damage once per damage rectangle the call reaches,
    // clipped to it.
    template <class F>
    void each_damage(const Rect2& screen, F&& draw);
    void record(DrawCommand::Kind kind, const Rect2& screen, Color color, const Texture* tex = nullptr,
                Rect2 source = {}, bool fh = false, bool fv = false);
    void copy_texture(const Texture* texture, Rect2 screen, Rect2 source, Color color, bool flip_h,
                      bool flip_v);
    // The texture already scaled to the size it covers on screen, when it is large and was drawn
    // whole at that size last frame too; nullptr otherwise (draw it scaled).
    const Texture* scaled_copy(const Texture* texture, Rect2 screen, Rect2 source);
    void geometry(const Texture* texture, int vertex_count, const int* indices, int index_count);
    void quad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
    void triangle(const Texture* texture, const Vector2 corners[3], const Vector2 uvs[3], Color color);
    void apply_clip();
    // The software renderer's screen surface while drawing to it, and whether its bytes run R, G,
    // B; null where the light map must go through a texture.
    SDL_Surface* in_place_surface(bool& red_first) const;

    SDL_Renderer* _r;
    Vector2i _viewport{1280, 720};
    Transform2D _xform;
    bool _axis_aligned = true;
    Color _modulate;
    const void* _item = nullptr;
    int _layer = 0;
    std::vector<DrawCommand>* _recording = nullptr;
    std::vector<DrawStamp>* _stamps = nullptr;
    const std::vector<Rect2i>* _damage = nullptr;
    std::vector<Rect2> _clips;  // screen space
    std::vector<SDL_Vertex> _verts;
    std::vector<SDL_Rect> _spans;  // disc rows
    struct ScaledCopy {
        uint64_t texture_id;
        std::weak_ptr<const Texture> source;  // empty for a texture not shared (tests' own)
        std::shared_ptr<Texture> texture;
        Vector2i seen_size;   // the size asked for ...
        uint64_t seen_frame;  // ... in this frame, before a copy was worth making
        uint64_t last_drawn;
    };
    std::vector<ScaledCopy> _scaled;
    struct CachedFigure {
        std::shared_ptr<Texture> texture;
        uint64_t last_drawn = 0;
    };
    // Looked up by the caller's view of the key, without making a string of it.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, CachedFigure, KeyHash, std::equal_to<>> _cached;
    std::vector<int> _indices;
    bool _in_target = false;
    bool _additive = false;  // geometry blends by adding (overbright passes)
    bool _replace = false;   // textures and geometry overwrite (bakes)
    bool _light_in_place = true;
    std::shared_ptr<Texture> _light_texture;  // the texture route's upload
    std::vector<uint32_t> _light_pixels;
    uint64_t _frame = 0;
};
