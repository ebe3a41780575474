// The thrown energy axe: it spins from tree to tree of its list, telling each tree as it
// strikes it, then vanishes.
#pragma once

#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/signal.h"

class Sprite2D;

class EnergyAxe : public Node2D {
public:
    static constexpr const char* SCENE = "client/entities/EnergyAxe";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double HOP_TIME = 0.16;
    static constexpr double SPIN_RADIANS_PER_SECOND = 14.0;

    // One tree to visit: its resource node id, where it stands, the angle it lies at.
    struct Target {
        String node_id;
        Vector2 pos;
        double ang = 0.0;
    };

    // Builds the child Sprite.
    explicit EnergyAxe(String name = "EnergyAxe");

    Signal<const String&> tree_hit;

    // From `center` to each target in the given order; frees itself after the last (at once
    // with none).
    void run(Vector2 center, const std::vector<Target>& targets);
    Sprite2D* get_sprite() const;

protected:
    void _process(double delta) override;
};
