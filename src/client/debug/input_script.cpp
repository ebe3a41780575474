// Steps that wait keep their deadline on the wall clock, so a slow machine fails a wait instead
// of hanging; every other step takes one frame, letting the events it pushed be handled.
#include "client/debug/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/canvas_item.h"
#include "platform/core/log.h"
#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/game_loop.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/render/sdl_event_injector.h"
#include "platform/ui/control.h"
#include "platform/ui/gui.h"
#include "shared/world_map.h"

namespace {

// Turns a text script into steps and replays them against the live scene tree, one update() call
// after each frame. from_environment() reads the file and parse() makes each line a Step, with
// read_numbers() moving the numbers out of the argument into typed fields. update() then works on
// the step at _next, finds nodes by name and queues input events or captures frames. A step that
// spans frames returns early and keeps its progress in _waiting, _deadline, _before and
// _frames_left, which must be back at rest before the next step starts. A failure moves _next past
// the end and quits the program with its own exit code.
constexpr const char* TAG = "InputScript";

struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName KEYS[] = {{"ENTER", Key::ENTER},         {"TAB", Key::TAB}, {"ESCAPE", Key::ESCAPE},
                            {"BACKSPACE", Key::BACKSPACE}, {"DEL", Key::DEL}, {"SPACE", Key::SPACE}};

// Matches the exact upper-case name and leaves `out` untouched on a miss. parse() calls it only to
// refuse unknown keys; update() calls it again for the key itself.
bool key_named(const String& name, Key& out) {
    for (const KeyName& k : KEYS) {
        if (name == k.name) {
            out = k.key;
            return true;
        }
    }
    return false;
}

// The numbers a step takes after its name (if it has one): how many are needed, how many may
// follow, and whether the needed ones are whole.
struct NumberShape {
    const char* op;
    bool named;
    size_t needed;
    size_t optional;
    bool whole;
};
// With "at Hero 10 12 2.5" the name is Hero, 10 and 12 are the needed whole numbers and 2.5 is the
// optional one, which may have a fraction.
constexpr NumberShape SHAPES[] = {
    {"wait", true, 0, 1, false},    {"gone", true, 0, 1, false}, {"frames", false, 1, 0, true},
    {"click", true, 0, 2, false},   {"tile", false, 2, 0, true}, {"at", true, 2, 1, true},
    {"changes", false, 2, 1, true}, {"menu", false, 2, 0, true},
};

// Returns nullptr for type, key, shot, rect and quit. Their argument is not split, so typed text
// keeps its spaces and digits.
const NumberShape* shape_of(const String& op) {
    for (const NumberShape& s : SHAPES)
        if (op == s.op) return &s;
    return nullptr;
}

// The whole text must be a number: "2s" fails because parsing stops before the end. from_chars
// also accepts "inf" and "nan", which the last test refuses. Use `out` only when this returns
// true, since "2s" may already have written 2 to it.
bool parse_number(const String& text, double& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Splits the step's argument into its name and numbers and stores them: the name stays in `arg`,
// wait times in `seconds`, click offsets in `offset`, tiles in `tile`. Logs and fails on a bad
// number or a wrong count.
bool read_numbers(InputScript::Step& step, const NumberShape& shape) {
    std::istringstream words(step.arg);
    std::vector<String> parts;
    for (String w; words >> w;) parts.push_back(w);
    String name;
    if (shape.named && !parts.empty()) {
        name = parts.front();
        parts.erase(parts.begin());
    }
    // The shape lets a click have zero to two numbers, but one offset without the other is
    // refused.
    const bool count_ok = parts.size() >= shape.needed && parts.size() <= shape.needed + shape.optional &&
                          (step.op != "click" || parts.size() != 1);
    if (shape.named && name.empty()) return true;  // refused as a step without its name
    if (!count_ok) {
        log_error(TAG,
                  str_format("Line %d: unknown step '%s %s'", step.line, step.op.c_str(), step.arg.c_str()));
        return false;
    }
    std::vector<double> values;
    for (const String& part : parts) {
        double value = 0.0;
        // A click's offsets may be negative; a wait's seconds and frames may not.
        const bool optional = values.size() >= shape.needed;
        const bool is_seconds = optional && step.op != "click";
        // The 1e9 limit keeps the later casts to int in range. Tile coordinates may be negative,
        // but the pixel that "changes" reads may not, as update() checks only the upper edges.
        if (!parse_number(part, value) || (shape.whole && !optional && value != std::floor(value)) ||
            ((is_seconds || step.op == "frames" || step.op == "changes") && value < 0.0) ||
            std::abs(value) > 1e9) {
            log_error(TAG, str_format("Line %d: bad number '%s'", step.line, part.c_str()));
            return false;
        }
        values.push_back(value);
    }
    // Only the bare name may stay, because find_visible() compares the argument with node names.
    step.arg = shape.named ? name : String();
    if (step.op == "frames") {
        // For "frames" this field holds a count, not a time, which is why scale_waits() leaves
        // that op out.
        step.seconds = values[0];
    } else if (step.op == "click") {
        if (values.size() == 2) step.offset = Vector2(values[0], values[1]);
    } else if (step.op == "changes") {
        step.offset = Vector2(values[0], values[1]);
        if (values.size() == 3) step.seconds = values[2];
    } else if (step.op == "tile" || step.op == "menu" || step.op == "at") {
        step.tile = Vector2i(static_cast<int>(values[0]), static_cast<int>(values[1]));
        if (values.size() == 3) step.seconds = values[2];
    } else if (!values.empty()) {
        step.seconds = values[0];
    }
    return true;
}

// A node without visibility of its own counts as shown. One queued for deletion does not, so a
// "gone" step can be met before the node is freed.
bool is_shown(const Node* node) {
    if (node->is_queued_for_deletion()) return false;
    const auto* item = dynamic_cast<const CanvasItem*>(node);
    return !item || item->is_visible_in_tree();
}

// The control's rectangle in window pixels (its canvas layer may be moved or scaled).
Rect2 screen_rect(const Control* c) {
    // Mapping two opposite corners covers a moved or scaled layer: at scale 2, a rectangle at (10,
    // 10) sized 20 by 10 becomes one at (20, 20) sized 40 by 20.
    const Transform2D layer = Gui::layer_transform_of(c);
    const Rect2 r = c->get_global_rect();
    const Vector2 a = layer.xform(r.position);
    const Vector2 b = layer.xform(r.end());
    return Rect2(a, b - a);
}

}  // namespace

// Returns nullptr also when the script does not parse. A bad wait scale is only logged, and the
// script then runs with its times as written.
std::unique_ptr<InputScript> InputScript::from_environment() {
    const char* path = std::getenv(ENV_VAR);
    if (!path || !*path) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_error(TAG, str_format("Can't read %s", path));
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::unique_ptr<InputScript> script = parse(text.str());
    if (const char* scale = std::getenv(WAIT_SCALE_ENV_VAR); script && scale && *scale) {
        double factor = 0.0;
        if (parse_number(scale, factor) && factor > 0.0) {
            script->scale_waits(factor);
        } else {
            log_error(TAG, str_format("Ignoring %s=%s: not a number above 0", WAIT_SCALE_ENV_VAR, scale));
        }
    }
    return script;
}

// Default times are stretched too: with factor 3 a plain "wait" gets 30 seconds instead of 10.
// Calling it twice multiplies twice.
void InputScript::scale_waits(double factor) {
    for (Step& step : _steps)
        if (step.op == "wait" || step.op == "gone" || step.op == "at" || step.op == "changes")
            step.seconds *= factor;
}

// All or nothing: the first bad line drops the whole script, so a run never starts with steps left
// out.
std::unique_ptr<InputScript> InputScript::parse(const String& text) {
    auto script = std::make_unique<InputScript>();
    std::istringstream lines(text);
    String raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so logged numbers match the script
        // file.
        ++number;
        // The file is opened in binary mode, so a Windows line ending leaves its '\r' here, where
        // it would become part of a name.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const size_t start = raw.find_first_not_of(" \t");
        if (start == String::npos || raw[start] == '#') continue;
        const String body = raw.substr(start);
        // Only the first space separates op and argument; further spaces belong to the argument,
        // which matters for "type". A tab does not separate them.
        const size_t space = body.find(' ');
        Step step;
        step.line = number;
        step.op = body.substr(0, space);
        step.arg = space == String::npos ? "" : body.substr(space + 1);
        const NumberShape* shape = shape_of(step.op);
        if (shape && !read_numbers(step, *shape)) return nullptr;
        Key unused;
        const bool known = shape || step.op == "type" || step.op == "shot" || step.op == "rect" ||
                           step.op == "quit" || (step.op == "key" && key_named(step.arg, unused));
        // Steps that take numbers but no name have had their argument cleared by now, so an empty
        // one is no error for them. "type" may be empty as well.
        const bool needs_arg = shape ? shape->named : step.op != "quit" && step.op != "type";
        if (!known || (needs_arg && step.arg.empty())) {
            log_error(TAG, str_format("Line %d: unknown step '%s'", number, body.c_str()));
            return nullptr;
        }
        script->_steps.push_back(std::move(step));
    }
    return script;
}

// "Name" or a path's tail ("ButtonsRow/CreateButton"): the node and its parents, last part first.
bool InputScript::matches(const Node* node, std::string_view path) {
    // Works from the tail upwards: for "ButtonsRow/CreateButton" the node must be CreateButton and
    // its parent ButtonsRow. Running out of parents before the path ends is a mismatch.
    while (!path.empty()) {
        const size_t slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!node || node->get_name() != part) return false;
        node = node->get_parent();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    return true;
}

Node* InputScript::find_visible(Node* root, const String& name) {
    // A hidden node ends the search of its whole branch, so nothing below it can be found.
    if (!root || !is_shown(root)) return nullptr;
    if (matches(root, name)) return root;
    for (const auto& child : root->get_children()) {
        if (Node* found = find_visible(child.get(), name)) return found;
    }
    return nullptr;
}

void InputScript::fail(SceneTree& tree, const Step& step, const String& why) {
    log_error(TAG, str_format("Line %d: %s", step.line, why.c_str()));
    // Makes is_finished() true, so later update() calls do nothing while the program shuts down.
    _next = _steps.size();
    tree.quit(FAILED_EXIT_CODE);
}

Image InputScript::capture(Node* root, RenderWindow& window, GameLoop& loop) {
    window.begin_frame(loop.clear_color);
    loop.canvas().set_renderer(window.renderer());
    loop.canvas().set_viewport_size(window.get_size());
    loop.renderer().render(root, loop.canvas());
    // Must come before present(), as a back buffer need not keep its pixels once shown.
    Image frame = window.capture_frame();
    window.present();
    loop.invalidate_frame();
    return frame;
}

void InputScript::update(SceneTree& tree, RenderWindow& window, GameLoop& loop) {
    if (is_finished()) return;
    const Step& step = _steps[_next];
    // Done before any lookup, so rectangles are measured after pending layout changes.
    Gui::flush_layouts();
    Node* root = tree.get_root();
    const auto now = std::chrono::steady_clock::now();

    if (step.op == "wait" || step.op == "gone" || step.op == "at") {
        // The deadline is set on the step's first call only. The condition is tested before the
        // deadline, so even a wait of 0 seconds gets one try.
        if (!_waiting) {
            _waiting = true;
            _deadline = now + std::chrono::milliseconds(static_cast<long long>(step.seconds * 1000.0));
        }
        Node* found = find_visible(root, step.arg);
        // "wait" is done when a node was found, "gone" when none was.
        bool done = (found != nullptr) == (step.op != "gone");
        if (step.op == "at") {
            // A missing node gives nullptr here and the step keeps waiting. The position must
            // equal the tile's middle exactly, so a node still walking across the tile does not
            // count.
            const auto* item = dynamic_cast<const Node2D*>(found);
            done = item && item->get_global_position() == WorldMap::tile_center(step.tile);
        }
        if (done) {
            // Measuring scripts time the screens by this line (the frame it names was drawn).
            log_info(TAG, str_format("Line %d: %s %s met", step.line, step.op.c_str(), step.arg.c_str()));
            _waiting = false;
            ++_next;
        } else if (now >= _deadline) {
            _waiting = false;
            const String what = step.op == "at"
                                    ? str_format("%s at (%d, %d)", step.arg.c_str(), step.tile.x, step.tile.y)
                                    : step.arg;
            fail(tree, step, str_format("timed out on %s %s", step.op.c_str(), what.c_str()));
        }
        return;
    }
    if (step.op == "changes") {
        const Image frame = capture(root, window, loop);
        const int x = static_cast<int>(step.offset.x), y = static_cast<int>(step.offset.y);
        // Checked before get_pixel(); a capture without pixels ends here too.
        if (x >= frame.get_width() || y >= frame.get_height())
            return fail(tree, step, str_format("pixel (%d, %d) is off the screen", x, y));
        const Color shown = frame.get_pixel(x, y);
        // The first call only records the pixel to compare with. A change drawn before this step
        // began is therefore not noticed.
        if (!_waiting) {
            _waiting = true;
            _before = shown;
            _deadline = now + std::chrono::milliseconds(static_cast<long long>(step.seconds * 1000.0));
            return;
        }
        // Beyond the renderers' rounding and a tint's slow drift.
        constexpr float CHANGE = 0.08f;
        // One colour channel is enough, measured against the first pixel and not the previous
        // frame: red going from 0.50 to 0.59 counts, to 0.57 does not.
        if (std::abs(shown.r - _before.r) > CHANGE || std::abs(shown.g - _before.g) > CHANGE ||
            std::abs(shown.b - _before.b) > CHANGE) {
            _waiting = false;
            ++_next;
        } else if (now >= _deadline) {
            _waiting = false;
            fail(tree, step, str_format("timed out on changes %d %d", x, y));
        }
        return;
    }
    if (step.op == "frames") {
        // -1 means no count is running. "frames 2" returns on two calls and moves on at the third.
        if (_frames_left < 0) _frames_left = static_cast<int>(step.seconds);
        if (_frames_left-- > 0) return;
        _frames_left = -1;
        ++_next;
        return;
    }
    if (step.op == "click" || step.op == "rect") {
        // There is no waiting here: a control that is not up yet fails the step, so scripts put a
        // "wait" before it.
        auto* control = dynamic_cast<Control*>(find_visible(root, step.arg));
        if (!control) return fail(tree, step, str_format("no visible control %s", step.arg.c_str()));
        // The offset is added in window pixels: for a control at (100, 50) sized 40 by 20, an
        // offset of (5, -3) clicks at (125, 57).
        const Rect2 r = screen_rect(control);
        if (step.op == "rect") {
            log_info(TAG, str_format("rect %s %d %d %d %d", step.arg.c_str(), static_cast<int>(r.position.x),
                                     static_cast<int>(r.position.y), static_cast<int>(r.size.x),
                                     static_cast<int>(r.size.y)));
        } else if (!SdlEventInjector::click(r.get_center() + step.offset)) {
            return fail(tree, step, "the click could not be queued");
        }
    } else if (step.op == "tile" || step.op == "menu") {
        const Camera2D* camera = Camera2D::find_current(root);
        if (!camera) return fail(tree, step, "no camera shows the world");
        const Vector2 at = camera->world_to_screen(WorldMap::tile_center(step.tile));
        // A tile scrolled out of view fails the step instead of sending a click outside the
        // window.
        if (!Rect2(Vector2(), Vector2(window.get_size())).has_point(at))
            return fail(tree, step, str_format("tile (%d, %d) is off the screen", step.tile.x, step.tile.y));
        // A right click is a press and a release; if the press cannot be queued, the release is
        // not tried.
        const bool queued = step.op == "tile"
                                ? SdlEventInjector::click(at)
                                : SdlEventInjector::mouse_button(at, MouseButton::RIGHT, true) &&
                                      SdlEventInjector::mouse_button(at, MouseButton::RIGHT, false);
        if (!queued) return fail(tree, step, "the click could not be queued");
    } else if (step.op == "type") {
        if (!SdlEventInjector::type_text(step.arg)) return fail(tree, step, "the text could not be queued");
    } else if (step.op == "key") {
        Key key = Key::UNKNOWN;
        // The result can be ignored because parse() accepts only names that are in KEYS.
        key_named(step.arg, key);
        if (!SdlEventInjector::press_key(key)) return fail(tree, step, "the key could not be queued");
    } else if (step.op == "shot") {
        const Image frame = capture(root, window, loop);
        if (frame.is_empty() || !frame.save_png(step.arg)) {
            return fail(tree, step, str_format("can't save a screenshot to %s", step.arg.c_str()));
        }
        log_info(TAG, str_format("shot %s", step.arg.c_str()));
    } else if (step.op == "quit") {
        ++_next;
        tree.quit(0);
        return;
    }
    // Reached only by steps that succeeded in this call. Failures have returned above, and the
    // steps that span frames advance _next themselves.
    ++_next;
}
