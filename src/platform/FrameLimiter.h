#pragma once
// Holds the frame loop to a target rate. With vsync the present call already waits; without it
// (or while minimised, when nothing is presented) the limiter sleeps the rest of the frame.
#include <SDL.h>
#include <cstdint>

namespace platform {

class FrameLimiter {
public:
    explicit FrameLimiter(int framesPerSecond = 60);

    void SetSleeping(bool sleeping) { m_Sleeping = sleeping; }
    bool IsSleeping() const { return m_Sleeping; }

    // Call once per frame after presenting. Returns the real seconds since the previous call.
    float EndFrame();

    // When a frame that began at `lastFrameEnd` should end, given the time `now`: a frame that
    // is late does not wait, and the schedule restarts from now instead of racing to catch up.
    struct Plan {
        std::uint64_t wait;
        std::uint64_t frameEnd;
    };
    static Plan PlanFrame(std::uint64_t lastFrameEnd, std::uint64_t now, std::uint64_t frameTicks);

private:
    void WaitTicks(std::uint64_t ticks) const;

    std::uint64_t m_Frequency;
    std::uint64_t m_FrameTicks;
    std::uint64_t m_LastFrameEnd; // on the schedule
    std::uint64_t m_LastReturn;   // as measured, for the frame time
    bool m_Sleeping = true;
};

} // namespace platform
