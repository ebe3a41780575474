// Replays a script of window input into the running client, one step a frame, for end-to-end
// runs under a virtual display: waits for screens, clicks controls by name, types, presses keys
// and saves screenshots. Enabled only when CLIENT_INPUT_SCRIPT names a script file.
//
// A <Name> may be the tail of a node path ("ButtonsRow/CreateButton").
//   wait <Name> [seconds]   until a visible node of that name is in the tree (default 10 s)
//   gone <Name> [seconds]   until no node of that name is left
//   click <Name> [dx dy]    left click in the middle of the visible control of that name, or
//                           that many pixels off its middle
//   tile <x> <y>            left click on the middle of a world tile, where the camera shows it
//   menu <x> <y>            right click there, which asks for the tile's context menu
//   at <Name> <x> <y> [s]   until the node of that name stands on the middle of that world tile
//   type <text>             typed text: the rest of the line
//   key <ENTER|TAB|ESCAPE|BACKSPACE|DEL|SPACE>
//   frames <n>              lets n frames pass
//   shot <file.png>         saves the next frame as a PNG
//   changes <x> <y> [s]     until the window's pixel at (x, y) differs from what it showed when
//                           the step began (default 10 s)
//   rect <Name>             logs the control's screen rectangle ("[InputScript] rect Name x y w h")
//   quit                    ends the program with exit code 0
// A wait, gone or at that is met logs "[InputScript] Line N: wait <Name> met" (the frame that met
// it has been drawn). A failing step logs "[InputScript] Line N: ..." and ends the program with
// exit code 3.
// CLIENT_INPUT_SCRIPT_WAIT_SCALE (a number above 0, default 1) stretches every wait's seconds,
// for runs on a loaded or instrumented machine.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Control;
class GameLoop;
class Image;
class Node;
class RenderWindow;
class SceneTree;

class InputScript {
public:
    static constexpr const char* ENV_VAR = "CLIENT_INPUT_SCRIPT";
    static constexpr const char* WAIT_SCALE_ENV_VAR = "CLIENT_INPUT_SCRIPT_WAIT_SCALE";
    static constexpr int FAILED_EXIT_CODE = 3;
    static constexpr double DEFAULT_WAIT_SECONDS = 10.0;

    struct Step {
        int line = 0;
        String op;
        String arg;
        double seconds = DEFAULT_WAIT_SECONDS;
        Vector2 offset;  // click: pixels off the control's middle; changes: the window pixel
        Vector2i tile;   // tile, menu, at: a world tile
    };

    // The script named by the environment, or nullptr when none is set (or it cannot be read).
    static std::unique_ptr<InputScript> from_environment();
    // Parses script text; nullptr (logged) when a line is not a known step.
    static std::unique_ptr<InputScript> parse(const String& text);
    // Multiplies the seconds of every timed step (wait, gone, at, changes).
    void scale_waits(double factor);

    const std::vector<Step>& steps() const { return _steps; }
    bool is_finished() const { return _next >= _steps.size(); }

    // Runs what the current frame allows; call once after each frame.
    void update(SceneTree& tree, RenderWindow& window, GameLoop& loop);

    // The visible node of that name, depth first from `root` (nullptr when none). A name may
    // be the tail of a path ("ButtonsRow/CreateButton") where several nodes share it.
    static Node* find_visible(Node* root, const String& name);
    static bool matches(const Node* node, std::string_view path);

private:
    void fail(SceneTree& tree, const Step& step, const String& why);
    // Draws one more frame and reads it back before it is shown.
    static Image capture(Node* root, RenderWindow& window, GameLoop& loop);

    std::vector<Step> _steps;
    size_t _next = 0;
    int _frames_left = -1;
    bool _waiting = false;
    Color _before;  // changes: the pixel when the step began
    std::chrono::steady_clock::time_point _deadline;
};
