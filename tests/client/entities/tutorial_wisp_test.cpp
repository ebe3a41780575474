// The tutorial wisp: its endless pulse, its tile, and presses near it.
#include "client/entities/tutorial_wisp.h"

#include <gtest/gtest.h>

#include "../ui/account_fixture.h"
#include "client/vfx/wisp_orb.h"
#include "platform/core/rng.h"

// Puts a wisp on tile (3, 2), steps the clock through its pulse, then pushes presses into the tree
// and compares whether each was handled with the clicks it caused.
TEST_F(AccountScreenTest, TutorialWispPulsesForEverAndTakesPressesWithinItsCircle) {
    ScriptedRng rng;
    auto made = std::make_unique<TutorialWisp>();
    made->get_orb()->set_rng(&rng);
    made->setup(Vector2i(3, 2));
    TutorialWisp* wisp = add(std::move(made));
    EXPECT_EQ(wisp->position, Vector2(112.0, 80.0));
    const auto glow = [&] { return wisp->get_orb()->get_glow(); };
    // Each pair is the seconds to advance, in 30 equal frames, and the glow expected then. One
    // pulse lasts 1.2 s: 1.3 at 0.6 s, 0.8 at 1.2 s. The last 6 s are five whole pulses, so the
    // glow is back at 0.8.
    const double probes[][2] = {{0.6, 1.3}, {0.6, 0.8}, {0.3, 1.05}, {0.3, 1.3}, {0.6, 0.8}, {6.0, 0.8}};
    for (const auto& p : probes) {
        for (int i = 0; i < 30; ++i) frame(p[0] / 30.0);
        EXPECT_NEAR(glow(), p[1], 1e-6);
    }

    int clicks = 0;
    wisp->wisp_clicked.connect([&clicks] { ++clicks; });
    struct Press {
        Vector2 at;
        MouseButton button;
        bool taken;
    };
    // 31 px to the side is still inside, while an offset of (30, 30) is about 42 px away.
    const Press presses[] = {
        {{112.0, 80.0}, MouseButton::LEFT, true},
        {{112.0 + 31.0, 80.0}, MouseButton::LEFT, true},
        {{112.0 + 30.0, 80.0 + 30.0},
         MouseButton::LEFT,
         false},  // a corner of the square, outside the circle
        {{112.0, 80.0}, MouseButton::RIGHT, false},
    };
    for (const Press& p : presses) {
        const int before = clicks;
        tree.push_input(InputEvent::mouse_button(p.at, p.button, true));
        EXPECT_EQ(tree.is_input_handled(), p.taken) << p.at.x << "," << p.at.y;
        EXPECT_EQ(clicks - before, p.taken ? 1 : 0);
        tree.push_input(InputEvent::mouse_button(p.at, p.button, false));
    }
}
