// The round minimap: polls the client's view of the surroundings while it is visible and turns
// a left press inside its circle into a walk to the tile under the pointer.
#pragma once

#include "client/ui/minimap_view.h"
#include "platform/core/signal.h"
#include "platform/core/vector2i.h"
#include "platform/ui/control.h"

class CircleMask;
class MinimapMap;

class Minimap : public Control {
public:
    static constexpr const char* SCENE = "client/ui/Minimap";
    static constexpr double REFRESH_SECONDS = 0.1;
    static constexpr double SIZE_PX = 160.0;

    // Makes SCENE instantiable by path.
    static void register_scene();

    Minimap();
    ~Minimap() override;

    Signal<Vector2i> walk_requested;

    void setup(MinimapViewProvider provider);

    CircleMask* get_mask() const { return _mask; }
    MinimapMap* get_map() const { return _map; }

protected:
    void _process(double delta) override;

private:
    void _on_mask_input(const InputEvent& event);

    CircleMask* _mask = nullptr;
    MinimapMap* _map = nullptr;
    MinimapViewProvider _provider;
    // Starts due, so the first visible frame polls.
    double _since_poll = REFRESH_SECONDS;
};
