#pragma once
// Steps frames of a fixed length for tests and headless runs: each frame begins the frame time,
// steps the scheduler, then calls the per-frame callback (the game's own update).
#include <cstdint>
#include <functional>

namespace engine {

class RoutineScheduler;

class FrameDriver {
public:
    explicit FrameDriver(RoutineScheduler& scheduler, float frameSeconds = 1.0f / 60.0f);

    void SetCallback(std::function<void()> perFrame) { m_PerFrame = std::move(perFrame); }
    void SetFrameSeconds(float seconds) { m_FrameSeconds = seconds; }
    float FrameSeconds() const { return m_FrameSeconds; }

    void Step(int frames = 1);
    // Whole frames until at least this much unscaled time has passed; returns the frames stepped.
    std::int64_t StepSeconds(double seconds);
    // Steps until the condition holds or maxFrames have run; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

private:
    RoutineScheduler& m_Scheduler;
    float m_FrameSeconds;
    std::function<void()> m_PerFrame;
};

} // namespace engine
