// A gathering node of a zone (tree, rock, fishing spot, wild crop), known to the server by its
// zone and anchor tile; it looks spent while depleted and comes back on respawn.
#pragma once

#include "client/world/props/zone_prop.h"

class ResourceNode : public ZoneProp {
public:
    static constexpr float DEPLETED_ALPHA = 0.35f;

    // Builds the child Shadow beneath the sprite.
    explicit ResourceNode(String name = "ResourceNode");

    String kind = "tree";
    String depleted_texture;
    const String& get_shadow_texture() const { return _shadow_texture; }
    // Reapplies the painted shadow once in the tree.
    void set_shadow_texture(const String& path);
    double shadow_drop = 14.0;

    // Run-time: "zone:x:y" of the anchor tile.
    String node_id;

    Sprite2D* get_shadow() const;
    void set_depleted(bool depleted);
    bool is_depleted() const { return _depleted; }
    // True once a sun shadow stands in for the painted one.
    bool has_sun_shadow() const { return _sun_shadowed; }

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _start() override;

private:
    void apply_shadow();

    String _shadow_texture;
    bool _depleted = false;
    bool _sun_shadowed = false;
};
