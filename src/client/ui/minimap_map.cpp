// The picture is composed on the CPU whenever a new view arrives (ten times a second at
// most) and drawn as one texture every frame. Composing lets the map be cut exactly round,
// which the renderer's rectangular clips cannot do, and keeps each frame to a single draw.
// A zone image (640 x 512) takes several milliseconds to decode, and a border brings several
// at once, so workers decode them into CPU images and the map composes again when they land.
#include "client/ui/minimap_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/render/canvas.h"
#include "platform/render/texture.h"
#include "shared/constants.h"
#include "shared/world_map.h"

namespace {

constexpr const char* TAG = "Minimap";
constexpr Color DOT_YELLOW{1.0f, 0.9f, 0.1f};
constexpr Color DOT_RED{1.0f, 0.15f, 0.1f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f};
constexpr float DOT_BACKING_ALPHA = 0.85f;
// The dark square under each dot, the largest thing a dot draws.
constexpr int DOT_BACKING_PX = 4;

struct Span {
    int x0 = 0;
    int x1 = -1;  // inclusive; x1 < x0 for a row outside the circle
};

// Where a zone image has partly see-through pixels it is blended; opaque ones are copied.
bool fully_opaque(const Image& image) {
    const std::vector<uint8_t>& d = image.data();
    for (size_t i = 3; i < d.size(); i += 4)
        if (d[i] != 255) return false;
    return true;
}

class Composer {
public:
    explicit Composer(Image& picture) : _p(picture), _w(picture.get_width()), _h(picture.get_height()) {
        _spans.resize(static_cast<size_t>(std::max(_h, 0)));
        const double cx = _w * 0.5, cy = _h * 0.5, r = std::min(_w, _h) * 0.5;
        for (int y = 0; y < _h; ++y) {
            const double dy = y + 0.5 - cy;
            if (std::abs(dy) > r) continue;
            const double hw = std::sqrt(r * r - dy * dy);
            Span& s = _spans[static_cast<size_t>(y)];
            s.x0 = std::max(0, static_cast<int>(std::ceil(cx - hw - 0.5)));
            s.x1 = std::min(_w - 1, static_cast<int>(std::floor(cx + hw - 0.5)));
        }
    }

    void fill(Color c) {
        for (int y = 0; y < _h; ++y) {
            const Span& s = _spans[static_cast<size_t>(y)];
            for (int x = s.x0; x <= s.x1; ++x) put(x, y, c);
        }
    }

    // `src` is RGB when `opaque`, RGBA otherwise, `iw` x `ih` pixels.
    void image(const uint8_t* src, int iw, int ih, bool opaque, Vector2i at) {
        const size_t bpp = opaque ? 3 : 4;
        uint8_t* dst = _p.data().data();
        for (int y = std::max(0, at.y); y < std::min(_h, at.y + ih); ++y) {
            const Span& s = _spans[static_cast<size_t>(y)];
            const int x0 = std::max(s.x0, at.x), x1 = std::min(s.x1, at.x + iw - 1);
            if (x1 < x0) continue;
            const uint8_t* row = src + (static_cast<size_t>(y - at.y) * iw + (x0 - at.x)) * bpp;
            uint8_t* out = dst + (static_cast<size_t>(y) * _w + x0) * 4;
            if (opaque) {
                for (int x = x0; x <= x1; ++x, row += 3, out += 4) {
                    out[0] = row[0];
                    out[1] = row[1];
                    out[2] = row[2];
                    out[3] = 255;
                }
                continue;
            }
            for (int x = x0; x <= x1; ++x, row += 4, out += 4) {
                const unsigned a = row[3];
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<uint8_t>((row[k] * a + out[k] * (255 - a)) / 255);
            }
        }
    }

    // A square of `size` pixels centred on `centre` (its top-left `size / 2` up and left).
    void square(Vector2i centre, int size, Color c, float alpha) {
        const int left = centre.x - size / 2, top = centre.y - size / 2;
        for (int y = std::max(0, top); y < std::min(_h, top + size); ++y) {
            const Span& s = _spans[static_cast<size_t>(y)];
            for (int x = std::max(s.x0, left); x <= std::min(s.x1, left + size - 1); ++x)
                blend(x, y, c, alpha);
        }
    }

private:
    void put(int x, int y, Color c) {
        uint8_t* px = _p.data().data() + (static_cast<size_t>(y) * _w + x) * 4;
        px[0] = c.r8();
        px[1] = c.g8();
        px[2] = c.b8();
        px[3] = 255;
    }
    void blend(int x, int y, Color c, float alpha) {
        uint8_t* px = _p.data().data() + (static_cast<size_t>(y) * _w + x) * 4;
        const int rgb[3] = {c.r8(), c.g8(), c.b8()};
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<uint8_t>(std::lround(rgb[k] * alpha + px[k] * (1.0f - alpha)));
    }

    Image& _p;
    int _w, _h;
    std::vector<Span> _spans;
};

Vector2i rounded(Vector2 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

}  // namespace

MinimapMap::ZoneImage MinimapMap::ZoneImage::from(Image image) {
    ZoneImage out;
    out.width = image.get_width();
    out.height = image.get_height();
    out.opaque = !image.is_empty() && fully_opaque(image);
    std::vector<uint8_t>& d = image.data();
    if (!out.opaque) {
        out.pixels = std::move(d);
        return out;
    }
    out.pixels.resize(d.size() / 4 * 3);
    for (size_t i = 0, o = 0; i + 3 < d.size(); i += 4, o += 3) {
        out.pixels[o] = d[i];
        out.pixels[o + 1] = d[i + 1];
        out.pixels[o + 2] = d[i + 2];
    }
    return out;
}

MinimapMap::MinimapMap(String name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::IGNORE;
    resized.connect(this, [this] { compose(); });
}

// No decode outlives the map: what it reads (the content root) may change once the map is gone.
MinimapMap::~MinimapMap() {
    for (const auto& [zone_id, task] : _decoding) WorkerPool::global().wait_for_task_completion(task);
}

void MinimapMap::_process(double /*delta*/) {
    if (take_decoded()) compose();
}

bool MinimapMap::take_decoded() {
    if (_decoding.empty()) return false;
    std::vector<std::pair<String, ZoneImage>> arrived;
    {
        std::lock_guard<std::mutex> lock(_decoded->mutex);
        arrived.swap(_decoded->images);
    }
    for (auto& [zone_id, img] : arrived) {
        _decoding.erase(zone_id);
        std::unique_ptr<ZoneImage> kept;
        if (img.empty())
            log_error(TAG, str_format("No map for zone '%s' — run tools/make_minimap", zone_id.c_str()));
        else
            kept = std::make_unique<ZoneImage>(std::move(img));
        _images.insert_or_assign(zone_id, std::move(kept));
    }
    if (_decoding.empty()) set_process(false);
    return !arrived.empty();
}

void MinimapMap::finish_decodes() {
    for (const auto& [zone_id, task] : _decoding) WorkerPool::global().wait_for_task_completion(task);
    if (take_decoded()) compose();
}

std::vector<String> MinimapMap::zones_to_draw(Vector2 centre) {
    const Vector2i tile(static_cast<int>(std::floor(centre.x / Constants::TILE_SIZE)),
                        static_cast<int>(std::floor(centre.y / Constants::TILE_SIZE)));
    const String zone = WorldMap::world_to_zone_id(tile);
    if (zone.empty()) return {};
    return WorldMap::zones_near(zone);
}

Color MinimapMap::dot_color(std::string_view kind) {
    // Enemies share the NPCs' yellow on purpose: the map tells where things are, not which.
    if (kind == "npc" || kind == "enemy") return DOT_YELLOW;
    if (kind == "item") return DOT_RED;
    return WHITE;
}

// The view is asked for ten times a second, and at rest it draws what the last one drew: the
// dots that moved (figures wandering across the zones around) moved off the surface or within
// their pixel. The same picture would be composed, and its new texture would count as a change
// of the frame. A moved centre always composes: what is decoded and let go depends on it.
void MinimapMap::set_view(Vector2 centre, std::vector<MinimapDot> dots) {
    if (_has_view && centre == _centre && (dots == _dots || drawn_dots(dots) == _drawn)) {
        _dots = std::move(dots);
        return;
    }
    _centre = centre;
    _has_view = true;
    _dots = std::move(dots);
    _zones = zones_to_draw(centre);
    compose();
}

std::vector<MinimapMap::DrawnDot> MinimapMap::drawn_dots(const std::vector<MinimapDot>& dots) const {
    const Vector2 size = get_size();
    const Vector2 half = size * 0.5;
    std::vector<DrawnDot> out;
    for (const MinimapDot& dot : dots) {
        if (dot.kind == "self") continue;
        const Vector2i p = rounded(half + (dot.position - _centre) * SCALE);
        // The backing's square: `DOT_BACKING_PX / 2` up and left of the dot, the rest right and below.
        const int left = p.x - DOT_BACKING_PX / 2, top = p.y - DOT_BACKING_PX / 2;
        if (left + DOT_BACKING_PX <= 0 || top + DOT_BACKING_PX <= 0 || left >= size.x || top >= size.y)
            continue;
        out.push_back({p, dot_color(dot.kind)});
    }
    return out;
}

Vector2 MinimapMap::world_at(Vector2 point) const {
    return _centre + (point - get_size() * 0.5) / SCALE;
}

bool MinimapMap::holds_image(const String& zone_id) const {
    const auto it = _images.find(zone_id);
    return it != _images.end() && it->second;
}

Rect2 MinimapMap::placed(const String& zone_id) const {
    const Vector2i origin = WorldMap::get_zone_origin(zone_id) * Constants::TILE_SIZE;
    const Vector2 footprint(Constants::ZONE_WIDTH * PX_PER_TILE, Constants::ZONE_HEIGHT * PX_PER_TILE);
    return Rect2(get_size() * 0.5 + (Vector2(origin.x, origin.y) - _centre) * SCALE, footprint);
}

// Zones known to have no image stay remembered, so that a missing file is logged once only.
void MinimapMap::let_go_of_far_images(const Rect2& keep) {
    std::erase_if(_images, [&](const auto& entry) {
        if (!entry.second) return false;
        const bool drawn = std::find(_zones.begin(), _zones.end(), entry.first) != _zones.end();
        return !drawn || !placed(entry.first).intersects(keep);
    });
}

const MinimapMap::ZoneImage* MinimapMap::zone_image(const String& zone_id) {
    if (auto it = _images.find(zone_id); it != _images.end()) return it->second.get();
    if (!_decoding.contains(zone_id)) {
        // Only ids of the zone layout get here, so the path never carries outside text.
        const String path = str_format(IMAGE_PATH, zone_id.c_str());
        std::shared_ptr<Decoded> into = _decoded;
        _decoding[zone_id] = WorkerPool::global().add_task([into, zone_id, path] {
            ZoneImage decoded = ZoneImage::from(Image::load(path));
            std::lock_guard<std::mutex> lock(into->mutex);
            into->images.emplace_back(zone_id, std::move(decoded));
        });
        set_process(true);
    }
    return nullptr;
}

void MinimapMap::compose() {
    const Vector2 size = get_size();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) {
        _picture = Image();
        _texture.reset();
        _drawn.clear();
        return;
    }
    if (_picture.get_width() != w || _picture.get_height() != h) _picture = Image(w, h);
    Composer c(_picture);
    c.fill(Color(0, 0, 0, 1));
    const Vector2 half = size * 0.5;
    const Rect2 surface(Vector2(), size);
    for (const String& zone : _zones) {
        const Rect2 at = placed(zone);
        if (!at.intersects(surface.grow(DECODE_REACH_PX))) continue;
        const ZoneImage* img = zone_image(zone);
        if (img) c.image(img->pixels.data(), img->width, img->height, img->opaque, rounded(at.position));
    }
    let_go_of_far_images(surface.grow(KEEP_REACH_PX));
    _drawn = drawn_dots(_dots);
    for (const DrawnDot& dot : _drawn) {
        c.square(dot.at, DOT_BACKING_PX, Color(0, 0, 0, 1), DOT_BACKING_ALPHA);
        c.square(dot.at, 2, dot.color, 1.0f);
    }
    c.square(rounded(half), 4, WHITE, 1.0f);
    _texture = Texture::from_image(_picture, "minimap");
}

void MinimapMap::_draw(Canvas& canvas) {
    if (_texture) canvas.draw_texture(_texture.get(), Vector2());
}
