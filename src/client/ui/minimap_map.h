// The minimap's drawing surface: the zone images around the player at 4 pixels per tile,
// the dots, and the player's own mark in the middle, cut round to the mask's circle.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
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
    // A zone's image (0.94 MiB decoded) is read once the zone comes within this many surface
    // pixels of the surface's edge, so a walk toward a border finds it ready long before it
    // shows; it is let go once the zone is further than KEEP_REACH_PX, so the images of zones
    // the map cannot show do not stay in memory. The gap between the two keeps a walk along the
    // line from reading the same image again and again.
    static constexpr double DECODE_REACH_PX = 80.0;
    static constexpr double KEEP_REACH_PX = 160.0;

    explicit MinimapMap(String name = "Map");
    ~MinimapMap() override;

    // A view that would draw what the last one drew leaves the picture and its texture as they are.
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
    // The picture as last composed, surface pixel for pixel, and the texture made of it: a new
    // one for each composition.
    const Image& get_picture() const { return _picture; }
    const std::shared_ptr<Texture>& get_texture() const { return _texture; }
    // Zone images are decoded on worker threads: a zone is drawn as background until its image
    // has arrived, and the picture is composed again in the frame it does. This waits for every
    // decode under way and takes them in (tests, and what must show the picture at once).
    void finish_decodes();
    bool is_decoding() const { return !_decoding.empty(); }
    // Whether the zone's decoded image is kept.
    bool holds_image(const String& zone_id) const;

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    // A zone's picture as its pixels are copied: a fully opaque one (the usual case) is kept as
    // red, green and blue only, a quarter less than RGBA; one with see-through pixels as RGBA.
    struct ZoneImage {
        int width = 0, height = 0;
        bool opaque = false;
        std::vector<uint8_t> pixels;
        static ZoneImage from(Image image);
        bool empty() const { return pixels.empty(); }
    };
    // What the workers hand back, shared with them so that the map may go while they decode.
    struct Decoded {
        std::mutex mutex;
        std::vector<std::pair<String, ZoneImage>> images;  // an empty image: missing
    };
    // The zone's image; nullptr while it is being decoded or when it is missing (logged once).
    const ZoneImage* zone_image(const String& zone_id);
    // Takes in the images the workers finished; true when any arrived.
    bool take_decoded();
    // Where the zone's image lies on the surface for the current centre.
    Rect2 placed(const String& zone_id) const;
    void let_go_of_far_images(const Rect2& keep);
    // A dot as the picture shows it: where on the surface and in what colour.
    struct DrawnDot {
        Vector2i at;
        Color color;
        bool operator==(const DrawnDot&) const = default;
    };
    // The dots that reach the surface for the current centre and size, in drawing order.
    std::vector<DrawnDot> drawn_dots(const std::vector<MinimapDot>& dots) const;
    void compose();

    Vector2 _centre;
    bool _has_view = false;
    std::vector<MinimapDot> _dots;
    std::vector<DrawnDot> _drawn;  // as the picture shows them
    std::vector<String> _zones;
    std::unordered_map<String, std::unique_ptr<ZoneImage>> _images;
    std::unordered_map<String, int64_t> _decoding;  // zone id to its worker task
    std::shared_ptr<Decoded> _decoded = std::make_shared<Decoded>();
    Image _picture;
    std::shared_ptr<Texture> _texture;
};
