#include "ui/toolkit/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr float kRestSpeed = 4.0f;    // units per second below which a glide stops
constexpr float kRestDistance = 0.5f; // the spring snaps home from this close
} // namespace

void ScrollMotion::SetRange(float max)
{
    m_Max = std::max(0.0f, max);
}

void ScrollMotion::SetOffset(float offset, bool allowOutside)
{
    m_Offset = allowOutside ? offset : std::clamp(offset, 0.0f, m_Max);
    m_Velocity = 0;
}

void ScrollMotion::BeginDrag()
{
    m_Dragging = true;
    m_Velocity = 0;
    m_DragThisFrame = 0;
}

void ScrollMotion::Drag(float delta)
{
    float move = -delta;
    const bool outside = m_Offset < 0 || m_Offset > m_Max;
    if (outside) {
        move *= overDragResistance;
    }
    m_Offset += move;
    m_DragThisFrame += move;
}

void ScrollMotion::EndDrag()
{
    m_Dragging = false;
    if (m_Offset < 0 || m_Offset > m_Max) {
        m_Velocity = 0; // the spring takes over
    }
}

bool ScrollMotion::IsMoving() const
{
    return !m_Dragging && (m_Velocity != 0 || m_Offset < 0 || m_Offset > m_Max);
}

void ScrollMotion::Restrict(bool instant)
{
    if (instant) {
        m_Offset = std::clamp(m_Offset, 0.0f, m_Max);
        m_Velocity = 0;
    }
    // Otherwise Step springs back.
}

void ScrollMotion::Step(float dt)
{
    if (dt <= 0) {
        return;
    }
    if (m_Dragging) {
        // Smoothed, so one uneven frame does not decide the fling.
        m_Velocity = m_Velocity * 0.4f + (m_DragThisFrame / dt) * 0.6f;
        m_DragThisFrame = 0;
        return;
    }
    if (m_Velocity != 0) {
        m_Offset += m_Velocity * dt;
        m_Velocity *= std::exp(-deceleration * dt);
        if (std::fabs(m_Velocity) < kRestSpeed) {
            m_Velocity = 0;
        }
        // Gliding past an end: brake hard, then spring back.
        if (m_Offset < 0 || m_Offset > m_Max) {
            m_Velocity *= std::exp(-springRate * 2 * dt);
            if (std::fabs(m_Velocity) < kRestSpeed * 10) {
                m_Velocity = 0;
            }
        }
    }
    if (m_Velocity == 0) {
        const float target = std::clamp(m_Offset, 0.0f, m_Max);
        if (target != m_Offset) {
            m_Offset = target + (m_Offset - target) * std::exp(-springRate * dt);
            if (std::fabs(m_Offset - target) < kRestDistance) {
                m_Offset = target;
            }
        }
    }
}

} // namespace ui
