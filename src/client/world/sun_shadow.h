// A caster's ground shadow cut from its sprite's current frame: the frame drawn dark, pivoting
// on the line below its lowest solid row and leaning with the sun's shadow direction.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"
#include "platform/render/canvas_drawable.h"

class AnimatedSprite2D;
class Image;
class Sprite2D;
class Texture;

class SunShadow : public Node2D, public CanvasDrawable {
public:
    // The alpha from which a pixel counts as solid when the base row is looked for.
    static constexpr float SOLID_ALPHA = 0.5f;
    static constexpr const char* TAG = "SunShadow";

    explicit SunShadow(String name = "SunShadow");

    // Adds a shadow as the caster's first child (drawn beneath its other children), following
    // `sprite` (a still or an animated sprite); returns it (null without both). A caster that
    // already has a SunShadow child keeps it: views attach on every entry to the tree.
    static SunShadow* attach(Node2D* caster, Node* sprite);

    // Still sprites are followed through their texture and frame changes, animated ones also
    // every frame; anything else is refused with an error.
    void follow(Node* sprite);
    Node* get_followed() const { return _followed.get(); }

    // What the last copy took: the image, the part of it and where its top-left lands, relative
    // to the pivot.
    const std::shared_ptr<Texture>& get_frame_texture() const { return _texture; }
    Rect2 get_frame_rect() const { return _source; }
    Vector2 get_draw_offset() const { return _draw_offset; }
    bool is_mirrored() const { return _flip_h; }

    // The row below the lowest pixel of the frame whose alpha reaches SOLID_ALPHA (scanning from
    // the bottom, left to right), or the frame's height without one; kept for the process's life
    // per image and rectangle.
    static int base_row(const Texture& texture, Rect2 rect);
    // Reads an image's pixels for the base-row scan (by default the file the texture was loaded
    // from); tests count or fake the reads. An empty function restores the default.
    using ImageReader = std::function<Image(const Texture&)>;
    static void set_image_reader(ImageReader reader);
    static void clear_base_rows();

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    void copy_frame();
    void copy_still(const Sprite2D& sprite);
    void copy_animated(const AnimatedSprite2D& sprite);
    void place(const Node2D& sprite, Vector2 top_left);
    // Takes the sprite's scale and stands the pivot _base of its pixels below its position.
    void follow_pose(const Node2D& sprite);
    AnimatedSprite2D* followed_animation() const;
    const CanvasItem* followed_item() const;
    // base_row, answered from the rows this shadow asked for last when it can: a walk cycle
    // comes back to the same few frames, and the shared table is locked and keyed by name.
    int memo_base_row(const Texture& texture, Rect2 rect);

    enum class Followed { NOTHING, STILL, ANIMATED };
    struct KnownRow {
        uint64_t texture = 0;  // an id, never 0 for a texture
        Rect2 rect;
        int row = 0;
    };
    static constexpr size_t KNOWN_ROWS = 8;

    NodeRef<Node> _followed;
    Followed _followed_kind = Followed::NOTHING;
    std::array<KnownRow, KNOWN_ROWS> _known_rows{};
    size_t _next_known_row = 0;
    uint64_t _known_rows_generation = 0;
    std::shared_ptr<Texture> _texture;
    Rect2 _source;
    Vector2 _draw_offset;
    bool _flip_h = false;
    double _base = 0.0;  // the pivot's height in the sprite's own pixels
};
