// Plays a cutscene of the table step by step against the running client: letterbox bars,
// tints, stand-in actors, walks, camera pans, the wisp, spoken lines, flash, fade and captions.
// While one plays, a full-screen catcher takes every press so nothing reaches the world.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "client/cutscenes/cutscene_step.h"
#include "client/entities/tutorial_wisp.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/core/vector2.h"
#include "platform/ui/control.h"

class Camera2D;
class ColorRect;
class CutsceneHost;
class Label;
class Node2D;
class Rng;

class CutscenePlayer : public Control {
public:
    static constexpr const char* SCENE = "client/ui/CutscenePlayer";
    static constexpr double TOP_BAR_HEIGHT = 64.0;
    static constexpr double BOTTOM_BAR_HEIGHT = 120.0;
    static constexpr double BAR_SLIDE_SECS = 0.8;
    static constexpr double WALK_TIMEOUT_SECS = 8.0;
    static constexpr double WALK_POLL_SECS = 0.2;
    static constexpr double SAY_POLL_SECS = 0.1;
    static constexpr double CAPTION_FADE_SECS = 0.6;
    static constexpr double DANCE_HOP_SECS = 0.7;
    static constexpr double DANCE_RANGE_X = 48.0;
    static constexpr double DANCE_RANGE_Y = 32.0;
    static constexpr const char* WISP_SCENE = TutorialWisp::SCENE;

    CutscenePlayer();
    ~CutscenePlayer() override;

    static void register_scene();

    // How long a spoken line stays without a press.
    double caption_auto_secs = 12.0;

    // Starts the cutscene against the host; refused when the id gives no cutscene or one is
    // already playing. The steps then run frame by frame.
    void play(std::string_view id, CutsceneHost* host);
    bool is_playing() const { return _playing; }
    // The hops of the wisp's dance are drawn from here (default: the global one).
    void set_rng(Rng* rng) { _rng = rng; }

    Signal<const String&> cutscene_event_fired;
    Signal<const String&> cutscene_finished;

    Control* get_blocker() const { return _blocker; }
    ColorRect* get_top_bar() const { return _top_bar; }
    ColorRect* get_bottom_bar() const { return _bottom_bar; }
    Control* get_caption() const { return _caption; }
    Label* get_speaker_label() const { return _speaker; }
    Label* get_text_label() const { return _text; }
    ColorRect* get_flash() const { return _flash; }
    ColorRect* get_fade() const { return _fade; }
    Label* get_center_caption() const { return _center_caption; }
    // The wisp the steps placed, or nullptr.
    Node2D* get_wisp() const;

protected:
    void _process(double delta) override;
    void _input(const InputEvent& event) override;

private:
    // The running step's wait: called every frame with the frame's time, true once it is over.
    using Wait = std::function<bool(double)>;

    void run_steps(double delta);
    Wait start_step(const CutsceneStep& step);
    void finish();

    Wait step_bars(const CutsceneStep& step);
    void step_tint(const CutsceneStep& step);
    void step_actor(const CutsceneStep& step);
    Wait step_player_to(const CutsceneStep& step);
    Wait step_camera(const CutsceneStep& step);
    void step_camera_follow();
    void step_wisp(const CutsceneStep& step);
    Wait step_wisp_to(const CutsceneStep& step);
    Wait step_wisp_dance(const CutsceneStep& step);
    Wait step_say(const CutsceneStep& step);
    Wait step_chat(const CutsceneStep& step);
    Wait step_flash(const CutsceneStep& step);
    Wait step_fade(const CutsceneStep& step);
    Wait step_caption(const CutsceneStep& step);

    // A step's tile (local to the cutscene's zone) as a world tile and as the pixel of its centre.
    Vector2i world_tile(Vector2i local) const;
    Vector2 tile_centre(Vector2i local) const;
    void free_wisp();
    // Runs `apply` with the eased fraction of `secs` each frame; over once `secs` have passed.
    static Wait animate(double secs, std::function<void(double)> apply);
    static Wait wait_for(double secs);
    void set_bars(double shown);

    Control* _blocker = nullptr;
    ColorRect* _top_bar = nullptr;
    ColorRect* _bottom_bar = nullptr;
    Control* _caption = nullptr;
    Label* _speaker = nullptr;
    Label* _text = nullptr;
    ColorRect* _flash = nullptr;
    ColorRect* _fade = nullptr;
    Label* _center_caption = nullptr;

    bool _playing = false;
    String _id;
    String _zone;
    CutsceneHost* _host = nullptr;
    std::span<const CutsceneStep> _steps;
    size_t _next = 0;
    Wait _wait;
    // Presses on the catcher since the running spoken line began.
    int _presses = 0;
    double _bars_shown = 0.0;

    std::vector<NodeRef<Node>> _actors;
    std::vector<NodeRef<CanvasItem>> _hidden_npcs;
    NodeRef<Node2D> _wisp;
    Rng* _rng = nullptr;
};
