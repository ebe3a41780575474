// Each output pixel is the average of the part of the tile it covers (alpha-weighted, so clear
// edges do not darken it), turned as the tile is drawn in the world, then laid over the
// picture. Blocks are made once per distinct tile, since zones repeat a few tiles many times.
#include "client/world/zone_minimap_image.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/tile_data.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set_atlas_source.h"

namespace {

constexpr const char* TAG = "ZoneMinimapImage";
// Drawn in this order, so overlay tiles are blended on top of ground tiles. A zone without one of
// these layers simply skips it.
constexpr std::array<const char*, 2> LAYERS = {"GroundLayer", "OverlayLayer"};

// Straight colour, not premultiplied: `shrink` divides the weighted sums by alpha, and `lay_over`
// weights by alpha again.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// The tile's atlas region shrunk to px x px, flipped and transposed as TileMapLayer draws it.
std::vector<Rgba> shrink(const Image& atlas, Rect2i region, const TileData& data, int px) {
    std::vector<Rgba> out(static_cast<size_t>(px * px));
    // Walks the destination pixels and looks up the source area of each, so every output pixel is
    // handled once. The flips act on the source axes, after the transpose has swapped them: with
    // px 4, `transpose` and `flip_h` set, destination (1, 0) gives s = 0, t = 1, u = 3, v = 1.
    for (int dy = 0; dy < px; ++dy)
        for (int dx = 0; dx < px; ++dx) {
            // The destination pixel's square in the tile's unit square, before the turn.
            const int s = data.transpose ? dy : dx;
            const int t = data.transpose ? dx : dy;
            const int u = data.flip_h ? px - 1 - s : s;
            const int v = data.flip_v ? px - 1 - t : t;
            // Multiplying before dividing spreads uneven sizes without gaps: a region 10 wide at
            // px 4 is cut at 0, 2, 5, 7 and 10.
            const int x0 = region.position.x + region.size.x * u / px;
            // Reads at least one atlas pixel when the region is smaller than px, so `n` cannot be
            // 0: a region 2 wide at px 4 would otherwise span 0 to 0 for u = 0.
            const int x1 = std::max(x0 + 1, region.position.x + region.size.x * (u + 1) / px);
            const int y0 = region.position.y + region.size.y * v / px;
            const int y1 = std::max(y0 + 1, region.position.y + region.size.y * (v + 1) / px);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) {
                    const Color c = atlas.get_pixel(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            Rgba& o = out[static_cast<size_t>(dy * px + dx)];
            // Colour is divided by the summed alpha, but alpha by the number of pixels read: one
            // opaque red and one clear pixel give full red at alpha 0.5, before `modulate`. A sum
            // of 0 leaves the pixel clear and avoids dividing by zero.
            if (a > 0) {
                o = {static_cast<float>(r / a * data.modulate.r), static_cast<float>(g / a * data.modulate.g),
                     static_cast<float>(b / a * data.modulate.b),
                     static_cast<float>(a / n * data.modulate.a)};
            }
        }
    return out;
}

void lay_over(Image& picture, int left, int top, const std::vector<Rgba>& block, int px) {
    for (int dy = 0; dy < px; ++dy)
        for (int dx = 0; dx < px; ++dx) {
            const Rgba& s = block[static_cast<size_t>(dy * px + dx)];
            // Besides saving work, this keeps the divisor in `mix` above zero where both the block
            // and the picture are clear.
            if (s.a <= 0.0f) continue;
            const Color d = picture.get_pixel(left + dx, top + dy);
            const float a = s.a + d.a * (1.0f - s.a);
            // Source-over blending: a block pixel at alpha 0.5 over an opaque one gives a = 1 and
            // half of each colour.
            const auto mix = [&](float sc, float dc) { return (sc * s.a + dc * d.a * (1.0f - s.a)) / a; };
            picture.set_pixel(left + dx, top + dy, Color(mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), a));
        }
}

}  // namespace

Image ZoneMinimapImage::render(const LoadedZone& zone, int px) {
    if (!zone.ok() || zone.size.x <= 0 || zone.size.y <= 0 || px <= 0) return Image();
    Image picture(zone.size.x * px, zone.size.y * px);
    std::unordered_map<int, const ZoneTileSource*> sources;
    // These pointers lead into `zone.sources` and are used only during this call. If a source id
    // repeats, the last entry wins.
    for (const ZoneTileSource& s : zone.sources) sources[s.source_id] = &s;
    // Keyed by image path, so sources sharing an image load it once. A failed load stays here as
    // an empty image and is therefore tried and logged once per render.
    std::unordered_map<String, Image> atlases;
    std::map<std::tuple<int, int, int, int>, std::vector<Rgba>> blocks;

    for (const char* name : LAYERS) {
        const auto* layer = zone.root->get_node_as<TileMapLayer>(name);
        if (!layer) continue;
        for (const Vector2i cell : layer->get_used_cells()) {
            // A cell outside the zone's size would be drawn outside the picture.
            if (cell.x < 0 || cell.y < 0 || cell.x >= zone.size.x || cell.y >= zone.size.y) continue;
            const int source_id = layer->get_cell_source_id(cell);
            const Vector2i atlas_coords = layer->get_cell_atlas_coords(cell);
            const int alt = layer->get_cell_alternative_tile(cell);
            // The alternative tile belongs in the key because the block also depends on the flips,
            // transpose and modulate of the cell's tile data, not just on its place in the atlas.
            const auto key = std::make_tuple(source_id, atlas_coords.x, atlas_coords.y, alt);
            auto it = blocks.find(key);
            if (it == blocks.end()) {
                std::vector<Rgba> block;
                const auto found = sources.find(source_id);
                const TileData* data = layer->get_cell_tile_data(cell);
                if (found != sources.end() && found->second->source && data) {
                    const ZoneTileSource& src = *found->second;
                    auto atlas = atlases.find(src.image);
                    if (atlas == atlases.end()) {
                        Image img = src.image.empty() ? Image() : Image::load(src.image);
                        if (img.is_empty())
                            log_warning(TAG, str_format("Tile image missing: %s", src.image.c_str()));
                        atlas = atlases.emplace(src.image, std::move(img)).first;
                    }
                    if (!atlas->second.is_empty())
                        block = shrink(atlas->second, src.source->get_tile_texture_region(atlas_coords),
                                       *data, px);
                }
                // Stored even when empty, so a tile without source, data or image is looked up
                // once and its other cells are skipped below.
                it = blocks.emplace(key, std::move(block)).first;
            }
            if (!it->second.empty()) lay_over(picture, cell.x * px, cell.y * px, it->second, px);
        }
    }
    return picture;
}
