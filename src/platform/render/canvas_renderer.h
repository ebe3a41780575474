// Draws a node tree once per frame: collects the visible canvas items with their global
// transforms and inherited modulates, orders them (canvas layer, then z index, then y inside a
// y-sorted parent, then tree order) and draws the world through the current camera, the world
// tint and the light map, then the screen-space layers. Scratch storage is kept across frames,
// so a steady scene allocates nothing per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/canvas_item.h"
#include "platform/core/rect2.h"
#include "platform/core/transform2d.h"
#include "platform/render/image.h"
#include "platform/render/light_map.h"

class Canvas;
class CanvasDrawable;
class CanvasLayer;
class Camera2D;
class LightOccluder2D;
class PointLight2D;
class Texture;

class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void render(Node* root, Canvas& canvas);
    // A colour on the 255 steps of a channel. The world's light (tint plus sun) and each lamp's
    // colour x energy are taken on these steps: the day drifts them a little every frame (the sun
    // fades all night long), and a drift no pixel can show must neither change a frame's
    // fingerprint nor draw the world again.
    static Color to_steps(Color c);

    // What the last frame used.
    Camera2D* get_current_camera() const { return _camera; }
    Color get_world_tint() const { return _tint; }
    // The light everywhere in the world: tint plus the directional lights.
    Color get_light_base() const { return _light_base; }
    // Whether a light map was made and multiplied in: a point light reached the view, or the
    // software renderer multiplies a tint over the finished world.
    bool was_light_pass_used() const { return _light_active; }
    // The light map the last frame multiplied in (benches replay that multiply).
    const LightMap& get_light_map() const { return _light_map; }
    int get_drawn_item_count() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        CanvasItem* item;
        CanvasDrawable* drawable;
        Transform2D xform;
        Color modulate;
        int z;
        uint32_t seq;
        int slot;
        bool unshaded;
        bool clipped = false;
        Rect2 clip;  // in the slot's space, before the camera or layer transform
    };
    struct Slot {
        CanvasLayer* layer;  // null for the world
        int64_t key;
        Transform2D xform;
        int rank = 0;
    };
    struct Light {
        PointLight2D* light;
        Transform2D xform;
        Rect2 screen;
        Color color;  // colour x energy
        bool visible = false;
    };

    // What the walk needs to know of a node's type, found by casts once per type.
    struct TypeInfo {
        enum class Kind : uint8_t { OTHER, LAYER, ITEM };
        enum class Special : uint8_t { NONE, POINT_LIGHT, SUN, TINT, CAMERA, OCCLUDER };
        Kind kind = Kind::OTHER;
        Special special = Special::NONE;
        std::ptrdiff_t drawable = -1;  // the drawing interface's offset from the canvas item; -1: none
    };
    static TypeInfo type_of(Node* node);

    void visit(Node* node, int slot, const Transform2D& xform, Color modulate, int z, size_t depth);
    void visit_children(Node* node, int slot, const Transform2D& xform, Color modulate, int z, size_t depth,
                        bool y_sort);
    void draw_entry(Canvas& canvas, const Entry& e, const Transform2D& base, Color tint);
    void light_pass(Canvas& canvas);
    // The light texture's pixels, read back once and kept while it is in use (the light map
    // holds on to them until it is finished); nullptr where they cannot be read.
    const LightMap::Texels* light_image(Canvas& canvas, const Texture* texture);
    // The same if already read (empty if the reading failed), else nullptr.
    const LightMap::Texels* known_light_image(const Texture* texture);
    // The occluders in screen space, made once per frame and only when a light casts shadows.
    const LightMap::Occluders& screen_occluders();

    std::vector<Entry> _entries;  // in tree order: an entry's seq is its index
    // The drawing order: per entry its slot's rank, its z (offset to be positive) and its seq.
    static constexpr int ORDER_Z_SHIFT = 32;
    static constexpr int ORDER_RANK_SHIFT = 46;
    static constexpr uint64_t ORDER_SEQ_MASK = 0xFFFFFFFFull;
    std::vector<uint64_t> _order;
    // Orders _order: by counting its (rank, z) groups, or a full sort past MAX_ORDER_GROUPS.
    void sort_order();
    struct OrderGroup {
        uint64_t high;  // rank and z
        size_t count;
        size_t next;  // where the group's next key goes
    };
    static constexpr size_t MAX_ORDER_GROUPS = 64;
    std::vector<OrderGroup> _groups;
    std::vector<uint8_t> _group_of;  // per key, its group
    std::vector<uint8_t> _group_rank;
    std::vector<uint64_t> _order_scratch;
    std::vector<Slot> _slots;
    std::vector<int> _slot_order;
    std::vector<Light> _lights;
    std::vector<Camera2D*> _cameras;
    std::vector<Rect2> _clips;  // children clips of the items being visited
    size_t _clip_base = 0;      // clips below this index belong outside the current layer
    bool _in_popup = false;     // inside an item drawn on the popup layer
    std::vector<std::vector<std::pair<double, int>>> _ysort_scratch;
    Color _tint;
    Color _light_base;
    bool _tint_found = false;
    Color _directional{0, 0, 0, 1};
    bool _light_active = false;
    Camera2D* _camera = nullptr;
    uint32_t _seq = 0;
    uint64_t _frame = 0;
    struct Occluder {
        LightOccluder2D* node;
        Transform2D xform;
    };
    struct LightImage {
        uint64_t texture_id;
        LightMap::Texels texels;
        uint64_t last_used;
    };
    std::vector<Occluder> _occluders;
    LightMap::Occluders _screen_occluders;
    bool _screen_occluders_made = false;
    std::vector<Vector2> _polygon;
    Transform2D _world;
    std::vector<std::unique_ptr<LightImage>> _light_images;  // stay in place while others come
    LightMap _light_map;
};
