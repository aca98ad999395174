#pragma once
// What the platform tells its owner rather than the game. PlatformSystem points these at the
// engine; a bare Platform leaves them empty and the owner polls instead.
#include <functional>

namespace platform {

struct PlatformHooks {
    std::function<void()> quit;                       // the game asked the application to quit
    std::function<void(int)> targetFrameRateChanged;  // the game set a target frame rate (-1: default)
};

}  // namespace platform
