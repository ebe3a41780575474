// A still image: a texture (or a cell of its frame grid, or a region of it), centred or not,
// offset and mirrored.
#pragma once

#include <memory>

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/texture.h"

class Sprite2D : public Node2D, public CanvasDrawable {
public:
    explicit Sprite2D(String name = "Sprite2D") : Node2D(std::move(name)) {}

    void set_texture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& get_texture() const { return _texture; }
    // Frame grid: the texture holds hframes x vframes equal cells, `frame` counting row by row.
    void set_hframes(int n);
    void set_vframes(int n);
    int get_hframes() const { return _hframes; }
    int get_vframes() const { return _vframes; }
    void set_frame(int frame);
    int get_frame() const { return _frame; }
    void set_region(bool enabled, Rect2 rect = {});
    bool is_region_enabled() const { return _region_enabled; }
    Rect2 get_region_rect() const { return _region_rect; }

    bool centered = true;
    Vector2 offset;
    bool flip_h = false;
    bool flip_v = false;

    // The part of the texture shown, in texture pixels.
    Rect2 get_source_rect() const;
    // Where it lands in local coordinates.
    Rect2 get_rect() const;

    Signal<> texture_changed;
    Signal<> frame_changed;

    void _draw(Canvas& canvas) override;

private:
    std::shared_ptr<Texture> _texture;
    int _hframes = 1;
    int _vframes = 1;
    int _frame = 0;
    bool _region_enabled = false;
    Rect2 _region_rect;
};
