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

    // A white disc whose alpha at distance d from the centre is (1 - d / radius)^2, the
    // usual soft falloff for lamps and glows; `size` pixels square.
    static Image make_radial_image(int size);
};
