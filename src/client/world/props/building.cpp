// Building start-up, inside tiles and the roof and front-wall fades.
#include "client/world/props/building.h"

#include <algorithm>
#include <cmath>

#include "client/world/sun_shadow.h"
#include "client/world/zone_object_classes.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "services/settings_manager.h"

namespace {

// Assembles a building from a back image and a Front node that holds the exterior and the front
// wall, and answers which tiles it blocks or encloses. Its first entry into the tree loads the
// textures, attaches the sun shadow, reads the roof setting and subscribes to its changes. After
// that, a player stepping in or out and a changed setting both end in refresh, which works out the
// two target alphas and fades the sprites to them. An empty path gives no texture.
std::shared_ptr<Texture> image(const String& path) {
    return path.empty() ? nullptr : TextureCache::get(path);
}

int tile_of(double px) {
    // Floor rather than a plain cast, so that -1 px falls in tile -1 and not in tile 0.
    return static_cast<int>(std::floor(px / 32.0));
}

}  // namespace

Building::Building(String name) : Node2D(std::move(name)) {
    auto back = std::make_unique<Sprite2D>("Back");
    back->centered = false;
    // Handles are kept instead of looking children up by path, because Front may later hang under
    // another parent. With centered off, each image is placed by its top-left corner.
    _back = add_child(std::move(back));
    auto front = std::make_unique<Node2D>("Front");
    auto exterior = std::make_unique<Sprite2D>("Exterior");
    exterior->centered = false;
    _exterior = front->add_child(std::move(exterior));
    auto wall = std::make_unique<Sprite2D>("FrontWall");
    wall->centered = false;
    _front_wall = front->add_child(std::move(wall));
    _front = add_child(std::move(front));
}

Vector2i Building::anchor_tile() const {
    return Vector2i(tile_of(position.x), tile_of(position.y));
}

std::vector<Vector2i> Building::blocked_tiles() const {
    const Vector2i anchor = anchor_tile();
    // The anchor tile is blocked even with no wall tiles, and repeats are dropped: anchor (3, 4)
    // with offsets (0, 0), (1, 0) and (1, 0) gives (3, 4) and (4, 4).
    std::vector<Vector2i> out{anchor};
    for (Vector2i off : wall_tiles)
        if (std::find(out.begin(), out.end(), anchor + off) == out.end()) out.push_back(anchor + off);
    return out;
}

bool Building::contains_world_tile(Vector2i tile) {
    if (!_inside_built) {
        // The set is built on the first call and kept, so the building must be in its final place
        // with its tile lists filled before anyone asks. It works from the global position,
        // whereas anchor_tile uses the position within the parent.
        _inside_built = true;
        const Vector2 g = get_global_position();
        const Vector2i origin(tile_of(g.x), tile_of(g.y));
        _inside_tiles.insert(origin);
        for (Vector2i off : walkable_tiles) _inside_tiles.insert(origin + off);
        for (Vector2i off : door_tiles) _inside_tiles.insert(origin + off);
    }
    return _inside_tiles.count(tile) > 0;
}

void Building::set_player_inside(bool inside) {
    // An unchanged state returns early, so repeated calls don't restart a running fade.
    if (inside == _inside) return;
    _inside = inside;
    refresh(true);
}

void Building::_enter_tree() {
    // Entering the tree again must not attach a second shadow or connect to the setting twice.
    if (_started) return;
    _started = true;
    // Comes before the shadow, which is attached only when the exterior already has a texture.
    apply_textures();
    add_to_group("building");
    if (Node2D* front = _front.get()) {
        front->add_to_group("ysort_prop");
        Sprite2D* exterior = _exterior.get();
        if (exterior && exterior->get_texture()) SunShadow::attach(front, exterior);
    }
    if (SettingsManager* settings = SettingsManager::get()) {
        _hide_roofs = settings->hide_roofs();
        settings->hide_roofs_changed.connect(this, &Building::_on_hide_roofs_changed);
    } else {
        log_error("Building",
                  str_format("%s: no SettingsManager, so the roof toggle will not work", get_name().c_str()));
    }
    // The starting state is set at once, without a visible fade.
    refresh(false);
}

void Building::apply_textures() {
    if (Sprite2D* back = _back.get()) back->set_texture(image(back_texture));
    Sprite2D* exterior = _exterior.get();
    Sprite2D* wall = _front_wall.get();
    if (exterior) exterior->set_texture(image(exterior_texture));
    if (wall) wall->set_texture(image(front_texture));
    // Front sorts by the exterior's bottom edge while the images stay where they are drawn; once
    // Front has moved into the entities layer its place there is the renderer's.
    Node2D* front = _front.get();
    if (!front || front->get_parent() != this) return;
    // With an exterior 96 px high, Front moves down to y = 96 and its images up to -96, so they
    // are drawn where they were. Without an exterior texture nothing shifts.
    const double h = exterior && exterior->get_texture() ? exterior->get_texture()->get_height() : 0.0;
    front->position = Vector2(0, h);
    if (exterior) exterior->position = Vector2(0, -h);
    if (wall) wall->position = Vector2(0, -h);
}

void Building::_on_hide_roofs_changed(bool hidden) {
    _hide_roofs = hidden;
    refresh(true);
}

void Building::refresh(bool fade) {
    if (!_front.get()) return;
    // The roof vanishes only on an enterable building, for a player inside or by the setting. The
    // front wall depends on the player alone.
    const float roof = (is_enterable() && (_inside || _hide_roofs)) ? 0.0f : 1.0f;
    const float wall = _inside ? FRONT_ALPHA_INSIDE : 1.0f;
    // An old fade left running would write the same alphas as the new one. The new fade starts
    // from the alpha reached so far, so turning back midway does not jump.
    if (_fade) _fade->kill();
    _fade.reset();
    Sprite2D* exterior = _exterior.get();
    Sprite2D* front_wall = _front_wall.get();
    // Outside the tree the alphas are set directly, with no tween.
    if (!fade || !is_inside_tree()) {
        if (exterior) exterior->modulate.a = roof;
        if (front_wall) front_wall->modulate.a = wall;
        return;
    }
    _fade = create_tween();
    _fade->set_parallel(true);
    // The callbacks hold handles and check them at every step, since a sprite may be gone before
    // the fade ends.
    NodeRef<Sprite2D> ex = _exterior, fw = _front_wall;
    _fade->tween_method(
        [ex, from = exterior ? exterior->modulate.a : roof, roof](double t) {
            // Blends from the alpha at the start of the fade: going from 1 to 0, a quarter of the
            // way gives 0.75.
            if (Sprite2D* s = ex.get()) s->modulate.a = static_cast<float>(from + (roof - from) * t);
        },
        0.0, 1.0, FADE_SECONDS);
    _fade->tween_method(
        [fw, from = front_wall ? front_wall->modulate.a : wall, wall](double t) {
            if (Sprite2D* s = fw.get()) s->modulate.a = static_cast<float>(from + (wall - from) * t);
        },
        0.0, 1.0, FADE_SECONDS);
}

void Building::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<Building>("Building")
        .field("kind", &Building::kind)
        .asset("exterior_texture", &Building::exterior_texture)
        .asset("back_texture", &Building::back_texture)
        .asset("front_texture", &Building::front_texture)
        .field("walkable_tiles", &Building::walkable_tiles)
        .field("door_tiles", &Building::door_tiles)
        .field("wall_tiles", &Building::wall_tiles)
        .add_to(classes);
}
