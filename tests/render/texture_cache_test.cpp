// Textures by path: caching, a missing file logged once and drawn as a placeholder, background
// decoding handed over on the main thread, and alpha read back from images.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/worker_pool.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_2d.h"
#include "render_fixture.h"
#include "support/log_capture.h"

TEST(TextureCache, LoadsOnceByPath) {
    TempContent content;
    content.write_png("assets/items/bronze_sword.png", Image(12, 8, Color(1, 0, 0, 1)));
    auto a = TextureCache::get("assets/items/bronze_sword.png");
    auto b = TextureCache::get("assets/items/bronze_sword.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->is_placeholder());
    EXPECT_EQ(a->get_size(), Vector2i(12, 8));
    EXPECT_TRUE(TextureCache::exists("assets/items/bronze_sword.png"));
}

TEST(TextureCache, ATextureIsLetGoOnlyWhenNothingButTheCacheHoldsIt) {
    TempContent content;
    const char* path = "assets/ui/panorama.png";
    content.write_png(path, Image(6, 4, Color(0, 0, 1, 1)));
    auto held = TextureCache::get(path);
    ASSERT_TRUE(held);
    EXPECT_FALSE(TextureCache::release_unused(path));
    EXPECT_EQ(TextureCache::get(path), held);

    std::weak_ptr<Texture> gone = held;
    const uint64_t first = held->get_id();
    held.reset();
    EXPECT_TRUE(TextureCache::release_unused(path));
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(TextureCache::release_unused(path));
    auto again = TextureCache::get(path);  // read from the file again
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->is_placeholder());
    EXPECT_NE(again->get_id(), first);

    // A missing file stays remembered as missing: nothing to let go, nothing logged again.
    LogCapture logs;
    TextureCache::get("assets/ui/nothing.png");
    EXPECT_FALSE(TextureCache::release_unused("assets/ui/nothing.png"));
    TextureCache::get("assets/ui/nothing.png");
    EXPECT_EQ(logs.count_containing("Texture not found"), 1u);
}

TEST(TextureCache, MissingFileIsLoggedOnceAndDrawnAsAPlaceholder) {
    TempContent content;
    LogCapture logs;
    auto a = TextureCache::get("assets/items/nothing.png");
    auto b = TextureCache::get("assets/items/nothing.png");
    EXPECT_FALSE(TextureCache::exists("assets/items/nothing.png"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->is_placeholder());
    EXPECT_EQ(a, b);
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"[TextureCache] Texture not found: assets/items/nothing.png"}));
    EXPECT_EQ(TextureCache::find("assets/items/nothing.png"), nullptr);
    EXPECT_EQ(TextureCache::find("../etc/passwd"), nullptr);  // refused by the content root
}

TEST(TextureCache, GeneratedArtIsMadeOnceAndNeverLookedForOnDisk) {
    TempContent content;
    LogCapture logs;
    int made = 0;
    const auto make = [&made] {
        ++made;
        return Image(4, 4, Color(1, 1, 1, 1));
    };
    auto a = TextureCache::generated("<disc>", make);
    auto b = TextureCache::generated("<disc>", make);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(logs.size(), 0u);
    TextureCache::clear();  // a new renderer's cache makes it again
    EXPECT_NE(TextureCache::generated("<disc>", make), nullptr);
    EXPECT_EQ(made, 2);
}

TEST(TextureCache, CorruptFileIsDrawnAsAPlaceholderAndLoggedAsUnreadable) {
    TempContent content;
    std::FILE* f = std::fopen((content.dir() + "/bad.png").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("not a png at all", f);
    std::fclose(f);
    LogCapture logs;
    EXPECT_TRUE(TextureCache::get("bad.png")->is_placeholder());
    EXPECT_TRUE(TextureCache::get("bad.png")->is_placeholder());
    // The file is there: "not found" would send whoever fixes it looking in the wrong place.
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[TextureCache] Texture could not be read: bad.png"}));
}

TEST(TextureCache, BackgroundDecodeIsTakenOverOnTheMainThread) {
    TempContent content;
    content.write_png("a.png", Image(5, 5, Color(0, 1, 0, 1)));
    content.write_png("b.png", Image(6, 6, Color(0, 1, 0, 1)));
    TextureCache::request("a.png");
    TextureCache::request("b.png");
    int ready = 0;
    for (int i = 0; i < 2000 && ready < 2; ++i) {
        ready += TextureCache::poll();
        if (ready < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(TextureCache::get("a.png")->get_size(), Vector2i(5, 5));
    // A get while a decode is pending waits for it rather than decoding twice.
    content.write_png("c.png", Image(7, 3));
    TextureCache::request("c.png");
    EXPECT_EQ(TextureCache::get("c.png")->get_size(), Vector2i(7, 3));
}

TEST(TextureCache, AGetNeverWaitsForADecodeStuckBehindBusyWorkers) {
    // Zone preparation runs on the workers and loads textures there; were every worker busy,
    // a get that waited for the queued decode would wait for ever.
    TempContent content;
    content.write_png("queued.png", Image(9, 4, Color(0, 0, 1, 1)));
    std::mutex m;
    std::condition_variable cv;
    bool release = false, released_by_guard = false;
    std::vector<WorkerPool::TaskId> blockers;
    for (int i = 0; i < 16; ++i)
        blockers.push_back(WorkerPool::global().add_task([&] {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release; });
        }));
    // Frees the workers in the end even if the get below hung.
    std::thread guard([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; })) released_by_guard = true;
        release = true;
        cv.notify_all();
    });
    TextureCache::request("queued.png");
    const auto tex = TextureCache::get("queued.png");
    bool hung;
    {
        std::lock_guard lock(m);
        hung = released_by_guard;
        release = true;
    }
    cv.notify_all();
    guard.join();
    for (auto id : blockers) WorkerPool::global().wait_for_task_completion(id);
    EXPECT_FALSE(hung);
    EXPECT_EQ(tex->get_size(), Vector2i(9, 4));
    EXPECT_FALSE(tex->is_placeholder());
    EXPECT_EQ(TextureCache::poll(), 0);  // the queued decode found nothing left to do
    EXPECT_EQ(TextureCache::get("queued.png"), tex);
}

TEST(TextureCache, PlaceholderIsVisibleWhenDrawn) {
    TempContent content;
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    LogCapture logs;
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->set_texture(TextureCache::get("assets/missing.png"));
    const Image img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(2, 2), Color(0, 0, 0, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(10, 2), Color(1, 0, 1, 1)));
}

TEST(Image, AlphaReadsBackFromALoadedImage) {
    TempContent content;
    Image src(4, 6);
    src.set_pixel(1, 4, Color(1, 1, 1, 1));
    src.set_pixel(2, 2, Color(1, 1, 1, 0.5f));
    content.write_png("shape.png", src);
    const Image img = Image::load("shape.png");
    ASSERT_EQ(img.get_size(), Vector2i(4, 6));
    EXPECT_EQ(img.get_alpha8(1, 4), 255);
    EXPECT_NEAR(img.get_alpha(2, 2), 0.5, 0.01);
    EXPECT_EQ(img.get_alpha8(0, 0), 0);
    EXPECT_EQ(img.get_alpha8(-1, 99), 0);
    EXPECT_TRUE(Image::load("none.png").is_empty());
    EXPECT_TRUE(Image::decode("garbage").is_empty());
}

TEST(Texture, MadeOnAWorkerIsUploadedWhenTheRenderThreadDrawsIt) {
    TempContent content;
    Offscreen off({16, 16});
    ASSERT_TRUE(off.ok);
    content.write_png("tiles/grass.png", Image(16, 16, Color(0, 1, 0, 1)));
    std::shared_ptr<Texture> made;
    SDL_Texture* seen_on_worker = reinterpret_cast<SDL_Texture*>(1);
    auto uploaded = Texture::from_image(Image(4, 4));
    ASSERT_NE(uploaded->sdl(), nullptr);
    std::thread worker([&] {
        made = TextureCache::get("tiles/grass.png");
        seen_on_worker = made->sdl();
        // Dropped here, it is handed to the render thread rather than destroyed off it.
        uploaded.reset();
    });
    worker.join();
    EXPECT_EQ(seen_on_worker, nullptr);
    ASSERT_TRUE(made);
    EXPECT_NE(made->sdl(), nullptr);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->set_texture(made);
    EXPECT_TRUE(near_color(off.frame(&root).get_pixel(8, 8), Color(0, 1, 0, 1)));
    RenderDevice::flush_destroyed();
}
