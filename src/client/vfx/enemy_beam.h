// An enemy's beam: a textured line that flickers through its loop for a moment, then fades out
// and frees itself. A straight beam runs between two points; a sweeping one turns a full
// circle around its enemy, cut short at the given end points.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/node_2d.h"

class AnimatedSprite2D;
class Line2D;
class Texture;

class EnemyBeam : public Node2D {
public:
    static constexpr const char* SCENE = "client/vfx/EnemyBeam";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double FPS = 16.0;
    static constexpr double HOLD = 0.45;
    static constexpr double FADE_SECONDS = 0.3;
    static constexpr double MOUTH_UP_PX = 22.0;
    static constexpr double MOUTH_OUT_PX = 16.0;
    static constexpr double MIN_SWEEP_SECONDS = 0.1;
    static constexpr double TURN_REACH_PX = 64.0;
    static constexpr int FRAMES = 4;
    static constexpr int LAYER_BEHIND = 0;
    static constexpr int LAYER_FRONT = 4;

    // Builds the children Line and Impact.
    explicit EnemyBeam(String name = "EnemyBeam");

    void setup(Vector2 from, Vector2 to);
    // `ends` are where the beam stops, one per equal step of angle round the circle from 0.
    void sweep(Node2D* enemy, double angle, int dir, double seconds, std::vector<Vector2> ends);

    Line2D* get_line() const;
    AnimatedSprite2D* get_impact() const;
    double get_hold() const { return _hold; }
    // The angle aimed at last (sweeps only).
    double get_angle() const { return _angle; }
    // Index into the loop or fade textures shown now.
    int get_texture_index() const { return _texture_index; }
    bool is_fading() const { return _fading; }
    bool is_sweeping() const { return _sweeping; }
    size_t get_end_count() const { return _ends.size(); }

protected:
    void _process(double delta) override;

private:
    void load_textures();
    void aim(double t);

    std::array<std::shared_ptr<Texture>, FRAMES> _loop{};
    std::array<std::shared_ptr<Texture>, FRAMES> _fade{};
    NodeRef<Node2D> _enemy;
    std::vector<Vector2> _ends;
    bool _sweeping = false;
    double _start_angle = 0.0;
    double _angle = 0.0;
    double _direction = 1.0;
    double _hold = HOLD;
    double _age = 0.0;
    bool _fading = false;
    int _texture_index = 0;
};
