// A button drawn as images: one for each state, falling back to the normal image.
#pragma once

#include <memory>

#include "platform/ui/base_button.h"

class Texture;

class TextureButton : public BaseButton {
public:
    explicit TextureButton(String name = "TextureButton") : BaseButton(std::move(name)) {}

    std::shared_ptr<Texture> texture_normal;
    std::shared_ptr<Texture> texture_pressed;
    std::shared_ptr<Texture> texture_hover;
    std::shared_ptr<Texture> texture_disabled;
    // Takes the size it is given instead of the normal image's.
    bool ignore_texture_size = false;

    // The image for the current state (nullptr when none is set).
    const Texture* get_current_texture() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
};
