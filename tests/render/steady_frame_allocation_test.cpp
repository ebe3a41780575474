// A steady scene draws without allocating: the hot path reuses its scratch storage.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/scene_tree.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/label_2d.h"
#include "platform/render/line_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/tile_map_layer.h"
#include "render_fixture.h"

namespace {
// Replaces the program's global allocation functions with counting ones and uses them to show that
// drawing a warmed-up scene allocates nothing. The flag switches counting on for a short stretch;
// the counter is zeroed before it and read after it. Both are atomic because the operators may run
// on any thread, and an allocation made by another thread during the stretch is counted as well.
// Outside a measurement the operators only pass requests on to the C allocator.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions, active only inside a measurement.
// They pair malloc with free, which the compiler cannot see through the operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every form is replaced, so whatever allocates through one form and frees through another (a
// graphics driver in the same process does) stays on malloc and free.
void* operator new(std::size_t n) {
    // Relaxed order is enough: no other data depends on the flag, and fetch_add loses no increment
    // even when threads allocate at once.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory, while operator new
    // must return a real pointer even for zero bytes. Hence at least one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwarding leaves the counting to the single-object form, so an array counts once.
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // This form calls malloc itself, so it has to count for itself; failure comes back as null
    // instead of an exception.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // requires: 40 bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so the throwing form's
    // bad_alloc is turned into null here. That form has already done the counting.
    try {
        return operator new(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return operator new(n, a, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, since free finds the block's extent by itself.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The language calls the nothrow forms of delete when a constructor throws inside a nothrow new
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// Blocks from aligned_alloc are released with plain free, so the aligned forms need no path of
// their own.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

TEST(SteadyFrame, DrawingAllocatesNothingOnceWarm) {
    Offscreen off({320, 240});
    ASSERT_TRUE(off.ok);
    SceneTree tree;
    Node* root = tree.get_root();
    auto* tint = root->add_child(std::make_unique<CanvasModulate>("Tint"));
    tint->color = Color(0.6f, 0.6f, 0.8f, 1);
    auto set = std::make_shared<TileSet>();
    auto src = std::make_shared<TileSetAtlasSource>();
    src->texture = Texture::from_image(Image(64, 32, Color(0.3f, 0.6f, 0.3f, 1)));
    src->create_tile({0, 0});
    src->create_tile({1, 0});
    set->add_source(src, 0);
    for (int k = 0; k < 2; ++k) {
        auto* layer = root->add_child(std::make_unique<TileMapLayer>("Layer"));
        layer->set_tile_set(set);
        // The first layer is baked and filled with 1600 cells; the second is not baked and holds
        // every fifth cell along a row, 320 in all. Both settings are thus drawn in the measured
        // frames.
        layer->set_bake_enabled(k == 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (k == 0 || (x + y) % 5 == 0) layer->set_cell({x, y}, 0, {k, 0});
    }
    auto* entities = root->add_child(std::make_unique<Node2D>("Entities"));
    // With y sorting on, the 80 bodies and props below also exercise the ordering of children.
    entities->y_sort_enabled = true;
    auto body = Texture::from_image(Image(16, 24, Color(1, 1, 1, 1)));
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk");
    frames->add_frame("walk", body);
    frames->add_frame("walk", body);
    for (int i = 0; i < 40; ++i) {
        auto* s = entities->add_child(std::make_unique<AnimatedSprite2D>("Body"));
        s->set_sprite_frames(frames);
        s->play("walk");
        s->position = Vector2(20 + (i * 37) % 280, 20 + (i * 53) % 200);
        auto* name = s->add_child(std::make_unique<Label2D>("NameLabel"));
        // All forty labels show the same unchanging string. A text that changed between frames
        // would have to be rendered anew, which allocates.
        name->text = "Goblin";
        name->outline_size = 2;
        name->size = Vector2(64, 0);
        name->horizontal_alignment = Label2D::Align::CENTER;
        auto* still = entities->add_child(std::make_unique<Sprite2D>("Prop"));
        still->set_texture(body);
        still->position = Vector2((i * 71) % 300, (i * 29) % 220);
    }
    auto* beam = root->add_child(std::make_unique<Line2D>("Beam"));
    beam->points = {Vector2(0, 0), Vector2(100, 50), Vector2(200, 0)};
    auto* smoke = root->add_child(std::make_unique<CpuParticles2D>("Smoke"));
    smoke->set_amount(32);
    smoke->position = Vector2(160, 120);
    auto* lamp = root->add_child(std::make_unique<PointLight2D>("Lamp"));
    lamp->texture = Texture::from_image(PointLight2D::make_radial_image(64));
    lamp->position = Vector2(100, 100);
    auto* cam = root->add_child(std::make_unique<Camera2D>());
    cam->position = Vector2(160, 120);

    // These frames let buffers and caches grow to the size the scene needs. Counting from the
    // first frame would include that one-time growth.
    for (int i = 0; i < 5; ++i) {
        tree.step(1.0 / 60.0);
        off.frame(root);
    }
    g_allocations = 0;
    g_counting = true;
    // Rendering is called directly because the fixture's frame() also returns an Image, whose
    // pixels need storage. The tree isn't stepped either, so the count covers drawing alone and
    // not animation or particle updates.
    for (int i = 0; i < 10; ++i) {
        off.window.begin_frame(Color(0, 0, 0, 1));
        off.renderer.render(root, off.canvas);
    }
    // Counting stops before the check, so nothing the test framework allocates is included.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);

    // The counter itself works: a string too long for its inline buffer is one allocation.
    g_allocations = 0;
    // The zero above would mean little if these operators were never reached, so one known
    // allocation has to show up.
    g_counting = true;
    const std::string probe(100, 'x');
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 1);
}
