// Cutscene playback: each step starts, then its wait runs frame by frame until it is over, so
// the whole scene follows the tree's clock (and tests step it by hand).
#include "client/ui/cutscene_player.h"

#include <algorithm>
#include <cmath>

#include "client/cutscenes/cutscene_db.h"
#include "client/cutscenes/cutscene_host.h"
#include "client/entities/shop_npc.h"
#include "platform/core/log.h"
#include "platform/core/rng.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/ui/box_container.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "shared/constants.h"
#include "shared/world_map.h"

namespace {

constexpr const char* TAG = "CutscenePlayer";
// Frame times add up in binary fractions; a wait of 12 s must not miss its end by a rounding.
constexpr double EPSILON = 1e-6;
constexpr Color DUSK_TINT{0.42f, 0.36f, 0.55f};
constexpr Color MORNING_TINT{1.0f, 0.9f, 0.78f};

// Alpha 0 also hides the rect, so a fully transparent layer is not left visible over the screen.
void set_alpha(ColorRect* rect, double alpha) {
    rect->color.a = static_cast<float>(alpha);
    rect->set_visible(alpha > 0.0);
}

// Labels fade through modulate, which leaves their font colour as it was set.
void set_alpha(Label* label, double alpha) {
    label->modulate.a = static_cast<float>(alpha);
    label->set_visible(alpha > 0.0);
}

// Eases a fraction from 0 to 1 with a slow start and a slow end: 0, 0.5 and 1 map to themselves,
// while 0.25 gives about 0.15.
double sine(double t) {
    return Tween::interpolate(Tween::Trans::SINE, Tween::Ease::IN_OUT, t);
}

}  // namespace

// The order of the children is the drawing order. The bars come first, then the flash and the fade
// above them, and the centre caption last, so it can still be read on a fully black screen.
CutscenePlayer::CutscenePlayer() : Control("CutscenePlayer") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;

    _blocker = add_child(std::make_unique<Control>("Blocker"));
    _blocker->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _blocker->mouse_filter = MouseFilter::STOP;
    _blocker->hide();
    // Counts button presses for step_say(), which ends its line on one. Wheel turns and releases
    // do not count, but every event that arrives is accepted, so it goes no further.
    _blocker->gui_input.connect(this, [this](const InputEvent& event) {
        const bool wheel = event.button == MouseButton::WHEEL_UP || event.button == MouseButton::WHEEL_DOWN;
        if (event.type == InputEvent::Type::MOUSE_BUTTON && event.pressed && !wheel) ++_presses;
        _blocker->accept_event();
    });

    _top_bar = add_child(std::make_unique<ColorRect>("TopBar", Color(0, 0, 0, 1)));
    _top_bar->set_anchors_preset(Preset::TOP_WIDE);
    _top_bar->mouse_filter = MouseFilter::IGNORE;
    _bottom_bar = add_child(std::make_unique<ColorRect>("BottomBar", Color(0, 0, 0, 1)));
    _bottom_bar->set_anchors_preset(Preset::BOTTOM_WIDE);
    _bottom_bar->mouse_filter = MouseFilter::IGNORE;
    set_bars(0.0);

    // The caption is a child of the bottom bar, so it slides along with it and needs the bar to be
    // shown to be seen.
    _caption = _bottom_bar->add_child(std::make_unique<BoxContainer>(true, "Caption"));
    _caption->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _caption->set_offsets(160.0, 14.0, -160.0, -14.0);
    _caption->mouse_filter = MouseFilter::IGNORE;
    _caption->hide();
    _speaker = _caption->add_child(std::make_unique<Label>("Speaker"));
    _text = _caption->add_child(std::make_unique<Label>("Text"));
    _speaker->mouse_filter = MouseFilter::IGNORE;
    _text->mouse_filter = MouseFilter::IGNORE;
    _speaker->set_font_color(Color(1.0f, 0.86f, 0.35f));
    _speaker->set_font_size(18);
    _text->set_autowrap(true);
    _text->set_font_size(16);

    _flash = add_child(std::make_unique<ColorRect>("Flash", Color(1, 1, 1, 0)));
    _fade = add_child(std::make_unique<ColorRect>("Fade", Color(0, 0, 0, 0)));
    for (ColorRect* layer : {_flash, _fade}) {
        layer->set_anchors_and_offsets_preset(Preset::FULL_RECT);
        layer->mouse_filter = MouseFilter::IGNORE;
        layer->hide();
    }
    _center_caption = add_child(std::make_unique<Label>("CenterCaption"));
    _center_caption->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _center_caption->horizontal_alignment = Label::HAlign::CENTER;
    _center_caption->vertical_alignment = Label::VAlign::CENTER;
    _center_caption->set_font_size(28);
    _center_caption->mouse_filter = MouseFilter::IGNORE;
    set_alpha(_center_caption, 0.0);

    set_process(true);
    set_process_input(true);
}

CutscenePlayer::~CutscenePlayer() = default;

void CutscenePlayer::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<CutscenePlayer>(); });
}

Node2D* CutscenePlayer::get_wisp() const {
    return _wisp.get_live();
}

// The host is borrowed and read again during later frames, so it must live until finish() lets go
// of it. An empty scene or a second call is refused silently, a null host with an error in the
// log.
void CutscenePlayer::play(std::string_view id, CutsceneHost* host) {
    const CutsceneDefinition& scene = CutsceneDB::get_scene(id);
    if (scene.empty() || _playing) return;
    if (!host) {
        log_error(TAG, "No client to play " + String(id) + " against.");
        return;
    }
    _playing = true;
    _host = host;
    _id = String(scene.id);
    _zone = String(scene.zone);
    // This is a view of the definition's steps, not a copy, so they must stay in place until
    // finish() resets it.
    _steps = scene.steps;
    _next = 0;
    _wait = nullptr;
    _presses = 0;
    // On top of every panel, so the catcher really takes every press on the screen.
    if (Node* parent = get_parent()) parent->move_child(this, -1);
    _blocker->show();
    // Starts the first step within this call. A scene made up of instant steps alone would finish,
    // and emit cutscene_finished, before play() returns.
    run_steps(0.0);
}

void CutscenePlayer::_process(double delta) {
    if (_playing) run_steps(delta);
}

void CutscenePlayer::_input(const InputEvent& event) {
    // The masteries and journal shortcuts stay shut while the scene plays.
    if (!_playing || event.type != InputEvent::Type::KEY) return;
    if (event.key == Key::M || event.key == Key::J) {
        if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
    }
}

// Runs the current wait and, once it is over, starts steps until one has to wait. Instant steps
// therefore all take effect in the same frame.
void CutscenePlayer::run_steps(double delta) {
    while (_playing) {
        if (_wait) {
            if (!_wait(delta)) return;
            _wait = nullptr;
            // The frame's time is spent once. A wait of 1.0 s at 0.4 s a frame ends in the third
            // frame, and the 0.2 s left over is dropped, so the next step starts from zero.
            delta = 0.0;
        }
        if (_next >= _steps.size()) {
            finish();
            // A listener of cutscene_finished may already have started another scene, so this loop
            // must not go on after finish().
            return;
        }
        _wait = start_step(_steps[_next++]);
    }
}

// Maps a step's op to its method. An empty Wait means the step is already done and run_steps()
// moves straight on to the next.
CutscenePlayer::Wait CutscenePlayer::start_step(const CutsceneStep& step) {
    const std::string_view op = step.op;
    if (op == "bars") return step_bars(step);
    // The comma runs the void method first and then yields the empty Wait. The other instant steps
    // below use the same form.
    if (op == "tint") return step_tint(step), nullptr;
    if (op == "actor") return step_actor(step), nullptr;
    if (op == "player_to") return step_player_to(step);
    if (op == "camera") return step_camera(step);
    if (op == "camera_follow") return step_camera_follow(), nullptr;
    if (op == "wisp") return step_wisp(step), nullptr;
    if (op == "wisp_to") return step_wisp_to(step);
    if (op == "wisp_dance") return step_wisp_dance(step);
    if (op == "say") return step_say(step);
    if (op == "chat") return step_chat(step);
    if (op == "wait") return wait_for(step.secs_or(1.0));
    if (op == "flash") return step_flash(step);
    if (op == "fade") return step_fade(step);
    if (op == "caption") return step_caption(step);
    if (op == "event") {
        // The scene does not hold for whatever a listener starts. A listener that calls play()
        // here is refused, since this scene is still playing.
        cutscene_event_fired.emit(String(step.name));
        return nullptr;
    }
    // An unknown op costs only its own step; the scene carries on.
    log_error(TAG, "Unknown step in " + _id + ": " + String(op));
    return nullptr;
}

void CutscenePlayer::finish() {
    for (const NodeRef<Node>& actor : _actors) {
        if (Node* node = actor.get()) node->queue_free();
    }
    _actors.clear();
    for (const NodeRef<CanvasItem>& npc : _hidden_npcs) {
        if (CanvasItem* item = npc.get_live()) item->show();
    }
    _hidden_npcs.clear();
    free_wisp();
    // Needs _host, so it must run before the host is cleared below.
    step_camera_follow();
    _caption->hide();
    _blocker->hide();
    _wait = nullptr;
    _steps = {};
    _host = nullptr;
    _playing = false;
    // Listeners get a copy, because one that starts the next scene overwrites _id while the signal
    // is still being emitted. For the same reason _playing is already false by now; otherwise that
    // play() would be refused.
    const String id = _id;
    cutscene_finished.emit(id);
}

// ---- waits ----

CutscenePlayer::Wait CutscenePlayer::animate(double secs, std::function<void(double)> apply) {
    return [secs, apply = std::move(apply), elapsed = 0.0](double delta) mutable {
        elapsed += delta;
        // The last call passes exactly 1.0, so values land on their target however uneven the
        // frames were. With 0.8 s and frames of 0.2 s, apply gets 0.25, 0.5, 0.75 and 1. A length
        // of zero or less ends on the first call and never reaches the division below.
        if (secs <= 0.0 || elapsed >= secs - EPSILON) {
            apply(1.0);
            return true;
        }
        apply(elapsed / secs);
        return false;
    };
}

CutscenePlayer::Wait CutscenePlayer::wait_for(double secs) {
    return animate(secs, [](double) {});
}

// ---- steps ----

void CutscenePlayer::set_bars(double shown) {
    _bars_shown = shown;
    // Both bars keep their height and slide across the screen edge. At shown 0.5 the top bar spans
    // -32 to 32 and the bottom one -60 to 60 around its edge, so half of each is in view.
    _top_bar->set_offsets(0.0, -TOP_BAR_HEIGHT * (1.0 - shown), 0.0, TOP_BAR_HEIGHT * shown);
    _bottom_bar->set_offsets(0.0, -BOTTOM_BAR_HEIGHT * shown, 0.0, BOTTOM_BAR_HEIGHT * (1.0 - shown));
    _top_bar->set_visible(shown > 0.0);
    _bottom_bar->set_visible(shown > 0.0);
}

CutscenePlayer::Wait CutscenePlayer::step_bars(const CutsceneStep& step) {
    // Starts from where the bars are now, so asking for bars that are already in does not make
    // them jump. A step that leaves out `on` shows them.
    const double from = _bars_shown;
    const double to = step.on.value_or(true) ? 1.0 : 0.0;
    return animate(BAR_SLIDE_SECS, [this, from, to](double t) { set_bars(from + (to - from) * sine(t)); });
}

void CutscenePlayer::step_tint(const CutsceneStep& step) {
    if (step.mode == "dusk") {
        _host->set_world_tint(DUSK_TINT);
    } else if (step.mode == "morning") {
        _host->set_world_tint(MORNING_TINT);
    } else {
        // Any mode other than the two above, an empty one included, takes the tint off.
        _host->clear_world_tint();
    }
}

void CutscenePlayer::step_actor(const CutsceneStep& step) {
    const String scene(step.scene);
    std::unique_ptr<Node> actor = SceneRegistry::has(scene) ? SceneRegistry::instantiate(scene) : nullptr;
    Node* layer = _host->get_entities_layer();
    // Checked before any NPC is hidden, so a step that fails leaves the real one on the screen.
    if (!actor || !layer) {
        log_warning(TAG, "Missing actor scene: " + scene);
        return;
    }
    if (SceneTree* tree = get_tree()) {
        for (Node* node : tree->get_nodes_in_group(ShopNpc::GROUP)) {
            auto* npc = dynamic_cast<CanvasItem*>(node);
            auto* member = dynamic_cast<ShopNpc*>(node);
            // NPCs that are already invisible are passed over, so finish() does not show one that
            // something else had hidden.
            if (!npc || !member || !npc->is_visible() || member->get_npc_id() != step.id) continue;
            npc->hide();
            _hidden_npcs.emplace_back(npc);
        }
    }
    if (auto* body = dynamic_cast<Node2D*>(actor.get())) {
        const Vector2i tile = world_tile(step.tile.value_or(Vector2i{}));
        body->position = Vector2(tile.x * Constants::TILE_SIZE + 16.0, tile.y * Constants::TILE_SIZE + 24.0);
    }
    if (step.flip) {
        // Looks at direct children only and flips the first animated sprite it finds.
        for (const auto& child : actor->get_children()) {
            if (auto* sprite = dynamic_cast<AnimatedSprite2D*>(child.get())) {
                sprite->flip_h = true;
                break;
            }
        }
    }
    Node* added = layer->add_child_node(std::move(actor));
    if (!added) return;
    // A stand-in only plays its part: nothing may take it for a talking NPC.
    added->remove_from_group(ShopNpc::GROUP);
    _actors.emplace_back(added);
}

// Asks the host for the walk once and then polls until the player stands on the tile. If the
// player is already there, the step ends without a request.
CutscenePlayer::Wait CutscenePlayer::step_player_to(const CutsceneStep& step) {
    const Vector2i target = world_tile(step.tile.value_or(Vector2i{}));
    if (_host->get_local_tile() == target) return nullptr;
    _host->request_move(target);
    // Poll times come from a count and not from a running sum, so rounding does not build up. A
    // single frame of 0.5 s makes up for the polls due at 0.2 and 0.4.
    return [this, target, elapsed = 0.0, polls = 0](double delta) mutable {
        elapsed += delta;
        // The host is read only at each poll, as often as the walk is checked.
        while (elapsed >= (polls + 1) * WALK_POLL_SECS - EPSILON) {
            ++polls;
            if (_host->get_local_tile() == target) return true;
            // Gives up after 40 polls of 0.2 s, which is 8 s, so a walk that never arrives cannot
            // hold up the scene for good.
            if (polls * WALK_POLL_SECS >= WALK_TIMEOUT_SECS - EPSILON) return true;
        }
        return false;
    };
}

// Pans to the player, the wisp or a tile. If the named player or wisp is not there, the step's
// tile is used, and without one the tile (0, 0) of the zone.
CutscenePlayer::Wait CutscenePlayer::step_camera(const CutsceneStep& step) {
    Camera2D* camera = _host->get_local_camera();
    if (!camera) {
        log_warning(TAG, _id + ": no local camera to pan");
        return nullptr;
    }
    Node2D* player = _host->get_local_player();
    Vector2 target;
    if (step.camera_on == "player" && player) {
        target = player->get_global_position();
    } else if (Node2D* wisp = get_wisp(); step.camera_on == "wisp" && wisp) {
        target = wisp->get_global_position();
    } else {
        target = tile_centre(step.tile.value_or(Vector2i{}));
    }
    // A camera that hangs under the player would be carried along by the player's own movement
    // during the pan, so it is moved out first.
    if (player && camera->get_parent() == player) {
        Node* world = player->get_parent() ? player->get_parent() : _host->get_entities_layer();
        if (world) camera->reparent(world);
    }
    const Vector2 from = camera->get_global_position();
    // The pan lasts many frames and the camera may be freed meanwhile. The reference then gives
    // null and the remaining time just passes.
    NodeRef<Camera2D> ref(camera);
    return animate(step.secs_or(1.5), [ref, from, target](double t) {
        if (Camera2D* cam = ref.get()) cam->set_global_position(from.lerp(target, sine(t)));
    });
}

// Serves both as a step and as part of finish(). It does nothing if the camera already hangs under
// the player or has no parent at all.
void CutscenePlayer::step_camera_follow() {
    if (!_host) return;
    Camera2D* camera = _host->get_local_camera();
    Node2D* player = _host->get_local_player();
    if (!camera || !player || camera->get_parent() == player) return;
    if (camera->get_parent()) {
        // With the world position not kept, and the local one zeroed below, the camera snaps onto
        // the player instead of panning back.
        camera->reparent(player, false);
    } else {
        return;
    }
    camera->position = Vector2();
}

void CutscenePlayer::free_wisp() {
    if (Node2D* wisp = _wisp.get()) wisp->queue_free();
    _wisp.reset();
}

void CutscenePlayer::step_wisp(const CutsceneStep& step) {
    // There is one wisp at a time. The old one goes first, even if the new one then cannot be
    // made.
    free_wisp();
    std::unique_ptr<Node> node =
        SceneRegistry::has(WISP_SCENE) ? SceneRegistry::instantiate(WISP_SCENE) : nullptr;
    Node* layer = _host->get_entities_layer();
    // This pointer is taken before the node moves into the layer, which owns it from then on;
    // _wisp merely refers to it.
    auto* wisp = dynamic_cast<Node2D*>(node.get());
    if (!wisp || !layer) {
        log_warning(TAG, String("Missing wisp scene: ") + WISP_SCENE);
        return;
    }
    wisp->position = tile_centre(step.tile.value_or(Vector2i{}));
    layer->add_child_node(std::move(node));
    _wisp = wisp;
}

CutscenePlayer::Wait CutscenePlayer::step_wisp_to(const CutsceneStep& step) {
    Node2D* wisp = get_wisp();
    // Without a wisp this step takes no time, unlike the dance, which still waits out its length.
    if (!wisp) return nullptr;
    const Vector2 from = wisp->get_global_position();
    const Vector2 target = tile_centre(step.tile.value_or(Vector2i{}));
    NodeRef<Node2D> ref(wisp);
    return animate(step.secs_or(2.0), [ref, from, target](double t) {
        if (Node2D* w = ref.get()) w->set_global_position(from.lerp(target, sine(t)));
    });
}

// Moves the wisp in hops of 0.7 s and stops at the end of a hop, so the dance can outlast its
// length: 3.0 s takes five hops, or 3.5 s.
CutscenePlayer::Wait CutscenePlayer::step_wisp_dance(const CutsceneStep& step) {
    const double secs = step.secs_or(3.0);
    Node2D* wisp = get_wisp();
    if (!wisp) return wait_for(secs);
    struct Dance {
        Vector2 home, from, to;
        double hop_elapsed = 0.0;
        double danced = 0.0;
    };
    // The closure keeps this pointer, so a generator given to set_rng() must outlive the dance.
    Rng* rng = _rng ? _rng : &Rng::global();
    const Vector2 home = wisp->get_global_position();
    // Picks a point up to 48 pixels sideways and 32 up or down from home. Measuring from home, not
    // from the last point, keeps the wisp from drifting away.
    auto pick = [home, rng] {
        return home + Vector2((rng->randf() * 2.0 - 1.0) * DANCE_RANGE_X,
                              (rng->randf() * 2.0 - 1.0) * DANCE_RANGE_Y);
    };
    Dance dance{home, home, pick()};
    NodeRef<Node2D> ref(wisp);
    return [ref, secs, dance, pick](double delta) mutable {
        dance.hop_elapsed += delta;
        // Time beyond a hop counts towards the next: two frames of 0.5 s finish one hop and leave
        // the wisp 0.3 s into the second. A long frame may finish several hops.
        while (dance.hop_elapsed >= DANCE_HOP_SECS - EPSILON) {
            dance.hop_elapsed -= DANCE_HOP_SECS;
            dance.danced += DANCE_HOP_SECS;
            if (Node2D* w = ref.get()) w->set_global_position(dance.to);
            if (dance.danced >= secs - EPSILON) return true;
            dance.from = dance.to;
            dance.to = pick();
        }
        if (Node2D* w = ref.get())
            w->set_global_position(dance.from.lerp(dance.to, sine(dance.hop_elapsed / DANCE_HOP_SECS)));
        return false;
    };
}

CutscenePlayer::Wait CutscenePlayer::step_say(const CutsceneStep& step) {
    _speaker->set_text(String(step.speaker));
    _text->set_text(String(step.text));
    _caption->show();
    // Presses made before this line appeared must not skip it.
    _presses = 0;
    return [this, elapsed = 0.0, checks = 0](double delta) mutable {
        elapsed += delta;
        while (elapsed >= (checks + 1) * SAY_POLL_SECS - EPSILON) {
            ++checks;
            // Checked every 0.1 s, so a press takes effect at the next check. caption_auto_secs is
            // read afresh each time, so a change also applies to the line now showing; at 12 s the
            // line closes on check 120.
            if (_presses > 0 || checks * SAY_POLL_SECS >= caption_auto_secs - EPSILON) {
                _presses = 0;
                _caption->hide();
                return true;
            }
        }
        return false;
    };
}

CutscenePlayer::Wait CutscenePlayer::step_chat(const CutsceneStep& step) {
    // The line is posted at once, and the wait then only holds back the next step.
    _host->post_game_message("[color=#" + String(CutsceneDB::WISP_COLOUR) + "]" + String(step.text) +
                             "[/color]");
    return wait_for(step.secs_or(2.0));
}

CutscenePlayer::Wait CutscenePlayer::step_flash(const CutsceneStep& step) {
    // The wisp is let go as the flash begins, not at its peak.
    free_wisp();
    return animate(step.secs_or(1.0), [this](double t) {
        // Rises over the first 30% of the time and falls over the rest: t 0.15 gives 0.5, 0.3
        // gives 1, 0.65 gives 0.5 and 1 gives 0, which hides the layer.
        set_alpha(_flash, t < 0.3 ? t / 0.3 : std::max(0.0, (1.0 - t) / 0.7));
    });
}

CutscenePlayer::Wait CutscenePlayer::step_fade(const CutsceneStep& step) {
    // Starts from the present alpha, so one fade continues where the last one stopped. The layer
    // keeps its final alpha: after a fade to 1 the screen stays black until another step changes
    // it.
    const double from = _fade->color.a;
    const double to = std::clamp(step.to.value_or(1.0), 0.0, 1.0);
    return animate(step.secs_or(1.0),
                   [this, from, to](double t) { set_alpha(_fade, from + (to - from) * t); });
}

CutscenePlayer::Wait CutscenePlayer::step_caption(const CutsceneStep& step) {
    _center_caption->set_text(String(step.text));
    // The fade in and the fade out take 0.6 s each and the hold gets the rest: 2.0 s leaves 0.8 s.
    // A shorter time cannot cut the fades, so 1.0 s still runs for 1.2 s.
    const double hold = std::max(0.0, step.secs_or(2.0) - 2.0 * CAPTION_FADE_SECS);
    const double total = hold + 2.0 * CAPTION_FADE_SECS;
    return animate(total, [this, hold, total](double t) {
        const double at = t * total;
        double alpha = 1.0;
        if (at < CAPTION_FADE_SECS) {
            alpha = at / CAPTION_FADE_SECS;
        } else if (at > CAPTION_FADE_SECS + hold) {
            alpha = std::max(0.0, (total - at) / CAPTION_FADE_SECS);
        }
        // Set to exactly 0 at the end, so rounding cannot leave a faint caption visible.
        set_alpha(_center_caption, t >= 1.0 ? 0.0 : alpha);
    });
}

// Step tiles count from the zone's own origin, so this relies on _zone, which play() sets before
// the first step runs.
Vector2i CutscenePlayer::world_tile(Vector2i local) const {
    return WorldMap::local_to_world(_zone, local);
}

Vector2 CutscenePlayer::tile_centre(Vector2i local) const {
    const Vector2i tile = world_tile(local);
    const double half = Constants::TILE_SIZE / 2.0;
    return Vector2(tile.x * Constants::TILE_SIZE + half, tile.y * Constants::TILE_SIZE + half);
}
