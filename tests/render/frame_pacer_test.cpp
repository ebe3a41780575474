// Frame pacing on a scripted clock: sleeps out the cap, a slower rate unfocused, capped deltas.
#include "platform/render/frame_pacer.h"

#include <gtest/gtest.h>

TEST(FramePacer, SleepsTheRestOfTheFrameAndNeverSpins) {
    double now = 0.0;
    std::vector<double> sleeps;
    FramePacer p([&] { return now; },
                 [&](double s) {
                     sleeps.push_back(s);
                     now += s;
                 });
    p.max_fps = 50.0;
    p.unfocused_fps = 10.0;
    p.end_frame(true);  // starts the clock
    sleeps.clear();
    now += 0.005;
    EXPECT_NEAR(p.end_frame(true), 0.02, 1e-9);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 0.015, 1e-9);
    now += 0.03;  // a slow frame: no sleep
    EXPECT_NEAR(p.end_frame(true), 0.03, 1e-9);
    EXPECT_EQ(sleeps.size(), 1u);
    now += 0.01;
    EXPECT_NEAR(p.end_frame(false), 0.1, 1e-9);
    now += 5.0;  // a stall is not handed on as one huge step
    EXPECT_DOUBLE_EQ(p.end_frame(true), p.max_delta);
}

TEST(FramePacer, TargetsFollowTheRates) {
    FramePacer p;
    p.max_fps = 60.0;
    p.unfocused_fps = 0.0;
    EXPECT_NEAR(p.target_frame_time(false), 1.0 / 60.0, 1e-12);
    p.max_fps = 0.0;
    EXPECT_EQ(p.target_frame_time(true), 0.0);
}

TEST(FramePacer, PacesAtTheDisplaysRateUnderTheCap) {
    const struct {
        int refresh;
        double cap;
        double want;
    } cases[] = {
        {0, 60.0, 60.0},  // unknown: the cap
        {-1, 60.0, 60.0},  {50, 60.0, 50.0}, {60, 60.0, 60.0},
        {144, 60.0, 60.0}, {75, 0.0, 75.0},  // no cap: the display
        {0, 0.0, 0.0},                       // neither: unpaced
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FramePacer::rate_for_display(c.refresh, c.cap), c.want) << c.refresh << " " << c.cap;
}
