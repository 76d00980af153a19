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

FrameTime& State()
{
    static FrameTime state;
    return state;
}

} // namespace

float Time::DeltaTime()
{
    return State().delta;
}
float Time::UnscaledDeltaTime()
{
    return State().unscaledDelta;
}
double Time::TimeSinceStart()
{
    return State().sinceStart;
}
double Time::UnscaledTimeSinceStart()
{
    return State().unscaledSinceStart;
}
std::int64_t Time::FrameCount()
{
    return State().frameCount;
}
float Time::TimeScale()
{
    return State().scale;
}

void Time::SetTimeScale(float scale)
{
    // A negative or non-finite scale would run timers backwards or poison them for good.
    if (!std::isfinite(scale) || scale < 0.0f) {
        scale = 0.0f;
    }
    State().scale = scale;
}

void Time::BeginFrame(float unscaledDelta)
{
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        unscaledDelta = 0.0f;
    }
    auto& s = State();
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.unscaledSinceStart += unscaledDelta;
    s.sinceStart += s.delta;
    ++s.frameCount;
}

void Time::Reset()
{
    State() = FrameTime{};
}

} // namespace engine
