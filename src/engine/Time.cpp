/*
 * Holds the frame clock in one shared state that BeginFrame advances and the getters read.
 * BeginFrame cleans the raw delta, scales it and adds both to running totals, so the times stay
 * the same until its next call. No lock guards the state.
 */
#include "engine/Time.h"

#include <cmath>

namespace engine {
namespace {

struct FrameTime {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double sinceStart = 0.0;
    double unscaledSinceStart = 0.0;
    std::int64_t frameCount = 0;
    float scale = 1.0f;
};

FrameTime& Frame()
{
    static FrameTime state;
    return state;
}

} // namespace

float Time::DeltaTime()
{
    return Frame().delta;
}
float Time::UnscaledDeltaTime()
{
    return Frame().unscaledDelta;
}
double Time::TimeSinceStart()
{
    return Frame().sinceStart;
}
double Time::UnscaledTimeSinceStart()
{
    return Frame().unscaledSinceStart;
}
std::int64_t Time::FrameCount()
{
    return Frame().frameCount;
}
float Time::TimeScale()
{
    return Frame().scale;
}

void Time::SetTimeScale(float scale)
{
    // A negative or non-finite scale would run timers backwards or poison them for good.
    if (!std::isfinite(scale) || scale < 0.0f) {
        scale = 0.0f;
    }
    Frame().scale = scale;
}

void Time::BeginFrame(float unscaledDelta)
{
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        unscaledDelta = 0.0f;
    }
    auto& s = Frame();
    s.unscaledDelta = unscaledDelta;
    // The scale is applied here once: 0.02 s at scale 0.5 gives 0.01, and a later SetTimeScale
    // shows from the next frame on.
    s.delta = unscaledDelta * s.scale;
    s.unscaledSinceStart += unscaledDelta;
    s.sinceStart += s.delta;
    ++s.frameCount;
}

void Time::Reset()
{
    // This also puts the scale back to 1.
    Frame() = FrameTime{};
}

} // namespace engine
