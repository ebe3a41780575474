// Which renderer a window takes: the words that force one, and the GL renderer strings that
// mean the "accelerated" renderer would rasterise on the CPU.
#include <gtest/gtest.h>

#include "platform/render/render_window.h"
#include "support/log_capture.h"

using Choice = RenderWindow::RendererChoice;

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
        LogCapture log;
        EXPECT_EQ(RenderWindow::parse_renderer_choice(c.text), c.want) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(log.count(LogLevel::WARNING), c.warned ? 1u : 0u) << (c.text ? c.text : "(unset)");
    }
}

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
