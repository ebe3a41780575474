// A building whose roof and front wall fade while the player stands inside it (and whose roof
// the "hide roofs" setting lifts for every enterable building).
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/vector2i.h"

class Sprite2D;
class Tween;
class ZoneObjectClasses;

class Building : public Node2D {
public:
    static constexpr double FADE_SECONDS = 0.25;
    static constexpr float FRONT_ALPHA_INSIDE = 0.35f;

    // Builds Back and Front (with Exterior and FrontWall).
    explicit Building(String name = "Building");

    String kind;
    String exterior_texture;
    String back_texture;
    String front_texture;
    std::vector<Vector2i> walkable_tiles;
    std::vector<Vector2i> door_tiles;
    std::vector<Vector2i> wall_tiles;

    // The building's tile, origin of its offsets: (floor(x / 32), floor(y / 32)).
    Vector2i anchor_tile() const;
    // The anchor and each wall tile.
    std::vector<Vector2i> blocked_tiles() const;
    // Whether a world tile is the building's own, a walkable or a door tile.
    bool contains_world_tile(Vector2i tile);
    void set_player_inside(bool inside);
    bool is_player_inside() const { return _inside; }
    bool is_enterable() const { return !walkable_tiles.empty(); }

    // Front keeps being driven after the renderer moves it into the entities layer.
    Node2D* get_front() const { return _front.get(); }
    Sprite2D* get_exterior() const { return _exterior.get(); }
    Sprite2D* get_front_wall() const { return _front_wall.get(); }
    Sprite2D* get_back() const { return _back.get(); }

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _enter_tree() override;

private:
    void apply_textures();
    void refresh(bool fade);
    void _on_hide_roofs_changed(bool hidden);

    NodeRef<Node2D> _front;
    NodeRef<Sprite2D> _exterior;
    NodeRef<Sprite2D> _front_wall;
    NodeRef<Sprite2D> _back;
    std::shared_ptr<Tween> _fade;
    std::unordered_set<Vector2i> _inside_tiles;
    bool _inside_built = false;
    bool _inside = false;
    bool _hide_roofs = false;
    bool _started = false;
};
