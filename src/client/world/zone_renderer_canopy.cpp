// What changes a drawn zone after it is attached: depleted canopies, the chopping shake and
// thump, the felling with its dust, kept by resource node id.
#include <numbers>

#include "client/entities/smoke_puff.h"
#include "client/world/props/resource_node.h"
#include "client/world/zone_renderer.h"
#include "platform/core/log.h"
#include "platform/core/rng.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/render/tile_map_layer.h"
#include "shared/constants.h"
#include "shared/world_map.h"

namespace {

// Changes canopies in zones that are already attached. A canopy is either a ResourceNode prop,
// which only needs its depleted flag set, or a set of cells in the zone's OverlayLayer. The erase,
// restore and fall paths look for the prop first and fall back to the cells. _footprints gives a
// node's world tiles and _overlay_cache the cells to put back. A chop lifts the cells into a
// temporary layer tracked in _shakes, and a felling takes them from there or, with no chop
// running, from the overlay.
constexpr const char* TAG = "ZoneRenderer";

// The zone of a node id, refusing ids the server may have sent malformed.
bool zone_of_id(const String& node_id, String& zone) {
    Vector2i tile;
    if (ZoneRenderer::parse_node_id(node_id, zone, tile)) return true;
    log_warning(TAG, str_format("Resource node id '%s' is not zone:x:y — ignored.", node_id.c_str()));
    return false;
}

}  // namespace

// Scans the whole group on each call, so its cost grows with the number of resource nodes in the
// tree. Null, also returned while the renderer is outside a tree, sends callers to the overlay
// cells.
Node* ZoneRenderer::resource_node_with_id(const String& node_id) const {
    SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    for (Node* n : tree->get_nodes_in_group("resource_node"))
        if (auto* r = dynamic_cast<ResourceNode*>(n); r && r->node_id == node_id) return r;
    return nullptr;
}

TileMapLayer* ZoneRenderer::overlay_of_zone(const String& zone_id) const {
    Node2D* root = get_zone_root(zone_id);
    return root ? root->get_node_as<TileMapLayer>("OverlayLayer") : nullptr;
}

// The zone comes from the first footprint tile, not from the id, so a footprint is treated as
// lying in a single zone. A non-null result also proves that the footprint exists and is not
// empty.
TileMapLayer* ZoneRenderer::overlay_of_node(const String& node_id) const {
    auto it = _footprints.find(node_id);
    if (it == _footprints.end() || it->second.empty()) return nullptr;
    return overlay_of_zone(WorldMap::world_to_zone_id(it->second.front()));
}

// ---- depletion ----

void ZoneRenderer::set_node_depleted(const String& node_id, bool instant) {
    String zone;
    if (!zone_of_id(node_id, zone)) return;
    // Recorded before the loaded check, so a depletion reported for a zone that is not loaded is
    // still remembered.
    _depleted.insert(node_id);
    if (!is_zone_loaded(zone)) return;
    if (instant) {
        erase_overlay_node(node_id);
    } else {
        fall_canopy_node(node_id);
    }
}

// Only records the id; a canopy already drawn stays as it is.
void ZoneRenderer::note_depleted(const String& node_id) {
    String zone;
    if (zone_of_id(node_id, zone)) _depleted.insert(node_id);
}

void ZoneRenderer::set_node_respawned(const String& node_id) {
    String zone;
    if (!zone_of_id(node_id, zone)) return;
    // Forgotten even when the zone is not loaded, so the id does not linger in the set after the
    // respawn.
    _depleted.erase(node_id);
    if (is_zone_loaded(zone)) restore_overlay_node(node_id);
}

void ZoneRenderer::erase_overlay_node(const String& node_id) {
    if (auto* r = dynamic_cast<ResourceNode*>(resource_node_with_id(node_id))) {
        r->set_depleted(true);
        // The prop shows the stump; whatever the overlay held under the chop goes back.
        stop_canopy_shake(node_id, true);
        return;
    }
    // The crown being chopped sits in the shake layer, not the overlay: it goes with the shake.
    stop_canopy_shake(node_id, false);
    auto it = _footprints.find(node_id);
    if (it == _footprints.end()) {
        log_warning(TAG,
                    str_format("No footprint cached for node '%s' — canopy not erased.", node_id.c_str()));
        return;
    }
    for (Vector2i tile : it->second) erase_overlay_tile(tile);
}

void ZoneRenderer::restore_overlay_node(const String& node_id) {
    if (auto* r = dynamic_cast<ResourceNode*>(resource_node_with_id(node_id))) {
        r->set_depleted(false);
        return;
    }
    auto it = _footprints.find(node_id);
    if (it == _footprints.end()) return;
    for (Vector2i tile : it->second) restore_overlay_tile(tile);
}

// Overlay cells are zone-local, hence the subtraction: with a zone origin of (64, 32), world tile
// (70, 35) is cell (6, 3).
void ZoneRenderer::erase_overlay_tile(Vector2i world_tile) {
    const String zone = WorldMap::world_to_zone_id(world_tile);
    if (zone.empty()) return;
    if (TileMapLayer* overlay = overlay_of_zone(zone))
        overlay->erase_cell(world_tile - WorldMap::get_zone_origin(zone));
}

// Reads the cell from the cache because erasing leaves nothing in the overlay to restore from. A
// tile with no cached cell is left untouched.
void ZoneRenderer::restore_overlay_tile(Vector2i world_tile) {
    auto it = _overlay_cache.find(world_tile);
    if (it == _overlay_cache.end()) return;
    const String zone = WorldMap::world_to_zone_id(world_tile);
    TileMapLayer* overlay = overlay_of_zone(zone);
    if (!overlay) return;
    overlay->set_cell(world_tile - WorldMap::get_zone_origin(zone), it->second.source_id,
                      it->second.atlas_coords, it->second.alt);
}

// ---- chopping ----

void ZoneRenderer::start_canopy_shake(const String& node_id) {
    // One shake per node: the first start has already emptied the overlay cells, so a second would
    // find nothing to lift.
    if (_shakes.count(node_id)) return;
    auto fp = _footprints.find(node_id);
    TileMapLayer* overlay = overlay_of_node(node_id);
    if (fp == _footprints.end() || !overlay) return;
    auto* zone_root = dynamic_cast<Node*>(overlay->get_parent());
    if (!zone_root) return;
    const Vector2i origin = WorldMap::get_zone_origin(WorldMap::world_to_zone_id(fp->second.front()));
    auto layer = std::make_unique<TileMapLayer>("CanopyShake");
    layer->set_tile_set(overlay->get_tile_set());
    layer->z_index = overlay->z_index;
    // Sharing the overlay's position, depth and cell coordinates keeps the crown where it was
    // drawn and lets stop_canopy_shake copy the cells back unchanged.
    layer->position = overlay->position;
    int moved = 0;
    for (Vector2i tile : fp->second) {
        const Vector2i cell = tile - origin;
        const int source = overlay->get_cell_source_id(cell);
        if (source < 0) continue;
        layer->set_cell(cell, source, overlay->get_cell_atlas_coords(cell),
                        overlay->get_cell_alternative_tile(cell));
        overlay->erase_cell(cell);
        ++moved;
    }
    // Nothing was lifted, so no shake is recorded and the unattached layer is destroyed on return.
    if (moved == 0) return;
    // The zone root now owns the layer. The map keeps only a reference, which is why its users
    // test get() for null.
    TileMapLayer* added = zone_root->add_child(std::move(layer));
    _shakes[node_id] = Shake{NodeRef<TileMapLayer>(added), nullptr};
}

void ZoneRenderer::thump_canopy_node(const String& node_id) {
    auto it = _shakes.find(node_id);
    if (it == _shakes.end()) return;
    TileMapLayer* layer = it->second.layer.get();
    if (!layer) return;
    // A quick second chop replaces the running thump; otherwise two tweens would write the same
    // offset. Resetting it starts each thump from rest.
    if (it->second.thump) it->second.thump->kill();
    layer->offset = Vector2(0, 0);
    std::shared_ptr<Tween> tween = layer->create_tween();
    NodeRef<TileMapLayer> ref(layer);
    auto get = [ref] { return ref.get() ? ref.get()->offset : Vector2(); };
    auto set = [ref](const Vector2& v) {
        if (TileMapLayer* l = ref.get()) l->offset = v;
    };
    tween->tween_property<Vector2>(get, set, Vector2(3, 0), 0.05);
    tween->tween_property<Vector2>(get, set, Vector2(0, 0), 0.28)
        .set_trans(Tween::Trans::ELASTIC)
        .set_ease(Tween::Ease::OUT);
    it->second.thump = tween;
}

// Ends the shake and drops its layer. With `restore` the lifted cells go back to the overlay;
// without it the crown disappears with the layer.
void ZoneRenderer::stop_canopy_shake(const String& node_id, bool restore) {
    auto it = _shakes.find(node_id);
    if (it == _shakes.end()) return;
    if (it->second.thump) it->second.thump->kill();
    TileMapLayer* layer = it->second.layer.get();
    if (layer && restore) {
        if (TileMapLayer* overlay = overlay_of_node(node_id)) {
            for (Vector2i cell : layer->get_used_cells())
                overlay->set_cell(cell, layer->get_cell_source_id(cell), layer->get_cell_atlas_coords(cell),
                                  layer->get_cell_alternative_tile(cell));
        }
    }
    // The layer pointer was read earlier because `it` is invalid after this erase.
    _shakes.erase(it);
    if (layer) layer->queue_free();
}

// ---- felling ----

void ZoneRenderer::fall_canopy_node(const String& node_id) {
    if (auto* r = dynamic_cast<ResourceNode*>(resource_node_with_id(node_id))) {
        r->set_depleted(true);
        // Left behind, the shake would hold the cells until the zone goes and block the next one.
        stop_canopy_shake(node_id, true);
        return;
    }
    TileMapLayer* overlay = overlay_of_node(node_id);
    if (!overlay) return;
    String zone;
    Vector2i base;
    if (!parse_node_id(node_id, zone, base)) {
        log_warning(TAG, str_format("Resource node id '%s' is not zone:x:y — ignored.", node_id.c_str()));
        return;
    }
    // Calling front() is valid here because overlay_of_node returned a layer, which it does only
    // for a non-empty footprint.
    const Vector2i origin =
        WorldMap::get_zone_origin(WorldMap::world_to_zone_id(_footprints[node_id].front()));
    struct Cell {
        Vector2i at;
        int source;
        Vector2i atlas;
        int alt;
    };
    std::vector<Cell> cells;
    auto shake = _shakes.find(node_id);
    // During a chop the crown's cells are in the shake layer and their overlay cells are empty, so
    // that layer is read first.
    TileMapLayer* shake_layer = shake != _shakes.end() ? shake->second.layer.get() : nullptr;
    if (shake_layer) {
        for (Vector2i c : shake_layer->get_used_cells())
            cells.push_back({c, shake_layer->get_cell_source_id(c), shake_layer->get_cell_atlas_coords(c),
                             shake_layer->get_cell_alternative_tile(c)});
    } else {
        for (Vector2i tile : _footprints[node_id]) {
            const Vector2i c = tile - origin;
            if (overlay->get_cell_source_id(c) >= 0)
                cells.push_back({c, overlay->get_cell_source_id(c), overlay->get_cell_atlas_coords(c),
                                 overlay->get_cell_alternative_tile(c)});
        }
    }
    if (cells.empty()) {
        // There is no crown to drop, but a shake entry may still exist and would block the next
        // start.
        stop_canopy_shake(node_id, false);
        return;
    }
    auto* zone_root = dynamic_cast<Node2D*>(overlay->get_parent());
    if (!zone_root) return;
    const int ts = Constants::TILE_SIZE;
    auto pivot = std::make_unique<Node2D>("CanopyFall");
    // Bottom centre of the base tile, so the crown turns about the foot of the trunk. With
    // 32-pixel tiles, base (4, 7) gives (144, 256).
    pivot->position = Vector2(ts * base.x + ts / 2.0, ts * base.y + ts);
    pivot->z_index = overlay->z_index;
    auto layer = std::make_unique<TileMapLayer>("FallingCanopy");
    layer->set_tile_set(overlay->get_tile_set());
    // Cancels the pivot's offset so the crown does not jump: an overlay at (0, 0) under that pivot
    // gives (-144, -256).
    layer->position = overlay->position - pivot->position;
    for (const Cell& c : cells) layer->set_cell(c.at, c.source, c.atlas, c.alt);
    pivot->add_child(std::move(layer));
    // The cells are already copied into the falling layer, so their source is cleared without
    // writing back; otherwise the crown would be drawn twice.
    if (shake_layer) {
        stop_canopy_shake(node_id, false);
    } else {
        for (const Cell& c : cells) overlay->erase_cell(c.at);
    }
    Node2D* added = zone_root->add_child(std::move(pivot));
    // The sign picks the side for both the quarter turn and the dust: -1 turns to -pi/2 and puts
    // the dust 48 to the left.
    const int direction = Rng::global().randi_range(0, 1) == 0 ? -1 : 1;
    const int dust_z = overlay->z_index + 1;
    NodeRef<Node2D> pivot_ref(added);
    NodeRef<Node2D> root_ref(zone_root);
    std::shared_ptr<Tween> tween = added->create_tween();
    tween
        ->tween_property<double>([pivot_ref] { return pivot_ref.get() ? pivot_ref.get()->rotation : 0.0; },
                                 [pivot_ref](const double& r) {
                                     if (Node2D* p = pivot_ref.get()) p->rotation = r;
                                 },
                                 direction * std::numbers::pi / 2.0, 0.55)
        .set_trans(Tween::Trans::QUAD)
        .set_ease(Tween::Ease::IN);
    // The callback holds node references because the zone may be freed during the fall. Dust goes
    // under the zone root, since the pivot is freed right after.
    tween->tween_callback([this, pivot_ref, root_ref, direction, dust_z] {
        Node2D* p = pivot_ref.get();
        if (!p) return;
        if (Node2D* root = root_ref.get())
            spawn_dust(root, p->position + Vector2(direction * 48.0, 0.0), dust_z);
        p->queue_free();
    });
}

void ZoneRenderer::spawn_dust(Node2D* zone_root, Vector2 at, int z_index) {
    std::unique_ptr<Node> made = SceneRegistry::instantiate(SmokePuff::SCENE);
    auto* puff = dynamic_cast<CpuParticles2D*>(made.get());
    // When the scene yields nothing or another node type, a SmokePuff is built directly. `puff`
    // only borrows; `made` keeps ownership until the zone root takes it.
    if (!puff) {
        made.reset();
        auto own = std::make_unique<SmokePuff>();
        puff = own.get();
        made = std::move(own);
    }
    puff->position = at;
    puff->z_index = z_index;
    // Recolours the puff but keeps the alpha it came with.
    puff->color = Color(0.78f, 0.66f, 0.48f, puff->color.a);
    puff->direction = Vector2(0.0, -0.3);
    puff->spread_degrees = 80.0;
    puff->gravity = Vector2(0.0, 60.0);
    zone_root->add_child_node(std::move(made));
}
