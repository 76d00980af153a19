/*
 * Turns frame counts, durations and conditions into single frames; the other stepping methods go
 * through Step, so the order of time, scheduler and callback is the same for them.
 */
#include "engine/FrameDriver.h"

#include "engine/Routines.h"
#include "engine/Time.h"

#include <cmath>

namespace engine {

FrameDriver::FrameDriver(RoutineScheduler& scheduler, float frameSeconds)
    : m_Scheduler(scheduler), m_FrameSeconds(frameSeconds)
{
}

void FrameDriver::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        Time::BeginFrame(m_FrameSeconds);
        m_Scheduler.Update();
        if (m_PerFrame) {
            m_PerFrame();
        }
    }
}

std::int64_t FrameDriver::StepSeconds(double seconds)
{
    // The negated comparisons also catch NaN, which fails both tests.
    if (!(m_FrameSeconds > 0.0f) || !(seconds > 0.0)) {
        return 0;
    }
    // The small allowance keeps 1 s at 1/60 s per frame at 60 frames despite float rounding.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / m_FrameSeconds - 1e-6));
    for (std::int64_t i = 0; i < frames; ++i) {
        Step(1);
    }
    return frames;
}

bool FrameDriver::StepUntil(const std::function<bool()>& condition, int maxFrames)
{
    // Checks before each step and once after the last, so maxFrames of 0 still tests the
    // condition.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step(1);
    }
    return condition();
}

} // namespace engine
