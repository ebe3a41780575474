// Shared helpers of the render tests: an offscreen frame to read pixels from, a recording
// canvas for headless checks, and a temporary content root with generated images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/content_files.h"
#include "platform/core/node.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/render/texture_cache.h"

// A temporary content root, removed afterwards; the previous root is restored.
class TempContent {
public:
    TempContent() {
        _previous = ContentFiles::root();
        char tmpl[] = "/tmp/render_test_XXXXXX";
        const char* dir = mkdtemp(tmpl);
        _dir = dir ? dir : "/tmp";
        ContentFiles::set_root(_dir);
        TextureCache::clear();
    }
    ~TempContent() {
        TextureCache::clear();
        ContentFiles::set_root(_previous);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    const std::string& dir() const { return _dir; }
    // Writes a PNG below the root.
    void write_png(const std::string& rel, const Image& img) const {
        const std::filesystem::path p = std::filesystem::path(_dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(img.save_png(p.string()));
    }

private:
    std::string _previous;
    std::string _dir;
};

// Headless drawing with every call recorded.
struct Recorder {
    Canvas canvas;
    CanvasRenderer renderer;
    std::vector<DrawCommand> commands;
    explicit Recorder(Vector2i viewport = {320, 240}) {
        canvas.set_viewport_size(viewport);
        canvas.set_recording(&commands);
    }
    const std::vector<DrawCommand>& draw(Node* root) {
        commands.clear();
        renderer.render(root, canvas);
        return commands;
    }
    // The items in the order their first command was issued.
    std::vector<const void*> item_order(Node* root) {
        draw(root);
        std::vector<const void*> out;
        for (const auto& c : commands)
            if (c.item && (out.empty() || out.back() != c.item)) out.push_back(c.item);
        return out;
    }
};

// The software renderer drawing into memory.
struct Offscreen {
    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    explicit Offscreen(Vector2i size = {64, 64}) {
        RenderWindow::Settings s;
        s.size = size;
        ok = window.open(RenderWindow::Mode::OFFSCREEN, s);
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
    }
    Image frame(Node* root, Color clear = Color(0, 0, 0, 1)) {
        window.begin_frame(clear);
        renderer.render(root, canvas);
        return window.capture_frame();
    }
    bool ok = false;
};

// Per-channel closeness in 0..255 units.
inline ::testing::AssertionResult near_color(Color actual, Color expected, int tolerance = 3) {
    const int d[4] = {std::abs(actual.r8() - expected.r8()), std::abs(actual.g8() - expected.g8()),
                      std::abs(actual.b8() - expected.b8()), std::abs(actual.a8() - expected.a8())};
    for (int v : d)
        if (v > tolerance)
            return ::testing::AssertionFailure()
                   << "got " << actual.to_html(true) << " want " << expected.to_html(true);
    return ::testing::AssertionSuccess();
}

// The first and last column and row (left, top, right, bottom) of the pixels `pick` takes;
// {width, height, -1, -1} when it takes none.
template <class Pick>
std::array<int, 4> bounds_of(const Image& img, Pick pick) {
    std::array<int, 4> box{img.get_width(), img.get_height(), -1, -1};
    for (int y = 0; y < img.get_height(); ++y)
        for (int x = 0; x < img.get_width(); ++x) {
            if (!pick(img.get_pixel(x, y))) continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    return box;
}

inline Image solid_image(int w, int h, Color c) {
    return Image(w, h, c);
}
