// A villager drawn from its appearance id: the look's strip sheets cut into animations, or,
// where the look has no animation to show, a plain figure tinted by its skin and outfit.
#pragma once

#include <string_view>

#include "platform/core/color.h"
#include "platform/core/rect2.h"
#include "platform/render/animated_sprite_2d.h"

class VillagerSprite : public AnimatedSprite2D {
public:
    // The placeholder figure's extent, centred on the sprite like a sheet frame would be.
    static constexpr double FIGURE_WIDTH = 28.0;
    static constexpr double FIGURE_HEIGHT = 56.0;

    explicit VillagerSprite(String name = "VillagerSprite");

    // Builds the look's animation set (an invalid id shows the default look) and plays "idle"
    // when the set has it.
    void set_appearance(std::string_view appearance_id);
    const String& get_appearance() const { return _appearance; }
    // True while the figure stands in for missing art.
    bool is_placeholder() const;
    // Where the figure is drawn, relative to the sprite's position (its offset and scale
    // applied); empty while the look's art shows.
    Rect2 figure_box() const;

    // The placeholder's tints.
    static Color skin_color(std::string_view skin);
    static Color outfit_color(std::string_view outfit);

    void _draw(Canvas& canvas) override;

private:
    void draw_figure(Canvas& canvas) const;

    String _appearance;
    String _figure_key;  // the cached figure's key, made once per look rather than every frame
    Color _skin;
    Color _outfit;
    bool _female = false;
};
