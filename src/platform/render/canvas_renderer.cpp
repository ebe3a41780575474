// Frame drawing. A plain (non-canvas) node starts a fresh transform, modulate and z below it,
// as the canvas items' own global readers do.
#include "platform/render/canvas_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/render/camera_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/directional_light_2d.h"
#include "platform/render/light_occluder_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/render_device.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture.h"

namespace {
constexpr int Z_LIMIT = 4096;

Color clamp01(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

float to_step(float v) {
    return std::round(v * 255.0f) / 255.0f;
}
}  // namespace

Color CanvasRenderer::to_steps(Color c) {
    return {to_step(c.r), to_step(c.g), to_step(c.b), to_step(c.a)};
}

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::visit_children(Node* node, int slot, const Transform2D& xform, Color modulate, int z,
                                    size_t depth, bool y_sort) {
    const auto& children = node->get_children();
    // Nodes lie all over the heap and the frame's drawing has pushed them out of the nearer
    // caches by the next frame, so a walk that reads each node as it comes to it waits on memory
    // once per node: the children's lines the walk reads (the node's own, the canvas item's and
    // the transform's) are asked for together, ahead of their visits.
    for (const auto& child : children) {
        const char* at = reinterpret_cast<const char*>(child.get());
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(Node));
        __builtin_prefetch(at + sizeof(CanvasItem));
    }
    if (!y_sort) {
        for (const auto& child : children) visit(child.get(), slot, xform, modulate, z, depth + 1);
        return;
    }
    if (_ysort_scratch.size() <= depth) _ysort_scratch.resize(depth + 1);
    auto& order = _ysort_scratch[depth];
    order.clear();
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i].get();
        // Only the origin's y is needed of the child's global transform.
        const double y = type_of(child).kind == TypeInfo::Kind::ITEM
                             ? xform.xform(static_cast<const CanvasItem*>(child)->get_transform().origin).y
                             : xform.origin.y;
        order.emplace_back(y, static_cast<int>(i));
    }
    std::sort(order.begin(), order.end());
    // Deeper levels may grow the scratch table, so index it afresh rather than keep `order`.
    for (size_t k = 0; k < _ysort_scratch[depth].size(); ++k) {
        const int index = _ysort_scratch[depth][k].second;
        visit(children[static_cast<size_t>(index)].get(), slot, xform, modulate, z, depth + 1);
    }
}

namespace {
// What the walk knows of each node type met so far is shared by every renderer: a node keeps its
// type's place in the table (plus one), so a visit reads it straight off the node. Entries are
// written once, before any node refers to them, and never move.
constexpr size_t MAX_WALK_TYPES = 4096;
}  // namespace

CanvasRenderer::TypeInfo CanvasRenderer::type_of(Node* node) {
    static std::array<TypeInfo, MAX_WALK_TYPES> known;
    if (const uint32_t t = node->get_walk_type()) return known[t - 1];
    // Renderers on other threads (tools, tests) may meet new types at the same time.
    static std::mutex learning;
    static std::unordered_map<std::type_index, uint32_t> index;
    static size_t count = 0;
    const std::lock_guard<std::mutex> lock(learning);
    const std::type_index type(typeid(*node));
    if (const auto it = index.find(type); it != index.end()) {
        node->set_walk_type(it->second);
        return known[it->second - 1];
    }
    TypeInfo info;
    if (auto* ci = dynamic_cast<CanvasItem*>(node)) {
        info.kind = TypeInfo::Kind::ITEM;
        if (auto* d = dynamic_cast<CanvasDrawable*>(ci))
            info.drawable = reinterpret_cast<char*>(d) - reinterpret_cast<char*>(ci);
        // Drawing items are never lights, tints or cameras.
        else if (dynamic_cast<PointLight2D*>(ci))
            info.special = TypeInfo::Special::POINT_LIGHT;
        else if (dynamic_cast<DirectionalLight2D*>(ci))
            info.special = TypeInfo::Special::SUN;
        else if (dynamic_cast<CanvasModulate*>(ci))
            info.special = TypeInfo::Special::TINT;
        else if (dynamic_cast<Camera2D*>(ci))
            info.special = TypeInfo::Special::CAMERA;
        else if (dynamic_cast<LightOccluder2D*>(ci))
            info.special = TypeInfo::Special::OCCLUDER;
    } else if (dynamic_cast<CanvasLayer*>(node)) {
        info.kind = TypeInfo::Kind::LAYER;
    }
    const size_t n = count;
    // Far more types than the program has; past that a type is worked out on every visit.
    if (n == MAX_WALK_TYPES) return info;
    known[n] = info;
    count = n + 1;
    index.emplace(type, static_cast<uint32_t>(n + 1));
    node->set_walk_type(static_cast<uint32_t>(n + 1));
    return known[n];
}

void CanvasRenderer::visit(Node* node, int slot, const Transform2D& xform, Color modulate, int z,
                           size_t depth) {
    // Casts were the walk's main cost; what a node is comes from its type, worked out once.
    const TypeInfo type = type_of(node);
    if (type.kind != TypeInfo::Kind::ITEM) {
        if (type.kind == TypeInfo::Kind::LAYER) {
            auto* layer = static_cast<CanvasLayer*>(node);
            if (!layer->visible) return;
            _slots.push_back(Slot{layer, CanvasLayer::draw_key(layer->layer), layer->get_transform()});
            // A layer is a space of its own: clips from outside it do not apply.
            const size_t saved_base = _clip_base;
            _clip_base = _clips.size();
            visit_children(node, static_cast<int>(_slots.size()) - 1, Transform2D(), Color(), 0, depth,
                           false);
            _clip_base = saved_base;
            return;
        }
        visit_children(node, slot, Transform2D(), Color(), 0, depth, false);
        return;
    }
    auto* ci = static_cast<CanvasItem*>(node);
    if (!ci->is_visible()) return;
    if (ci->on_popup_layer && !_in_popup) {
        // A slot of its own, ranked as the popup layer, in the space of the layer it sits in.
        const Slot& holder = _slots[static_cast<size_t>(slot)];
        _slots.push_back(Slot{holder.layer, CanvasLayer::draw_key(CanvasItem::POPUP_LAYER), holder.xform});
        const size_t saved_base = _clip_base;
        _clip_base = _clips.size();
        _in_popup = true;
        visit(node, static_cast<int>(_slots.size()) - 1, xform, modulate, z, depth);
        _in_popup = false;
        _clip_base = saved_base;
        return;
    }
    const Transform2D global = xform * ci->get_transform();
    const Color mod = modulate * ci->modulate;
    const int item_z = std::clamp(ci->z_as_relative ? z + ci->z_index : ci->z_index, -Z_LIMIT, Z_LIMIT);
    const bool world = _slots[static_cast<size_t>(slot)].layer == nullptr;
    // The drawing interface is a second base beside the canvas item, at a fixed offset from it
    // for a given type.
    auto* d = type.drawable >= 0
                  ? reinterpret_cast<CanvasDrawable*>(reinterpret_cast<char*>(ci) + type.drawable)
                  : nullptr;
    if (type.special == TypeInfo::Special::POINT_LIGHT) {
        auto* light = static_cast<PointLight2D*>(ci);
        if (world && light->is_visible_light())
            _lights.push_back(Light{light, global, Rect2(), Color(), false});
    } else if (type.special == TypeInfo::Special::SUN) {
        auto* sun = static_cast<DirectionalLight2D*>(ci);
        if (world && sun->enabled && sun->energy > 0.0) {
            const auto e = static_cast<float>(sun->energy);
            _directional = Color(_directional.r + sun->color.r * e, _directional.g + sun->color.g * e,
                                 _directional.b + sun->color.b * e, 1);
        }
    } else if (type.special == TypeInfo::Special::TINT) {
        if (world && !_tint_found) {
            _tint = static_cast<CanvasModulate*>(ci)->color;
            _tint_found = true;
        }
    } else if (type.special == TypeInfo::Special::CAMERA) {
        auto* cam = static_cast<Camera2D*>(ci);
        if (world && cam->enabled) _cameras.push_back(cam);
    } else if (type.special == TypeInfo::Special::OCCLUDER) {
        auto* occluder = static_cast<LightOccluder2D*>(ci);
        if (world && occluder->polygon.size() >= 3) _occluders.push_back(Occluder{occluder, global});
    }
    if (d) {
        Entry e{ci, d, global, mod * ci->self_modulate, item_z, _seq++, slot, d->unshaded, false, Rect2()};
        if (_clips.size() > _clip_base) {
            e.clipped = true;
            e.clip = _clips.back();
        }
        _entries.push_back(e);
    }
    Rect2 local_clip;
    if (d && d->_get_children_clip(local_clip)) {
        const Vector2 a = global.xform(local_clip.position), b = global.xform(local_clip.end());
        Rect2 r(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (_clips.size() > _clip_base) {
            const Rect2& o = _clips.back();
            const double x0 = std::max(r.position.x, o.position.x), y0 = std::max(r.position.y, o.position.y);
            const double x1 = std::min(r.end().x, o.end().x), y1 = std::min(r.end().y, o.end().y);
            r = Rect2(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
        }
        _clips.push_back(r);
        visit_children(node, slot, global, mod, item_z, depth, ci->y_sort_enabled);
        _clips.pop_back();
        return;
    }
    visit_children(node, slot, global, mod, item_z, depth, ci->y_sort_enabled);
}

void CanvasRenderer::draw_entry(Canvas& canvas, const Entry& e, const Transform2D& base, Color tint) {
    canvas.set_transform(base * e.xform);
    canvas.set_modulate(e.modulate * tint);
    canvas.set_current_item(e.item, _slots[static_cast<size_t>(e.slot)].layer
                                        ? _slots[static_cast<size_t>(e.slot)].layer->layer
                                        : 0);
    if (!e.clipped) {
        e.drawable->_draw(canvas);
        return;
    }
    canvas.set_transform(base);
    canvas.push_clip_rect(e.clip);
    canvas.set_transform(base * e.xform);
    e.drawable->_draw(canvas);
    canvas.pop_clip_rect();
}

void CanvasRenderer::sort_order() {
    if (std::is_sorted(_order.begin(), _order.end())) return;
    // Keys are made in tree order, so their low bits (the entry's index) already rise: ordering
    // by rank and z alone, keeping arrival order within each, is the full order. Few distinct
    // (rank, z) pairs occur in a frame, so each key's group is counted and the keys are dealt
    // out by group in one pass, instead of a full sort whenever one item stands above another.
    _groups.clear();
    _group_of.resize(_order.size());
    size_t last = 0;
    for (size_t k = 0; k < _order.size(); ++k) {
        const uint64_t high = _order[k] >> ORDER_Z_SHIFT;
        if (_groups.empty() || _groups[last].high != high) {
            last = 0;
            while (last < _groups.size() && _groups[last].high != high) ++last;
            if (last == _groups.size()) {
                if (_groups.size() == MAX_ORDER_GROUPS) {
                    std::sort(_order.begin(), _order.end());
                    return;
                }
                _groups.push_back(OrderGroup{high, 0, 0});
            }
        }
        ++_groups[last].count;
        _group_of[k] = static_cast<uint8_t>(last);
    }
    _group_rank.resize(_groups.size());
    for (size_t g = 0; g < _groups.size(); ++g) _group_rank[g] = static_cast<uint8_t>(g);
    std::sort(_group_rank.begin(), _group_rank.end(),
              [&](uint8_t a, uint8_t b) { return _groups[a].high < _groups[b].high; });
    size_t start = 0;
    for (const uint8_t g : _group_rank) {
        _groups[g].next = start;
        start += _groups[g].count;
    }
    _order_scratch.resize(_order.size());
    for (size_t k = 0; k < _order.size(); ++k) _order_scratch[_groups[_group_of[k]].next++] = _order[k];
    _order.swap(_order_scratch);
}

const LightMap::Texels* CanvasRenderer::known_light_image(const Texture* texture) {
    for (const auto& li : _light_images)
        if (li->texture_id == texture->get_id()) {
            li->last_used = _frame;
            return &li->texels;
        }
    return nullptr;
}

const LightMap::Texels* CanvasRenderer::light_image(Canvas& canvas, const Texture* texture) {
    if (const LightMap::Texels* known = known_light_image(texture)) return known->empty() ? nullptr : known;
    // The stamp pass draws nothing, but the window's renderer can read the texture for it, so
    // that a new lamp's stamp covers its lit part from its first frame on, as on the next.
    if (!canvas.renderer() && (!RenderDevice::renderer() || !RenderDevice::on_render_thread()))
        return nullptr;
    Canvas reader(RenderDevice::renderer());
    Canvas& from = canvas.renderer() ? canvas : reader;
    // Textures come and go with the lamps in view; an image unused for a while is let go.
    constexpr uint64_t KEEP_FRAMES = 600;
    std::erase_if(_light_images, [&](const auto& li) { return li->last_used + KEEP_FRAMES < _frame; });
    _light_images.push_back(std::make_unique<LightImage>(
        LightImage{texture->get_id(), LightMap::Texels::from(from.read_texture(texture)), _frame}));
    return _light_images.back()->texels.empty() ? nullptr : &_light_images.back()->texels;
}

const LightMap::Occluders& CanvasRenderer::screen_occluders() {
    if (_screen_occluders_made) return _screen_occluders;
    _screen_occluders_made = true;
    _screen_occluders.clear();
    for (const Occluder& o : _occluders) {
        const Transform2D t = _world * o.xform;
        _polygon.clear();
        for (const Vector2& p : o.node->polygon) _polygon.push_back(t.xform(p));
        _screen_occluders.add(_polygon);
    }
    return _screen_occluders;
}

void CanvasRenderer::light_pass(Canvas& canvas) {
    canvas.set_current_item(nullptr, 0);
    canvas.record_light_base(_light_base);
    const bool real = canvas.renderer() != nullptr;
    if (real) _light_map.begin(canvas.get_viewport_size(), clamp01(_light_base));
    for (const Light& l : _lights) {
        if (!l.visible) continue;
        const Texture* texture = l.light->texture.get();
        const Vector2 source = l.screen.get_center();
        const LightMap::Occluders* walls = l.light->shadow_enabled ? &screen_occluders() : nullptr;
        uint64_t extra = 0;
        if (walls) {
            // The walls near the light decide its pixels too.
            for (size_t o = 0; o < walls->size(); ++o) {
                if (!walls->may_shade(o, l.screen)) continue;
                const Rect2& b = walls->bounds(o);
                extra =
                    extra * 1099511628211ull ^ std::hash<double>()(b.position.x * 31.0 + b.position.y * 17.0 +
                                                                   b.size.x * 7.0 + b.size.y);
            }
        }
        // Unread (headless), the light may change all of its rectangle.
        const LightMap::Texels* image = light_image(canvas, texture);
        canvas.record_light(texture, l.screen, l.color, extra,
                            LightMap::reach(image, l.screen, canvas.get_viewport_size()));
        if (!real || !image) continue;
        if (walls && walls->size() > 0)
            _light_map.add_shadowed(*image, l.screen, l.color, source, *walls);
        else
            _light_map.add(*image, l.screen, l.color);
    }
    if (!real) return;
    canvas.multiply_by(_light_map);
}

void CanvasRenderer::render(Node* root, Canvas& canvas) {
    _entries.clear();
    _order.clear();
    _slots.clear();
    _lights.clear();
    _cameras.clear();
    _clips.clear();
    _clip_base = 0;
    _seq = 0;
    _tint = Color();
    _tint_found = false;
    _directional = Color(0, 0, 0, 1);
    _camera = nullptr;
    _occluders.clear();
    _screen_occluders_made = false;
    // Frames are numbered across every renderer, so per-frame budgets and ages kept by
    // drawing items (tile chunk baking) never mistake another renderer's frame for this one.
    // A pass that only takes the frame's fingerprint (headless, stamping) belongs to the frame
    // about to be drawn and does not age anything.
    static uint64_t frames = 0;
    const bool fingerprint_only = !canvas.renderer() && canvas.is_stamping();
    _frame = fingerprint_only ? frames : ++frames;
    canvas.set_frame(_frame);
    if (!fingerprint_only) TextRenderer::next_frame();
    if (!root) return;

    _slots.push_back(Slot{nullptr, 0, Transform2D()});
    visit(root, 0, Transform2D(), Color(), 0, 0);

    _slot_order.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) _slot_order[i] = static_cast<int>(i);
    std::sort(_slot_order.begin(), _slot_order.end(), [&](int a, int b) {
        return _slots[a].key != _slots[b].key ? _slots[a].key < _slots[b].key : a < b;
    });
    for (size_t r = 0; r < _slot_order.size(); ++r)
        _slots[static_cast<size_t>(_slot_order[r])].rank = static_cast<int>(r);
    // Entries are large and arrive nearly in order; the order is taken on one packed key per
    // entry (rank, z, tree order), cheap to compare and move, and the entries stay where they are.
    static_assert(2 * Z_LIMIT < (1 << (ORDER_RANK_SHIFT - ORDER_Z_SHIFT)), "z must fit its bits");
    _order.resize(_entries.size());
    for (size_t k = 0; k < _entries.size(); ++k) {
        const Entry& e = _entries[k];
        _order[k] = static_cast<uint64_t>(_slots[static_cast<size_t>(e.slot)].rank) << ORDER_RANK_SHIFT |
                    static_cast<uint64_t>(e.z + Z_LIMIT) << ORDER_Z_SHIFT | e.seq;
    }
    sort_order();

    for (Camera2D* c : _cameras)
        if (!_camera || c->current_stamp() > _camera->current_stamp()) _camera = c;
    const Vector2i vp = canvas.get_viewport_size();
    Transform2D world;
    if (_camera) {
        _camera->set_viewport_size(Vector2(vp.x, vp.y));
        world = _camera->get_canvas_transform();
    }
    _world = world;
    // Only point lights that reach the view need a light map; without one the light is the
    // same everywhere (tint plus sun), which each item's modulate carries for free.
    const Rect2 view(0, 0, vp.x, vp.y);
    bool any_light = false;
    for (Light& l : _lights) {
        const Transform2D t = world * l.xform;
        const Vector2 centre = t.xform(l.light->offset);
        const Vector2 scale = t.get_scale() * l.light->texture_scale;
        const Vector2 size(l.light->texture->get_width() * std::abs(scale.x),
                           l.light->texture->get_height() * std::abs(scale.y));
        const auto e = static_cast<float>(l.light->energy);
        l.screen = Rect2(centre - size * 0.5, size);
        l.color = to_steps(
            Color(l.light->color.r * e, l.light->color.g * e, l.light->color.b * e, l.light->color.a));
        l.visible = l.screen.intersects(view);
        any_light = any_light || l.visible;
    }
    const bool sun = _directional.r > 0 || _directional.g > 0 || _directional.b > 0;
    _light_base = to_steps(sun ? clamp01(Color(_tint.r + _directional.r, _tint.g + _directional.g,
                                               _tint.b + _directional.b, _tint.a))
                               : _tint);
    // A tint alone costs the software renderer dearly on every copy (no plain copies once colour
    // is modulated); multiplying the finished world by an even map is far cheaper there.
    const bool tinted = _light_base.r < 1.0f || _light_base.g < 1.0f || _light_base.b < 1.0f;
    _light_active = any_light || (tinted && canvas.can_multiply_in_place());
    const Color shaded_tint = _light_active ? Color() : _light_base;

    const auto entry = [&](size_t k) -> const Entry& { return _entries[_order[k] & ORDER_SEQ_MASK]; };
    size_t i = 0;
    while (i < _order.size()) {
        const int slot = entry(i).slot;
        size_t end = i;
        while (end < _order.size() && entry(end).slot == slot) ++end;
        const Slot& s = _slots[static_cast<size_t>(slot)];
        if (s.layer) {
            for (size_t k = i; k < end; ++k) draw_entry(canvas, entry(k), s.xform, Color());
        } else if (!_light_active) {
            // Without a light map unshaded items only skip the tint; they keep their place in
            // the order (a marker under a roof stays under it).
            for (size_t k = i; k < end; ++k)
                draw_entry(canvas, entry(k), world, entry(k).unshaded ? Color() : shaded_tint);
        } else {
            for (size_t k = i; k < end; ++k)
                if (!entry(k).unshaded) draw_entry(canvas, entry(k), world, shaded_tint);
            light_pass(canvas);
            for (size_t k = i; k < end; ++k)
                if (entry(k).unshaded) draw_entry(canvas, entry(k), world, Color());
        }
        i = end;
    }
    canvas.set_current_item(nullptr, 0);
}
