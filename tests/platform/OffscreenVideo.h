#pragma once
// Points SDL at its offscreen video driver before anything starts SDL, so window tests run
// without a display.
#include <cstdlib>

namespace platform::testing {

inline void UseOffscreenVideo()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace platform::testing
