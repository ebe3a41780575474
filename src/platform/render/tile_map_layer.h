// One layer of tiles over a `TileSet`. Cells live in 8 x 8 chunks; only chunks inside the view
// are drawn, and a well-filled chunk is baked into one texture (re-baked only when one of its
// cells changes) so a static layer costs one copy per chunk rather than one per tile. Chunks
// whose bake would change how they look (translucent tiles, soft-edged tiles that overlap)
// draw tile by tile.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/tile_set.h"

class TileMapLayer : public Node2D, public CanvasDrawable {
public:
    static constexpr int CHUNK = 8;
    // Chunks with fewer cells draw tile by tile. A chunk that is not fully covered is drawn
    // blended, all 256 x 256 pixels of it, every frame; below three quarters full its tiles
    // copied one by one cost the software renderer less (a sparse overlay is cheaper unbaked).
    static constexpr int BAKE_MIN_CELLS = 48;
    // A baked chunk not drawn for this many frames gives its texture back.
    static constexpr uint64_t BAKE_KEEP_FRAMES = 120;
    // Chunks baked per frame across all layers, so revealing many at once cannot stall a frame.
    static constexpr int BAKES_PER_FRAME = 12;
    // Textures given back are kept for reuse up to this many (256 KiB each): as the view moves
    // a column or row of chunks goes out as another comes in, so a few cover a walk, and more
    // would keep the memory of every chunk once seen.
    static constexpr size_t POOLED_CHUNK_TEXTURES = 8;
    // How many textures wait for reuse now, across all layers.
    static size_t pooled_chunk_textures();

    explicit TileMapLayer(String name = "TileMapLayer") : Node2D(std::move(name)) {}
    ~TileMapLayer() override;

    void set_tile_set(std::shared_ptr<TileSet> tile_set);
    const std::shared_ptr<TileSet>& get_tile_set() const { return _tile_set; }
    // Drawing offset of every cell, in pixels (a shake moves this rather than the node).
    Vector2 offset;
    // Whether the layer's tiles cast light occlusion of their own.
    bool occlusion_enabled = true;

    // A source id of -1 erases the cell. Ids, atlas coordinates and alternatives above 32767
    // (or a negative alternative) are refused with a warning, the cell left as it was.
    void set_cell(Vector2i coords, int source_id = -1, Vector2i atlas_coords = {-1, -1}, int alternative = 0);
    void erase_cell(Vector2i coords) { set_cell(coords); }
    int get_cell_source_id(Vector2i coords) const;
    Vector2i get_cell_atlas_coords(Vector2i coords) const;
    int get_cell_alternative_tile(Vector2i coords) const;
    const TileData* get_cell_tile_data(Vector2i coords) const;
    // Row by row, top to bottom.
    std::vector<Vector2i> get_used_cells() const;
    int get_used_cells_count() const { return _cell_count; }
    Rect2i get_used_rect() const;
    void clear();

    // Cell under a local point, and a cell's centre in local coordinates.
    Vector2i local_to_map(Vector2 local) const;
    Vector2 map_to_local(Vector2i cell) const;

    void set_bake_enabled(bool enabled);
    bool is_bake_enabled() const { return _bake_enabled; }

    struct DrawStats {
        int cells_drawn = 0;         // drawn tile by tile
        int baked_chunks_drawn = 0;  // drawn as one texture
        int chunks_baked = 0;        // (re)baked this frame
    };
    const DrawStats& get_last_draw_stats() const { return _stats; }
    int get_baked_chunk_count() const { return static_cast<int>(_baked.size()); }

    void _draw(Canvas& canvas) override;

private:
    struct Cell {
        int16_t source = -1;
        int16_t ax = -1;
        int16_t ay = -1;
        int16_t alt = 0;
    };
    struct Chunk {
        std::array<Cell, CHUNK * CHUNK> cells;
        int count = 0;
        bool dirty = true;
        // Whether a bake shows it unchanged: unknown (-1) after a change, then worked out once.
        int8_t bakeable = -1;
        // Tiles do not overlap, so the bake may copy their pixels as they are.
        bool bake_replace = false;
        std::shared_ptr<Texture> baked;
        uint64_t last_drawn = 0;
        // Changes with every change to the chunk's cells, unique across all layers.
        uint64_t version = 0;
    };
    static uint64_t next_version();

    const Cell* cell_at(Vector2i coords) const;
    // The chunk at chunk coordinates, or nullptr: from the dense grid while it is current,
    // otherwise from the map.
    Chunk* chunk_at(Vector2i ck) const;
    // A grid of chunk pointers over the used chunk bounds, so the chunks in view are found
    // without hashing on every frame; not made for bounds wider than GRID_MAX_CHUNKS.
    void update_grid();
    static constexpr int64_t GRID_MAX_CHUNKS = 1 << 16;
    Vector2i tile_size() const;
    void draw_cell(Canvas& canvas, Vector2i coords, const Cell& cell, Vector2 origin) const;
    // Whether the cell's tile fills its whole cell with opaque pixels.
    bool covers_opaquely(const Cell& cell) const;
    bool is_bakeable(Chunk& chunk) const;
    void bake(Canvas& canvas, Vector2i chunk_coords, Chunk& chunk);
    static bool take_bake_budget(uint64_t frame);
    void release_stale(uint64_t frame);
    void release_all();

    std::shared_ptr<TileSet> _tile_set;
    std::unordered_map<Vector2i, std::unique_ptr<Chunk>> _chunks;
    std::vector<Vector2i> _baked;  // chunks that hold a texture
    std::vector<Chunk*> _grid;     // row by row over _grid_min .. _chunk_max; empty: use the map
    Vector2i _grid_min{0, 0};
    int _grid_width = 0;
    bool _grid_current = false;
    int _cell_count = 0;
    Vector2i _chunk_min{0, 0};
    Vector2i _chunk_max{-1, -1};
    bool _bake_enabled = true;
    DrawStats _stats;
};
