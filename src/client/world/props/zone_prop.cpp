// Shared prop behaviour: the image strip, its animation, tiles and quest visibility.
#include "client/world/props/zone_prop.h"

#include <algorithm>
#include <cmath>

#include "client/world/zone_names.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "shared/quests/quest_db.h"

namespace {

// Draws a prop's image strip with its bottom centre on the position and works out tiles from the
// same rectangle. The first entry into the tree loads the image, finds the zone and decides
// whether to animate; until then setters just store their values. Tile results rest on the prop's
// own loaded image, so before that the footprint is the anchor alone. Coordinates are floored
// rather than cut towards zero, so -1 falls in tile -1.
int floor_div(double v) {
    return static_cast<int>(std::floor(v / ZoneProp::TILE));
}

}  // namespace

ZoneProp::ZoneProp(String name) : Node2D(std::move(name)) {
    auto sprite = std::make_unique<Sprite2D>("Sprite");
    sprite->centered = false;
    add_child(std::move(sprite));
}

void ZoneProp::set_texture(const String& path) {
    _texture = path;
    if (is_inside_tree()) apply_texture();
}

void ZoneProp::set_block_mode(int ordinal) {
    // An ordinal outside 0 to 2 from a zone file falls back to blocking the anchor.
    block_mode = (ordinal >= 0 && ordinal <= 2) ? static_cast<BlockMode>(ordinal) : BlockMode::ANCHOR;
}

void ZoneProp::set_sprite_shift(Vector2 shift) {
    _sprite_shift = shift;
    if (is_inside_tree()) apply_texture();
}

void ZoneProp::set_frames(int frames) {
    _frames = frames < 1 ? 1 : frames;
    if (is_inside_tree()) apply_texture();
}

Sprite2D* ZoneProp::get_sprite() const {
    return _sprite.get(this);
}

void ZoneProp::_enter_tree() {
    if (_started) return;
    _started = true;
    _start();
}

void ZoneProp::_start() {
    apply_texture();
    zone_id = ZoneNames::zone_id_of(*this);
    // A single picture or a rate of zero or less needs no tick.
    set_process(_frames > 1 && fps > 0.0);
    if (!quest.empty()) add_to_group("quest_prop");
}

void ZoneProp::_process(double delta) {
    Sprite2D* sprite = get_sprite();
    // Checks the sprite's columns, not _frames, because a subclass may be showing a single picture
    // meanwhile.
    if (!sprite || sprite->get_hframes() <= 1) return;
    _elapsed += delta;
    // At 8 fps with 4 frames, 0.7 seconds gives step 5, which wraps to frame 1.
    sprite->set_frame(static_cast<int>(std::floor(_elapsed * fps)) % sprite->get_hframes());
}

void ZoneProp::apply_texture() {
    _own = _texture.empty() ? nullptr : TextureCache::get(_texture);
    show_image(_own, _frames);
}

void ZoneProp::show_image(const std::shared_ptr<Texture>& texture, int frames) {
    Sprite2D* sprite = get_sprite();
    if (!sprite) return;
    const int n = frames < 1 ? 1 : frames;
    sprite->centered = false;
    sprite->set_hframes(n);
    sprite->set_frame(0);
    const double w = texture ? static_cast<double>(texture->get_width()) / n : 0.0;
    const double h = texture ? static_cast<double>(texture->get_height()) : 0.0;
    // Half the width in whole pixels, as a centred sprite takes it, so art of an odd width keeps
    // its place against the ground as the view moves.
    sprite->offset = Vector2(-Canvas::centring_offset(Vector2(w, h)).x, -h) + _sprite_shift;
    // A sun shadow copies the image when it changes: the grid and offset are in place by then,
    // so a stump's shadow stands under the stump, not where the tree's foot was.
    if (sprite->get_texture() == texture)
        sprite->texture_changed.emit();
    else
        sprite->set_texture(texture);
}

// An empty state means the quest has not started: a prop with shown_from stays hidden, while one
// with only shown_until is visible.
void ZoneProp::show_for_quest(std::string_view state) {
    const bool after_start =
        shown_from.empty() || (!state.empty() && QuestDB::has_reached(quest, shown_from, state));
    const bool before_end =
        shown_until.empty() || state.empty() || !QuestDB::has_reached(quest, shown_until, state);
    set_visible(after_start && before_end);
}

// Uses the prop's own image, so a temporary one from show_image doesn't change the tiles.
Vector2 ZoneProp::frame_size() const {
    if (!_own) return Vector2();
    return Vector2(static_cast<double>(_own->get_width()) / _frames, static_cast<double>(_own->get_height()));
}

Vector2i ZoneProp::anchor_tile() const {
    return Vector2i(floor_div(position.x), floor_div(position.y - 1));
}

std::vector<Vector2i> ZoneProp::rect_tiles(Vector2 pos) const {
    std::vector<Vector2i> out;
    const Vector2 size = frame_size();
    if (size.x <= 0 || size.y <= 0) return out;
    const double left = pos.x - size.x / 2.0 + _sprite_shift.x;
    const double top = pos.y - size.y + _sprite_shift.y;
    const double bottom = pos.y + _sprite_shift.y;
    // The last pixel is size - 1 away, so an edge on a tile border doesn't take in the next tile.
    // A 64 by 32 frame at (48, 64) covers columns 0 to 2 of row 1.
    for (int row = floor_div(top); row <= floor_div(bottom - 1); ++row)
        for (int col = floor_div(left); col <= floor_div(left + size.x - 1); ++col) out.push_back({col, row});
    return out;
}

std::vector<Vector2i> ZoneProp::footprint_tiles() const {
    const Vector2i anchor = anchor_tile();
    if (frame_size().x <= 0) return {anchor};
    std::vector<Vector2i> out = rect_tiles(position);
    // A sprite shift can move the image off its anchor, yet the anchor still counts.
    if (std::find(out.begin(), out.end(), anchor) == out.end()) out.push_back(anchor);
    return out;
}

std::vector<Vector2i> ZoneProp::world_tiles() const {
    return rect_tiles(get_global_position());
}

std::vector<Vector2i> ZoneProp::blocked_tiles() const {
    switch (block_mode) {
        case BlockMode::NONE:
            return {};
        case BlockMode::ANCHOR:
            return {anchor_tile()};
        case BlockMode::BOTTOM_ROW: {
            std::vector<Vector2i> out;
            // The footprint includes the anchor, so this row yields at least one tile.
            const int row = anchor_tile().y;
            for (Vector2i t : footprint_tiles())
                if (t.y == row) out.push_back(t);
            return out;
        }
    }
    return {};
}
