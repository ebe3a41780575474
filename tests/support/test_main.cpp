// Test entry: no sound device and no display are assumed, and test logs stay quiet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"

int main(int argc, char** argv) {
    // Set here rather than through ctest, whose ENVIRONMENT property keeps only one variable.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!std::getenv("CLIENT_TEST_LOGS")) set_log_sink([](const LogRecord&) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
