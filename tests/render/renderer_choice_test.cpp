// Which renderer a window takes: the words that force one, the GL renderer strings that mean the
// "accelerated" renderer would rasterise on the CPU, and the devices that tell a GPU is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/render_window.h"
#include "render_fixture.h"
#include "support/log_capture.h"

using Choice = RenderWindow::RendererChoice;

// Null and empty text mean no choice and pass silently. Letter case is ignored, but the whole word
// must match: "soft" begins "software" and still gives AUTO with a warning.
TEST(RendererChoice, WordsForceOneAndAnythingElseLeavesTheChoiceToTheMachine) {
    const struct {
        const char* text;
        Choice want;
        bool warned;
    } cases[] = {
        {nullptr, Choice::AUTO, false},
        {"", Choice::AUTO, false},
        {"software", Choice::SOFTWARE, false},
        {"SOFTWARE", Choice::SOFTWARE, false},
        {"accelerated", Choice::ACCELERATED, false},
        {"Accelerated", Choice::ACCELERATED, false},
        {"auto", Choice::AUTO, false},
        {"opengl", Choice::AUTO, true},
        {"soft", Choice::AUTO, true},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so a warning from one word is not counted against the next.
        LogCapture log;
        EXPECT_EQ(RenderWindow::parse_renderer_choice(c.text), c.want) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(log.count(LogLevel::WARNING), c.warned ? 1u : 0u) << (c.text ? c.text : "(unset)");
    }
}

// The telling name may stand anywhere in the string and in any case. "LLVM" alone must not count:
// the Radeon string contains it and is still a GPU. An empty string is not taken as software.
TEST(RendererChoice, CpuRasterisersAreToldFromGpus) {
    const struct {
        const char* gl;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderWindow::is_software_rasteriser(c.gl), c.software) << c.gl;
}

// A card node alone proves no GPU, and the render node's number is not fixed: renderD129 counts
// without renderD128. The prefix "nvidia" is not enough either, as nvidia0 counts but nvidiactl
// and nvidia-modeset do not.
TEST(RendererChoice, AGpuIsARenderNodeOrAnNvidiaDevice) {
#if defined(__linux__)
    const struct {
        const char* what;
        std::vector<const char*> files;
        bool gpu;
    } cases[] = {
        {"no devices at all", {}, false},
        {"a display-only card (simpledrm) without a render node", {"dri/card0"}, false},
        {"a render node", {"dri/card0", "dri/renderD128"}, true},
        {"a second GPU's render node alone", {"dri/renderD129"}, true},
        {"the NVIDIA driver's device", {"nvidiactl", "nvidia0"}, true},
        {"only NVIDIA's control nodes", {"nvidiactl", "nvidia-modeset"}, false},
    };
    for (const auto& c : cases) {
        // Plays the part of the device folder with ordinary files, so detection has to go by name;
        // a new folder for each row keeps earlier files out.
        TempContent dev;
        for (const char* f : c.files) {
            const std::filesystem::path p = std::filesystem::path(dev.dir()) / f;
            // Names such as "dri/card0" need their subfolder first, because ofstream creates no
            // directories.
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p.string()).put('\n');
        }
        EXPECT_EQ(RenderWindow::has_gpu_device(dev.dir()), c.gpu) << c.what;
    }
    EXPECT_FALSE(RenderWindow::has_gpu_device("/nonexistent/dev")) << "an unreadable folder lists nothing";
#else
    EXPECT_TRUE(RenderWindow::has_gpu_device()) << "asked of GL elsewhere";
#endif
}
