// The view of every enemy: stands on each tick's tile centre, faces its way on a four- or
// eight-facing sheet, walks, idles, attacks, flinches, plays timed special-attack steps, shows
// its bar, name and damage numbers, and dies.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "client/vfx/combat_bar.h"
#include "client/vfx/turnable.h"
#include "platform/core/child_ref.h"
#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/rect2.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_drawable.h"

class AnimatedSprite2D;
class Label2D;
class SceneArt;

class Goblin : public Node2D, public CanvasDrawable, public Turnable {
public:
    static constexpr std::string_view SCENE = "client/entities/Goblin";
    static constexpr std::array<std::string_view, 8> EIGHT_FACINGS = {
        "right", "down_right", "down", "down_left", "left", "up_left", "up", "up_right"};
    static constexpr double HP_BAR_HIDE_DELAY = CombatBar::HP_BAR_HIDE_DELAY;
    static constexpr double RISE_PX = 56.0;
    static constexpr double RISE_SECONDS = 1.4;
    static constexpr double DEATH_LINGER = 0.9;
    static constexpr double MIN_STEP_SECONDS = 0.05;
    static constexpr double NAME_Y = -52.0;

    struct Step {
        String stem;
        double seconds = 0.0;
    };

    // Builds NameLabel and Sprite (an animated sprite with no frames until a scene gives some).
    explicit Goblin(String name = "Goblin");

    String display_name = "Goblin";
    bool rise_on_spawn = false;
    String enemy_type;

    // Takes the scene's sheet, animations and settings; without frames the stand-in stays.
    void apply_art(const SceneArt& art);

    // The id is not kept: the client's table keys the view.
    void setup(int enemy_id, Vector2i tile, int hp_current, int hp_max);
    void snap_to_tile(Vector2i tile);
    void update_hp(int current, int maximum);
    // Combat presentation calls these; test stand-ins record them.
    virtual void flag_combat() { _bar.flag_combat(); }
    virtual void show_hitsplat(int amount, Color colour);
    virtual void face_toward(Vector2 world_point);
    Vector2 facing_vector() const;
    void turn_to(Vector2 world_point) override;
    virtual void play_attack();
    // False when no step has an animation for the current facing.
    virtual bool play_steps(const std::vector<Step>& steps);
    bool is_busy() const { return !_step_stem.empty(); }
    virtual void play_death();

    const String& get_facing() const { return _facing; }
    Vector2i get_last_tile() const { return _last_tile; }
    int get_hp_current() const { return _hp_current; }
    int get_hp_max() const { return _hp_max; }
    int get_still_ticks() const { return _still_ticks; }
    int get_ticks_since_attack() const { return _ticks_since_attack; }
    bool is_dying() const { return _dying; }
    bool is_bar_shown() const { return _bar.is_shown(); }
    bool is_eight_facing() const;
    AnimatedSprite2D* get_sprite() const;
    // Where the stand-in body is drawn while the sprite has no frame, relative to the sprite's
    // position; empty while the art shows.
    Rect2 figure_box() const;
    Label2D* get_name_label() const;

    // The facing name of a direction on this view's sheet.
    String facing_for(Vector2 direction) const;

    void _draw(Canvas& canvas) override;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    bool has_animation(std::string_view name) const;
    String animation_for(std::string_view stem) const;
    // Plays stem_facing, else "idle_down", else leaves the sprite as it is.
    void play_stem(std::string_view stem) const;
    void start_next_step();
    void rise();

    int _hp_current = 5;
    int _hp_max = 5;
    Vector2i _last_tile{-1, -1};
    String _facing = "down";
    int _still_ticks = 1;
    int _ticks_since_attack = 999;
    CombatBar _bar;
    std::vector<Step> _steps;
    double _step_left = 0.0;
    String _step_stem;
    bool _dying = false;
    // Reached on every tick and draw of a crowd.
    ChildRef<AnimatedSprite2D> _sprite{"Sprite"};
    ChildRef<Label2D> _name_label{"NameLabel"};
};
