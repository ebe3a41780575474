// The base of the placed props of a zone (decor, resource nodes, stations): an image strip drawn
// by its bottom centre, the tiles it stands on and blocks, and its quest-state visibility.
#pragma once

#include <memory>
#include <vector>

#include "client/world/zone_object_classes.h"
#include "platform/core/child_ref.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Sprite2D;
class Texture;

class ZoneProp : public Node2D {
public:
    enum class BlockMode { NONE = 0, ANCHOR = 1, BOTTOM_ROW = 2 };
    static constexpr int TILE = 32;

    // Builds the child Sprite.
    explicit ZoneProp(String name = "ZoneProp");

    // Fields a zone file sets, in this order. Setting the image, its shift or its frame count
    // reapplies the sprite once the prop is in the tree (images are made there, never on the
    // worker that loaded the zone).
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

    // Visible from `shown_from` until `shown_until` of its quest ("" when not started).
    void show_for_quest(std::string_view state);
    // (texture width / frames, texture height); (0, 0) without a texture.
    Vector2 frame_size() const;
    // The tile holding the bottom-centre pixel row: (floor(x / 32), floor((y - 1) / 32)).
    Vector2i anchor_tile() const;
    // The tiles one frame covers from the position, row by row, the anchor added if missing;
    // the anchor alone without a texture.
    std::vector<Vector2i> footprint_tiles() const;
    // The same rectangle from the world position, without the anchor rule.
    std::vector<Vector2i> world_tiles() const;
    virtual std::vector<Vector2i> blocked_tiles() const;

    bool has_started() const { return _started; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    // Runs once, the first time the prop enters the tree (inside its zone scene).
    virtual void _start();

    // The prop's own image with its frames at frame 0.
    void apply_texture();
    // Any image on the sprite, placed by its bottom centre.
    void show_image(const std::shared_ptr<Texture>& texture, int frames);
    const std::shared_ptr<Texture>& own_texture() const { return _own; }

    template <typename T>
    static void add_base_fields(ZoneClassBuilder<T>& builder);

private:
    std::vector<Vector2i> rect_tiles(Vector2 position) const;

    String _texture;
    Vector2 _sprite_shift;
    int _frames = 1;
    std::shared_ptr<Texture> _own;
    double _elapsed = 0.0;
    bool _started = false;
    // An animated prop reaches its sprite on every tick.
    ChildRef<Sprite2D> _sprite{"Sprite"};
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
