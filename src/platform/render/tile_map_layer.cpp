// Tile layers: chunked cells, view culling by chunk, baking into pooled render targets.
#include "platform/render/tile_map_layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/render_device.h"

namespace {

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Baked chunk textures are reused rather than made and destroyed as the view moves.
struct ChunkPool {
    std::vector<std::shared_ptr<Texture>> free;
    std::shared_ptr<Texture> take(Vector2i size) {
        for (size_t i = free.size(); i-- > 0;) {
            auto& t = free[i];
            if (t->get_size() == size && t->sdl()) {
                auto out = std::move(t);
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
                return out;
            }
        }
        return Texture::create_target(size.x, size.y, "<tile chunk>");
    }
    void give(std::shared_ptr<Texture> t) {
        if (!t || !t->sdl()) return;
        if (free.size() >= TileMapLayer::POOLED_CHUNK_TEXTURES) free.erase(free.begin());
        free.push_back(std::move(t));
    }
};

ChunkPool& pool() {
    static ChunkPool p;
    return p;
}

}  // namespace

uint64_t TileMapLayer::next_version() {
    // Layers are filled on workers too.
    static std::atomic<uint64_t> versions{0};
    return versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

size_t TileMapLayer::pooled_chunk_textures() {
    return pool().free.size();
}

TileMapLayer::~TileMapLayer() {
    release_all();
}

void TileMapLayer::set_tile_set(std::shared_ptr<TileSet> tile_set) {
    _tile_set = std::move(tile_set);
    for (auto& [k, c] : _chunks) {
        c->dirty = true;
        c->version = next_version();
        c->bakeable = -1;
    }
}

Vector2i TileMapLayer::tile_size() const {
    const Vector2i s = _tile_set ? _tile_set->tile_size : Vector2i(32, 32);
    return {std::max(1, s.x), std::max(1, s.y)};
}

TileMapLayer::Chunk* TileMapLayer::chunk_at(Vector2i ck) const {
    if (_grid_current && !_grid.empty()) {
        if (ck.x < _grid_min.x || ck.y < _grid_min.y || ck.x > _chunk_max.x || ck.y > _chunk_max.y)
            return nullptr;
        return _grid[static_cast<size_t>(ck.y - _grid_min.y) * static_cast<size_t>(_grid_width) +
                     static_cast<size_t>(ck.x - _grid_min.x)];
    }
    const auto it = _chunks.find(ck);
    return it == _chunks.end() ? nullptr : it->second.get();
}

void TileMapLayer::update_grid() {
    if (_grid_current) return;
    _grid_current = true;
    _grid.clear();
    if (_chunks.empty()) return;
    const int64_t w = static_cast<int64_t>(_chunk_max.x) - _chunk_min.x + 1,
                  h = static_cast<int64_t>(_chunk_max.y) - _chunk_min.y + 1;
    if (w * h > GRID_MAX_CHUNKS) return;
    _grid_min = _chunk_min;
    _grid_width = static_cast<int>(w);
    _grid.assign(static_cast<size_t>(w * h), nullptr);
    for (const auto& [ck, chunk] : _chunks)
        _grid[static_cast<size_t>(ck.y - _grid_min.y) * static_cast<size_t>(w) +
              static_cast<size_t>(ck.x - _grid_min.x)] = chunk.get();
}

const TileMapLayer::Cell* TileMapLayer::cell_at(Vector2i coords) const {
    const Vector2i ck(floor_div(coords.x, CHUNK), floor_div(coords.y, CHUNK));
    const Chunk* chunk = chunk_at(ck);
    if (!chunk) return nullptr;
    const Cell& c = chunk->cells[(coords.y - ck.y * CHUNK) * CHUNK + (coords.x - ck.x * CHUNK)];
    return c.source < 0 ? nullptr : &c;
}

void TileMapLayer::set_cell(Vector2i coords, int source_id, Vector2i atlas_coords, int alternative) {
    const bool erase = source_id < 0 || atlas_coords.x < 0 || atlas_coords.y < 0;
    // Cells are stored in 16 bits each; a value that does not fit is refused rather than
    // stored as some other tile.
    if (!erase && (source_id > INT16_MAX || atlas_coords.x > INT16_MAX || atlas_coords.y > INT16_MAX ||
                   alternative < 0 || alternative > INT16_MAX)) {
        log_warning("TileMapLayer",
                    str_format("Cell (%d, %d) refused: tile %d (%d, %d) alternative %d is out of range",
                               coords.x, coords.y, source_id, atlas_coords.x, atlas_coords.y, alternative));
        return;
    }
    const Vector2i ck(floor_div(coords.x, CHUNK), floor_div(coords.y, CHUNK));
    auto it = _chunks.find(ck);
    if (it == _chunks.end()) {
        if (erase) return;
        it = _chunks.emplace(ck, std::make_unique<Chunk>()).first;
        _grid_current = false;
        if (_chunk_max.x < _chunk_min.x) {
            _chunk_min = _chunk_max = ck;
        } else {
            _chunk_min = {std::min(_chunk_min.x, ck.x), std::min(_chunk_min.y, ck.y)};
            _chunk_max = {std::max(_chunk_max.x, ck.x), std::max(_chunk_max.y, ck.y)};
        }
    }
    Chunk& chunk = *it->second;
    Cell& cell = chunk.cells[(coords.y - ck.y * CHUNK) * CHUNK + (coords.x - ck.x * CHUNK)];
    const bool had = cell.source >= 0;
    if (erase) {
        if (!had) return;
        cell = Cell{};
        --chunk.count;
        --_cell_count;
    } else {
        const Cell next{static_cast<int16_t>(source_id), static_cast<int16_t>(atlas_coords.x),
                        static_cast<int16_t>(atlas_coords.y), static_cast<int16_t>(alternative)};
        if (had && next.source == cell.source && next.ax == cell.ax && next.ay == cell.ay &&
            next.alt == cell.alt)
            return;
        if (!had) {
            ++chunk.count;
            ++_cell_count;
        }
        cell = next;
    }
    chunk.dirty = true;
    chunk.version = next_version();
    chunk.bakeable = -1;
}

int TileMapLayer::get_cell_source_id(Vector2i coords) const {
    const Cell* c = cell_at(coords);
    return c ? c->source : -1;
}

Vector2i TileMapLayer::get_cell_atlas_coords(Vector2i coords) const {
    const Cell* c = cell_at(coords);
    return c ? Vector2i(c->ax, c->ay) : Vector2i(-1, -1);
}

int TileMapLayer::get_cell_alternative_tile(Vector2i coords) const {
    const Cell* c = cell_at(coords);
    return c ? c->alt : -1;
}

const TileData* TileMapLayer::get_cell_tile_data(Vector2i coords) const {
    const Cell* c = cell_at(coords);
    if (!c || !_tile_set) return nullptr;
    return _tile_set->get_tile_data(c->source, Vector2i(c->ax, c->ay), c->alt);
}

std::vector<Vector2i> TileMapLayer::get_used_cells() const {
    std::vector<Vector2i> out;
    out.reserve(static_cast<size_t>(_cell_count));
    for (const auto& [ck, chunk] : _chunks)
        for (int i = 0; i < CHUNK * CHUNK; ++i)
            if (chunk->cells[i].source >= 0)
                out.emplace_back(ck.x * CHUNK + i % CHUNK, ck.y * CHUNK + i / CHUNK);
    std::sort(out.begin(), out.end(),
              [](Vector2i a, Vector2i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return out;
}

Rect2i TileMapLayer::get_used_rect() const {
    const auto cells = get_used_cells();
    if (cells.empty()) return {};
    Vector2i lo = cells.front(), hi = cells.front();
    for (const Vector2i c : cells) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect2i(lo, hi - lo + Vector2i(1, 1));
}

void TileMapLayer::clear() {
    release_all();
    _chunks.clear();
    _grid.clear();
    _grid_current = false;
    _cell_count = 0;
    _chunk_min = {0, 0};
    _chunk_max = {-1, -1};
}

Vector2i TileMapLayer::local_to_map(Vector2 local) const {
    const Vector2i ts = tile_size();
    return {static_cast<int>(std::floor(local.x / ts.x)), static_cast<int>(std::floor(local.y / ts.y))};
}

Vector2 TileMapLayer::map_to_local(Vector2i cell) const {
    const Vector2i ts = tile_size();
    return {cell.x * ts.x + ts.x * 0.5, cell.y * ts.y + ts.y * 0.5};
}

void TileMapLayer::set_bake_enabled(bool enabled) {
    if (enabled == _bake_enabled) return;
    _bake_enabled = enabled;
    if (!enabled) release_all();
}

void TileMapLayer::draw_cell(Canvas& canvas, Vector2i coords, const Cell& cell, Vector2 origin) const {
    const TileSetAtlasSource* src = _tile_set->get_source(cell.source);
    if (!src || !src->texture) return;
    const TileData* data = src->get_tile_data(Vector2i(cell.ax, cell.ay), cell.alt);
    if (!data) return;
    const Rect2i region = src->get_tile_texture_region(Vector2i(cell.ax, cell.ay));
    const Vector2i ts = tile_size();
    // A tile larger than its cell is centred on it, as atlas art for tall tiles expects, on whole
    // pixels as centred sprites are.
    const Vector2i shift = Canvas::centring_offset(ts) - Canvas::centring_offset(region.size);
    const Vector2 pos = origin + Vector2(coords.x * ts.x + shift.x, coords.y * ts.y + shift.y);
    canvas.draw_texture_rect_region(src->texture.get(), Rect2(pos, Vector2(region.size)),
                                    Rect2(Vector2(region.position), Vector2(region.size)), data->modulate,
                                    data->flip_h, data->flip_v, data->transpose);
}

bool TileMapLayer::covers_opaquely(const Cell& cell) const {
    const TileSetAtlasSource* src = _tile_set->get_source(cell.source);
    if (!src || !src->texture || !src->texture->is_opaque()) return false;
    const TileData* data = src->get_tile_data(Vector2i(cell.ax, cell.ay), cell.alt);
    if (!data || data->modulate.a < 1.0f) return false;
    const Rect2i region = src->get_tile_texture_region(Vector2i(cell.ax, cell.ay));
    return region.size == tile_size() && region.position.x >= 0 && region.position.y >= 0 &&
           region.position.x + region.size.x <= src->texture->get_width() &&
           region.position.y + region.size.y <= src->texture->get_height();
}

bool TileMapLayer::is_bakeable(Chunk& chunk) const {
    if (chunk.bakeable < 0) {
        // Blending a soft pixel into a clear target keeps its colour multiplied by its alpha,
        // and drawing the chunk multiplies it again, so it would come out darker. Tiles that do
        // not overlap are therefore copied into the bake as they are; overlapping tiles must
        // blend, which is only exact for hard edges. A translucent modulate is never baked.
        const Vector2i ts = tile_size();
        bool overlap = false, soft = false, translucent = false;
        for (const Cell& c : chunk.cells) {
            if (c.source < 0) continue;
            const TileSetAtlasSource* src = _tile_set->get_source(c.source);
            if (!src || !src->texture) continue;  // draws nothing either way
            const TileData* data = src->get_tile_data(Vector2i(c.ax, c.ay), c.alt);
            const Vector2i region = src->get_tile_texture_region(Vector2i(c.ax, c.ay)).size;
            overlap = overlap || region.x > ts.x || region.y > ts.y;
            soft = soft || src->texture->has_soft_alpha();
            translucent = translucent || (data && data->modulate.a < 1.0f);
        }
        chunk.bakeable = !translucent && !(overlap && soft) ? 1 : 0;
        chunk.bake_replace = !overlap;
    }
    return chunk.bakeable == 1;
}

bool TileMapLayer::take_bake_budget(uint64_t frame) {
    static uint64_t budget_frame = 0;
    static int used = 0;
    if (frame != budget_frame) {
        budget_frame = frame;
        used = 0;
    }
    if (used >= BAKES_PER_FRAME) return false;
    ++used;
    return true;
}

void TileMapLayer::bake(Canvas& canvas, Vector2i ck, Chunk& chunk) {
    const Vector2i ts = tile_size();
    const Vector2i px(ts.x * CHUNK, ts.y * CHUNK);
    if (!chunk.baked || !chunk.baked->sdl()) {
        chunk.baked = pool().take(px);
        if (!chunk.baked) return;
        _baked.push_back(ck);
    }
    const Transform2D saved_xform = canvas.get_transform();
    const Color saved_mod = canvas.get_modulate();
    const Vector2i saved_view = canvas.get_viewport_size();
    std::vector<DrawCommand>* saved_rec = canvas.get_recording();
    canvas.set_recording(nullptr);
    canvas.begin_target(chunk.baked.get(), Color(0, 0, 0, 0));
    canvas.set_viewport_size(px);
    canvas.set_transform(Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(-ck.x * px.x, -ck.y * px.y)));
    canvas.set_modulate(Color());
    canvas.set_replace_blend(chunk.bake_replace);
    // A chunk that every cell covers with opaque pixels is copied without blending later,
    // which the software renderer does much faster.
    bool opaque = chunk.count == CHUNK * CHUNK;
    for (int i = 0; i < CHUNK * CHUNK; ++i) {
        const Cell& c = chunk.cells[i];
        if (c.source < 0) continue;
        draw_cell(canvas, Vector2i(ck.x * CHUNK + i % CHUNK, ck.y * CHUNK + i / CHUNK), c, {});
        if (opaque) opaque = covers_opaquely(c);
    }
    chunk.baked->set_opaque(opaque);
    canvas.set_replace_blend(false);
    canvas.end_target();
    canvas.set_viewport_size(saved_view);
    canvas.set_transform(saved_xform);
    canvas.set_modulate(saved_mod);
    canvas.set_recording(saved_rec);
    chunk.dirty = false;
    ++_stats.chunks_baked;
}

void TileMapLayer::_draw(Canvas& canvas) {
    _stats = DrawStats{};
    if (!_tile_set || _cell_count == 0) return;
    const Vector2i ts = tile_size();
    Rect2 view = canvas.get_visible_local_rect();
    view.position -= offset;
    const int x0 = static_cast<int>(std::floor(view.position.x / ts.x));
    const int y0 = static_cast<int>(std::floor(view.position.y / ts.y));
    const int x1 = static_cast<int>(std::ceil(view.end().x / ts.x)) - 1;
    const int y1 = static_cast<int>(std::ceil(view.end().y / ts.y)) - 1;
    const int cx0 = std::max(floor_div(x0, CHUNK), _chunk_min.x),
              cx1 = std::min(floor_div(x1, CHUNK), _chunk_max.x);
    const int cy0 = std::max(floor_div(y0, CHUNK), _chunk_min.y),
              cy1 = std::min(floor_div(y1, CHUNK), _chunk_max.y);
    const bool bakes_shown = _bake_enabled && RenderDevice::supports_targets() && canvas.is_axis_aligned();
    const bool can_bake = bakes_shown && canvas.renderer();
    // The pass that only fingerprints the frame (headless, stamping, just before the frame is
    // drawn) stamps a chunk fit for baking as one call, not as its tiles: a baked one as the
    // copy the drawing pass will make of it, a stale one (to be baked, or drawn tile by tile
    // when the frame's bakes run out, the same pixels either way) as its area under its cells'
    // version. Either way a changed cell damages its chunk and leaves the other calls in step.
    // Tiles larger than their cell reach outside the chunk and keep their own stamps.
    const bool stamps_bakes = bakes_shown && !canvas.renderer() && canvas.is_stamping();
    const uint64_t frame = canvas.get_frame();
    const Vector2 chunk_px(ts.x * CHUNK, ts.y * CHUNK);
    update_grid();
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            Chunk* found = chunk_at(Vector2i(cx, cy));
            if (!found || found->count == 0) continue;
            Chunk& chunk = *found;
            chunk.last_drawn = frame;
            if (stamps_bakes && chunk.count >= BAKE_MIN_CELLS && is_bakeable(chunk) && chunk.bake_replace) {
                const Vector2 at = offset + Vector2(cx * chunk_px.x, cy * chunk_px.y);
                if (!chunk.dirty && chunk.baked && chunk.baked->sdl())
                    canvas.draw_texture(chunk.baked.get(), at);
                else
                    canvas.stamp_area(Rect2(at, chunk_px), chunk.version);
                continue;
            }
            if (can_bake && chunk.count >= BAKE_MIN_CELLS && is_bakeable(chunk)) {
                const bool stale = chunk.dirty || !chunk.baked || !chunk.baked->sdl();
                // A jump of the view (zoom, teleport) may reveal many chunks at once; beyond the
                // frame's budget they draw tile by tile until later frames bake them.
                if (stale && take_bake_budget(frame)) bake(canvas, Vector2i(cx, cy), chunk);
                if (!chunk.dirty && chunk.baked && chunk.baked->sdl()) {
                    canvas.draw_texture(chunk.baked.get(),
                                        offset + Vector2(cx * chunk_px.x, cy * chunk_px.y));
                    ++_stats.baked_chunks_drawn;
                    continue;
                }
            } else if (can_bake && chunk.baked) {
                // No longer worth or fit for baking (cells erased, a translucent tile): the
                // texture goes back now rather than being held while the chunk is in view.
                pool().give(std::move(chunk.baked));
            }
            const int lx0 = std::max(x0, cx * CHUNK), lx1 = std::min(x1, cx * CHUNK + CHUNK - 1);
            const int ly0 = std::max(y0, cy * CHUNK), ly1 = std::min(y1, cy * CHUNK + CHUNK - 1);
            for (int y = ly0; y <= ly1; ++y)
                for (int x = lx0; x <= lx1; ++x) {
                    const Cell& c = chunk.cells[(y - cy * CHUNK) * CHUNK + (x - cx * CHUNK)];
                    if (c.source < 0) continue;
                    draw_cell(canvas, Vector2i(x, y), c, offset);
                    ++_stats.cells_drawn;
                }
        }
    }
    release_stale(frame);
}

void TileMapLayer::release_stale(uint64_t frame) {
    for (size_t i = 0; i < _baked.size();) {
        Chunk* chunk = chunk_at(_baked[i]);
        if (chunk && chunk->baked && chunk->last_drawn + BAKE_KEEP_FRAMES >= frame) {
            ++i;
            continue;
        }
        if (chunk) pool().give(std::move(chunk->baked));
        _baked[i] = _baked.back();
        _baked.pop_back();
    }
}

void TileMapLayer::release_all() {
    for (const Vector2i ck : _baked)
        if (Chunk* chunk = chunk_at(ck)) pool().give(std::move(chunk->baked));
    _baked.clear();
}
