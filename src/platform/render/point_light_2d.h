// A point light: its texture, tinted by colour x energy, is added into the light map centred
// on the node, scaled by `texture_scale`.
#pragma once

#include <memory>

#include "platform/core/node_2d.h"
#include "platform/render/texture.h"

class Image;

class PointLight2D : public Node2D {
public:
    explicit PointLight2D(String name = "PointLight2D") : Node2D(std::move(name)) {}

    bool enabled = true;
    Color color;
    double energy = 1.0;
    double texture_scale = 1.0;
    Vector2 offset;
    std::shared_ptr<Texture> texture;
    // Light occluders in the world stop this light (their far side stays dark).
    bool shadow_enabled = false;

    // The least a light must add to one colour channel, at its texture's brightest texel, to
    // show: below a 255th it cannot move any channel of any pixel by a whole step, however it
    // flickers.
    static constexpr double VISIBLE_CONTRIBUTION = 1.0 / 255.0;
    // Whether the light adds anything that shows: enabled, with a texture, and colour x energy x
    // alpha reaching VISIBLE_CONTRIBUTION in some channel (a texel is at most 1). A lamp dimmed
    // to nothing by day is not a light at all, so it neither needs a light map nor marks the
    // frame as changed.
    bool is_visible_light() const;

    // A white disc whose alpha at distance d from the centre is (1 - d / radius)^2, the
    // usual soft falloff for lamps and glows; `size` pixels square.
    static Image make_radial_image(int size);
};
