/*
 * Paces a loop in performance-counter ticks. EndFrame gets the remaining time from PlanFrame,
 * spends it in WaitTicks and stores the planned end, not the measured one, as the start of the
 * next frame, so small oversleeps do not add up. The seconds it returns are measured separately,
 * from one return to the next.
 */
#include "platform/FrameLimiter.h"

#include <thread>

namespace platform {

FrameLimiter::FrameLimiter(int framesPerSecond)
    : m_Frequency(SDL_GetPerformanceFrequency()),
      m_FrameTicks(m_Frequency /
                   static_cast<std::uint64_t>(framesPerSecond > 0 ? framesPerSecond : 60)),
      m_LastFrameEnd(SDL_GetPerformanceCounter()), m_LastReturn(m_LastFrameEnd)
{
}

FrameLimiter::Plan FrameLimiter::PlanFrame(std::uint64_t lastFrameEnd, std::uint64_t now,
                                           std::uint64_t frameTicks)
{
    // With lastFrameEnd 1000 and frameTicks 100, now 1030 gives a wait of 70 and an end of 1100;
    // now 1130 gives no wait and an end of 1130.
    const std::uint64_t deadline = lastFrameEnd + frameTicks;
    if (now >= deadline) {
        return {0, now};
    }
    return {deadline - now, deadline};
}

void FrameLimiter::WaitTicks(std::uint64_t ticks) const
{
    const std::uint64_t until = SDL_GetPerformanceCounter() + ticks;
    // Sleep in whole milliseconds and leave the last one to a yielding wait, because a sleep
    // may overshoot by about that much.
    const std::uint64_t ms = ticks * 1000 / m_Frequency;
    // A wait of 16.7 ms gives ms 16: sleep 15, then yield for the remaining 1.7. Below 2 ms it
    // yields throughout.
    if (ms > 1) {
        SDL_Delay(static_cast<Uint32>(ms - 1));
    }
    while (SDL_GetPerformanceCounter() < until) {
        std::this_thread::yield();
    }
}

float FrameLimiter::EndFrame()
{
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (m_Sleeping) {
        const Plan plan = PlanFrame(m_LastFrameEnd, now, m_FrameTicks);
        if (plan.wait > 0) {
            WaitTicks(plan.wait);
        }
        m_LastFrameEnd = plan.frameEnd;
        now = SDL_GetPerformanceCounter();
    } else {
        // Keeps the schedule current, so the first frame after sleeping is switched on is timed
        // from the frame before it.
        m_LastFrameEnd = now;
    }
    const std::uint64_t elapsed = now - m_LastReturn;
    m_LastReturn = now;
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_Frequency));
}

} // namespace platform
