// Labelling, the icon (only ever from a catalogue id) and the loot press.
#include "client/entities/ground_item.h"

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/hit_area_2d.h"
#include "shared/constants.h"
#include "shared/item_db.h"

// Builds and runs the view of an item lying on a tile. The constructor makes the icon, label and
// click area under fixed names, and the getters look them up by those names at each use, so the
// two must agree. The scene factory does not call setup(), so until that runs the ground id is 0
// and the label has no text. A left press on the click area sends the stored id out through
// loot_requested.
void GroundItem::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<GroundItem>(); });
}

GroundItem::GroundItem(String name) : Node2D(std::move(name)) {
    // The node stands 8 px into its tile; the icon sits on the tile's centre.
    const Vector2 centre(Constants::TILE_SIZE / 2.0 - CORNER_INSET,
                         Constants::TILE_SIZE / 2.0 - CORNER_INSET);
    auto icon = std::make_unique<Sprite2D>("Icon");
    icon->position = centre;
    add_child(std::move(icon));
    auto label = std::make_unique<Label2D>("Label");
    label->font_size = 11;
    label->outline_size = 2;
    label->horizontal_alignment = Label2D::Align::CENTER;
    label->position = centre + Vector2(0.0, -ICON_PX / 2.0 - 14.0);
    add_child(std::move(label));
    auto area = std::make_unique<HitArea2D>("ClickArea");
    area->position = centre;
    // The rect is relative to the area's own position, so it runs from -12 to 12 on both axes and
    // covers the icon's square.
    area->rect = Rect2(-ICON_PX / 2.0, -ICON_PX / 2.0, ICON_PX, ICON_PX);
    area->input_event.connect(this, &GroundItem::_on_click_area_input);
    add_child(std::move(area));
}

Sprite2D* GroundItem::get_icon() const {
    return get_node_as<Sprite2D>("Icon");
}
Label2D* GroundItem::get_label() const {
    return get_node_as<Label2D>("Label");
}
HitArea2D* GroundItem::get_click_area() const {
    return get_node_as<HitArea2D>("ClickArea");
}

// A count of 1 or less gives the bare name, so a quantity of 0 shows no number.
String GroundItem::label_for(const String& id, int count) {
    const std::string name = ItemDB::item_name(id);
    return count > 1 ? str_format("%s×%d", name.c_str(), count) : name;
}

void GroundItem::setup(int ground_id, const String& id, int count, Vector2i tile) {
    _ground_id = ground_id;
    item_id = id;
    quantity = count;
    position =
        Vector2(tile.x * Constants::TILE_SIZE + CORNER_INSET, tile.y * Constants::TILE_SIZE + CORNER_INSET);
    if (Label2D* label = get_label()) label->text = label_for(id, count);
    if (Sprite2D* icon = get_icon()) {
        // Only a catalogue id becomes a path; anything else the server names shows the placeholder.
        const std::string path = ItemDB::icon_path(id);
        const auto texture = path.empty() ? TextureCache::placeholder() : TextureCache::get(path);
        icon->set_texture(texture);
        if (texture && texture->get_width() > 0) {
            // The longer side is fitted to ICON_PX and the proportions are kept: a 48×32 texture
            // gets 24 / 48 = 0.5 and is drawn at 24×16. The width test above keeps an empty
            // texture from setting a scale.
            const double s = ICON_PX / std::max(texture->get_width(), texture->get_height());
            icon->scale = Vector2(s, s);
        }
    }
}

void GroundItem::_on_click_area_input(const InputEvent& event) {
    if (!event.is_left_press()) return;
    if (HitArea2D* area = get_click_area()) area->accept_event();
    loot_requested.emit(_ground_id);
}
