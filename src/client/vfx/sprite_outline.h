// The outline a click puts around what was clicked: a ring made on the CPU from the clicked
// sprite's current frame (its alpha dilated, cached per texture and frame), tinted, held a
// moment and faded out. It keeps copying its source's look, so it follows an animation.
#pragma once

#include <memory>

#include "platform/core/color.h"
#include "platform/core/rect2.h"
#include "platform/render/sprite_2d.h"

class Image;

class SpriteOutline : public Sprite2D {
public:
    static constexpr const char* SCENE = "client/vfx/SpriteOutline";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr const char* GROUP = "click_outline";
    static constexpr double HOLD_SECONDS = 0.6;
    static constexpr double FADE_SECONDS = 0.4;
    static constexpr int OUTLINE_PX = 2;

    explicit SpriteOutline(String name = "SpriteOutline");

    // A colour above 1 glows: the renderer adds the excess.
    Color outline_color{1.0f, 1.0f, 1.0f, 1.0f};

    // Follows a `Sprite2D` or an `AnimatedSprite2D`, held weakly.
    void follow(CanvasItem* source, Color colour);
    double get_age() const { return _age; }

    // The ring around the opaque pixels of `rect` in `image`: white, `OUTLINE_PX` wide, its
    // alpha the dilated alpha less the pixel's own; the image is `rect` grown by that width.
    static Image make_ring(const Image& image, Rect2i rect);
    // The cached ring texture of a frame; nullptr when the texture's pixels can't be read.
    static std::shared_ptr<Texture> ring_for(const std::shared_ptr<Texture>& texture, Rect2i rect);
    static void clear_cache();
    static size_t cache_size();

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    void copy_look();

    NodeRef<CanvasItem> _source;
    double _age = 0.0;
};
