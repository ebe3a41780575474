// Debug builds: the frame rate, the frame time and the camera zoom at the top left of the
// screen, under the HUD's bars.
#pragma once

#include <optional>

#include "platform/render/canvas_layer.h"

class Label;

class DebugOverlay : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/debug/DebugOverlay";
    static void register_scene();

    DebugOverlay();

    Label* get_label() const { return _label; }
    // The label's text for a frame rate and the active camera's horizontal zoom (none: no camera).
    static String format(double fps, std::optional<double> zoom);

protected:
    void _process(double delta) override;

private:
    Label* _label = nullptr;
};
