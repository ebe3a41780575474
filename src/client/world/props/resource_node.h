// A gathering node of a zone (tree, rock, fishing spot, wild crop), known to the server by its
// zone and anchor tile.
#pragma once

#include "client/world/props/zone_prop.h"

class ResourceNode : public ZoneProp {
public:
    explicit ResourceNode(String name = "ResourceNode");

    String kind = "tree";
    String depleted_texture;
    const String& get_shadow_texture() const { return _shadow_texture; }
    void set_shadow_texture(const String& path);
    double shadow_drop = 14.0;

    // Run-time: "zone:x:y" of the anchor tile.
    String node_id;

    Sprite2D* get_shadow() const;

    static void register_zone_class(ZoneObjectClasses& classes);

private:
    String _shadow_texture;
};
