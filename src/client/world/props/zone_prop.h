// The base of the placed props of a zone (decor, resource nodes, stations): an image strip drawn
// by its bottom centre, the tiles it stands on and blocks, and its quest-state visibility.
#pragma once

#include <vector>

#include "client/world/zone_object_classes.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Sprite2D;

class ZoneProp : public Node2D {
public:
    enum class BlockMode { NONE = 0, ANCHOR = 1, BOTTOM_ROW = 2 };

    explicit ZoneProp(String name = "ZoneProp");

    // Fields a zone file sets, in this order.
    const String& get_texture() const { return _texture; }
    void set_texture(const String& path);
    BlockMode block_mode = BlockMode::ANCHOR;
    void set_block_mode(int ordinal);
    Vector2 get_sprite_shift() const { return _sprite_shift; }
    void set_sprite_shift(Vector2 shift);
    int get_frames() const { return _frames; }
    // Below 1 is stored as 1.
    void set_frames(int frames);
    double fps = 8.0;
    String quest;
    String shown_from;
    String shown_until;

    // Run-time: "" until the prop enters the tree.
    String zone_id;

    // The child that draws the image (null if a scene removed it).
    Sprite2D* get_sprite() const;

protected:
    // Adds the fields above to a subclass's description.
    template <typename T>
    static void add_base_fields(ZoneClassBuilder<T>& builder);

    String _texture;
    Vector2 _sprite_shift;
    int _frames = 1;
};

template <typename T>
void ZoneProp::add_base_fields(ZoneClassBuilder<T>& builder) {
    builder.asset("texture", &T::set_texture)
        .field("block_mode", &T::set_block_mode)
        .field("sprite_shift", &T::set_sprite_shift)
        .field("frames", &T::set_frames)
        .field("fps", &T::fps)
        .field("quest", &T::quest)
        .field("shown_from", &T::shown_from)
        .field("shown_until", &T::shown_until);
}
