// The minimap's drawing surface: the zone images around the player at 4 pixels per tile,
// the dots, and the player's own mark in the middle, cut round to the mask's circle.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/ui/minimap_view.h"
#include "platform/render/image.h"
#include "platform/ui/control.h"

class Texture;

class MinimapMap : public Control {
public:
    static constexpr int PX_PER_TILE = 4;
    // Minimap pixels per world pixel.
    static constexpr double SCALE = static_cast<double>(PX_PER_TILE) / 32.0;
    static constexpr const char* IMAGE_PATH = "assets/minimap/%s.png";

    explicit MinimapMap(String name = "Map");
    ~MinimapMap() override;

    void set_view(Vector2 centre, std::vector<MinimapDot> dots);
    // A point of the surface in world pixels.
    Vector2 world_at(Vector2 point) const;

    // The zones whose images are drawn around a centre (world pixels): the centre's zone and
    // its neighbours in the layout; none for a centre outside every zone.
    static std::vector<String> zones_to_draw(Vector2 centre);
    // The colour a dot kind is drawn in.
    static Color dot_color(std::string_view kind);

    Vector2 get_centre() const { return _centre; }
    // False until the first view: there is no centre to turn points into the world from.
    bool has_view() const { return _has_view; }
    const std::vector<String>& get_zones() const { return _zones; }
    // The picture as last composed, surface pixel for pixel.
    const Image& get_picture() const { return _picture; }

    void _draw(Canvas& canvas) override;

private:
    struct ZoneImage {
        Image image;
        bool opaque = false;
    };
    // The zone's image, or nullptr when it is missing (logged once).
    const ZoneImage* zone_image(const String& zone_id);
    void compose();

    Vector2 _centre;
    bool _has_view = false;
    std::vector<MinimapDot> _dots;
    std::vector<String> _zones;
    std::unordered_map<String, std::unique_ptr<ZoneImage>> _images;
    Image _picture;
    std::shared_ptr<Texture> _texture;
};
