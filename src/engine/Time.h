#pragma once
// Frame time as the game sees it: scaled and unscaled delta of the current frame, frame count.
// The frame loop (or a test's fixed-step driver) calls BeginFrame once per frame; the frame loop
// caps a long real frame itself before passing it. Negative or non-finite deltas count as 0, and
// the time scale is never below 0.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int kTargetFrameRate = 60;

    static float DeltaTime();         // scaled seconds of this frame
    static float UnscaledDeltaTime(); // real seconds of this frame
    static double TimeSinceStart();   // scaled seconds since start
    static double UnscaledTimeSinceStart();
    static std::int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);

    static void BeginFrame(float unscaledDelta);
    static void Reset();
};

} // namespace engine
