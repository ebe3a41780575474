// An image in a rectangle: stretched to it, kept in proportion and centred, or at its own
// size and centred. Takes no mouse input by default.
#pragma once

#include <memory>

#include "platform/ui/control.h"

class Texture;

class TextureRect : public Control {
public:
    enum class Stretch { SCALE, KEEP_ASPECT_CENTERED, KEEP_CENTERED };
    explicit TextureRect(String name = "TextureRect");

    void set_texture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& get_texture() const { return _texture; }
    Stretch stretch_mode = Stretch::SCALE;
    // When false the image's size is the control's minimum.
    bool expand = false;
    bool flip_h = false;
    bool flip_v = false;
    // Where the image lands, in local coordinates.
    Rect2 get_draw_rect() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;

private:
    std::shared_ptr<Texture> _texture;
};
