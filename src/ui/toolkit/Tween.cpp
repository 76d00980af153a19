/*
 * Moves a linear progress between 0 and 1 over time and hands its eased value to Apply, which
 * subclasses implement. Step lets the delay run out, advances the progress, clamps, wraps or
 * reflects it by style, applies the value and, at the end of a Once play, runs the callback. The
 * play calls set only direction and enabled state, which the next Step reads.
 */
#include "ui/toolkit/Tween.h"

#include <cmath>
#include <utility>

namespace ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness; the last three dip to 0.75, 0.9375 and 0.984375 between peaks
// of 1. As n is d squared, the first reaches exactly 1 at t = 1/d, where the second takes over.
float Bounce(float t)
{
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float ApplyEase(Ease ease, float t)
{
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float back = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InBack:
        return t * t * ((back + 1) * t - back);
    case Ease::OutBack: {
        const float u = t - 1;
        return u * u * ((back + 1) * u + back) + 1;
    }
    case Ease::OutBounce:
        return Bounce(t);
    case Ease::OutElastic:
        // At t = 1 the formula below gives about 1.0005, so the ends are returned exactly.
        if (t == 0 || t == 1) {
            return t;
        }
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

Tween::Tween(float duration, Ease ease) : m_Duration(duration), m_Ease(ease) {}

Tween& Tween::SetDuration(float seconds)
{
    m_Duration = seconds;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    m_Delay = seconds;
    m_DelayLeft = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    m_Ease = ease;
    return *this;
}

Tween& Tween::SetCurve(std::function<float(float)> curve)
{
    m_Curve = std::move(curve);
    return *this;
}

Tween& Tween::SetStyle(TweenStyle style)
{
    m_Style = style;
    return *this;
}

Tween& Tween::SetOnFinished(std::function<void()> callback)
{
    m_OnFinished = std::move(callback);
    return *this;
}

void Tween::PlayForward()
{
    m_Forward = true;
    m_Enabled = true;
}

void Tween::PlayReverse()
{
    m_Forward = false;
    m_Enabled = true;
}

void Tween::ResetToBeginning()
{
    // Depends on the direction, so choose that first: PlayReverse after a forward reset starts at
    // 0, which is already its end.
    m_Progress = m_Forward ? 0.0f : 1.0f;
    m_DelayLeft = m_Delay;
    Apply(Value());
}

void Tween::Stop()
{
    m_Enabled = false;
}

void Tween::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
}

float Tween::Value() const
{
    return m_Curve ? m_Curve(m_Progress) : ApplyEase(m_Ease, m_Progress);
}

void Tween::Sample(float progress)
{
    m_Progress = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
    Apply(Value());
}

bool Tween::Waits(float& dt)
{
    if (m_DelayLeft <= 0) {
        return false;
    }
    m_DelayLeft -= dt;
    if (m_DelayLeft > 0) {
        Apply(Value());
        return true;
    }
    // The surplus goes into the motion: with 0.1 s left and a dt of 0.25, 0.15 s is played in this
    // step.
    dt = -m_DelayLeft;
    m_DelayLeft = 0;
    return false;
}

void Tween::Step(float dt)
{
    if (!m_Enabled || Waits(dt)) {
        return;
    }
    const float delta = m_Duration > 0 ? dt / m_Duration : 1.0f;
    m_Progress += m_Forward ? delta : -delta;

    bool finished = false;
    switch (m_Style) {
    case TweenStyle::Once:
        if (m_Progress >= 1 || m_Progress <= 0) {
            m_Progress = m_Progress >= 1 ? 1.0f : 0.0f;
            // Only the end it is heading for counts: a forward play still at 0 after a dt of 0
            // does not finish.
            finished = (m_Forward && m_Progress == 1) || (!m_Forward && m_Progress == 0);
        }
        break;
    case TweenStyle::Loop:
        // Works in both directions: 1.2 becomes 0.2, and -0.2 in reverse becomes 0.8.
        m_Progress -= std::floor(m_Progress);
        break;
    case TweenStyle::PingPong:
        // Reflects until back in range, turning round each time: 1.3 becomes 0.7 running
        // backwards.
        while (m_Progress > 1 || m_Progress < 0) {
            m_Progress = m_Progress > 1 ? 2 - m_Progress : -m_Progress;
            m_Forward = !m_Forward;
        }
        break;
    }
    Apply(Value());
    if (finished) {
        // Disabled before the callback, so that a callback which calls PlayForward leaves the
        // tween running.
        m_Enabled = false;
        if (m_OnFinished) {
            auto callback = m_OnFinished; // it may replace itself
            callback();
        }
    }
}

void Tween::StepWithoutMotion(float dt)
{
    if (!m_Enabled || Waits(dt)) {
        return;
    }
    if (m_Style != TweenStyle::Once) {
        m_Forward = true;
        Sample(0.0f);
        return;
    }
    // More than the whole run in one step lands on its end.
    Step(m_Duration + 1.0f);
}

} // namespace ui
