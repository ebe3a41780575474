// Resource nodes: id, painted or sun shadow, and the depleted look.
#include "client/world/props/resource_node.h"

#include "client/world/sun_shadow.h"
#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "shared/resource_kind_db.h"

// Start-up loads the prop's image and the painted shadow, forms the node's id, and then gives
// trees and ores a sun shadow in place of the painted one. Later set_depleted switches between the
// spent and the normal look through the base's show_image, which tells an attached sun shadow to
// copy the new picture.
ResourceNode::ResourceNode(String name) : ZoneProp(std::move(name)) {
    auto shadow = std::make_unique<Sprite2D>("Shadow");
    shadow->centered = false;
    add_child(std::move(shadow));
    // The painted shadow lies under the image.
    move_child(get_shadow(), 0);
}

void ResourceNode::set_shadow_texture(const String& path) {
    _shadow_texture = path;
    if (is_inside_tree()) apply_shadow();
}

Sprite2D* ResourceNode::get_shadow() const {
    return get_node_as<Sprite2D>("Shadow");
}

void ResourceNode::apply_shadow() {
    Sprite2D* shadow = get_shadow();
    if (!shadow) return;
    const auto tex = _shadow_texture.empty() ? nullptr : TextureCache::get(_shadow_texture);
    shadow->set_texture(tex);
    shadow->centered = false;
    const double w = tex ? tex->get_width() : 0, h = tex ? tex->get_height() : 0;
    // The shadow's lower edge lies shadow_drop pixels below the node's position: a 40 by 20 image
    // with a drop of 14 gets offset (-20, -6).
    shadow->offset = Vector2(-Canvas::centring_offset(Vector2(w, h)).x, -h + shadow_drop);
}

void ResourceNode::_start() {
    ZoneProp::_start();
    apply_shadow();
    const Vector2i anchor = anchor_tile();
    // Needs the zone_id set by the base start; anchor (4, 7) in zone "town" gives "town:4:7".
    node_id = str_format("%s:%d:%d", zone_id.c_str(), anchor.x, anchor.y);
    add_to_group("resource_node");
    add_to_group("ysort_prop");
    const std::string_view type = ResourceKindDB::get_kind(kind).type;
    Sprite2D* sprite = get_sprite();
    if ((type == "tree" || type == "ore") && sprite) {
        SunShadow::attach(this, sprite);
        _sun_shadowed = true;
        if (Sprite2D* shadow = get_shadow()) shadow->hide();
    }
}

void ResourceNode::set_depleted(bool depleted) {
    Sprite2D* sprite = get_sprite();
    // Without a sprite the depleted flag also keeps its old value.
    if (!sprite) {
        log_warning("ResourceNode", str_format("%s has no sprite to show depleted", node_id.c_str()));
        return;
    }
    _depleted = depleted;
    // Once a sun shadow replaced the painted one, the painted one stays hidden, respawn or not.
    if (Sprite2D* shadow = get_shadow()) shadow->set_visible(!depleted && !_sun_shadowed);
    if (depleted && !depleted_texture.empty()) {
        // The spent image is a single picture, whatever the strip's frame count; with one column
        // the animation tick does nothing.
        show_image(TextureCache::get(depleted_texture), 1);
        sprite->modulate = Color();
    } else if (depleted) {
        // With no spent image the node keeps its own, merely faded.
        sprite->modulate = Color(1, 1, 1, DEPLETED_ALPHA);
    } else {
        // Restoring the frame count also lets the animation run again.
        show_image(own_texture(), get_frames());
        sprite->modulate = Color();
    }
}

void ResourceNode::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<ResourceNode> b("ResourceNode");
    add_base_fields(b);
    b.field("kind", &ResourceNode::kind)
        .asset("depleted_texture", &ResourceNode::depleted_texture)
        .asset("shadow_texture", &ResourceNode::set_shadow_texture)
        .field("shadow_drop", &ResourceNode::shadow_drop)
        .add_to(classes);
}
