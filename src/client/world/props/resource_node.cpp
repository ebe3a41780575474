// Resource node fields and zone file class.
#include "client/world/props/resource_node.h"

#include "platform/render/sprite_2d.h"

ResourceNode::ResourceNode(String name) : ZoneProp(std::move(name)) {
    auto shadow = std::make_unique<Sprite2D>("Shadow");
    shadow->centered = false;
    add_child(std::move(shadow));
    // The painted shadow lies under the image.
    move_child(get_shadow(), 0);
}

void ResourceNode::set_shadow_texture(const String& path) {
    _shadow_texture = path;
}

Sprite2D* ResourceNode::get_shadow() const {
    return get_node_as<Sprite2D>("Shadow");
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
