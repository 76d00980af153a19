// Spans of one-second catch-up steps in which production can only count down: no cycle ends or
// starts, nothing enters or leaves the storage and no worker runs out. Such a span is worked out
// in one stride. Subtracting 1 from a float of at least 1 (and below 2^24) is exact, so a count
// taken off at once lands on the very value the single steps reach.
#include "simulation/Gameplay.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this a single step no longer subtracts exactly.
constexpr float kExactBelow = 16'777'216.0f;

// How many steps `value` (above 0) can lose a second each and stay above 0.
std::int32_t StepsAbove(float value, std::int32_t limit)
{
    const float steps = std::ceil(value) - 1.0f;
    return steps >= static_cast<float>(limit) ? limit : static_cast<std::int32_t>(steps);
}

} // namespace

std::int32_t Building::QuietSteps(bool storageFull, std::int32_t limit) const
{
    if (m_CarryOvertime > 0.0f) {
        return 0;
    }
    if (!m_Manual && m_RemainingWakeTime <= 0.0f && m_ActionTimer <= 0.0f) {
        return limit; // asleep
    }
    if (m_Product == Products::None) {
        return limit;
    }
    std::int32_t steps = limit;
    if (m_ActionTimer > 0.0f) {
        if (m_ActionTimer >= kExactBelow) {
            return 0;
        }
        // With room the cycle ends once its timer is down to a second; a full storage holds it.
        if (!storageFull) {
            steps = StepsAbove(m_ActionTimer, steps);
        }
    } else if (!m_Manual) {
        // A worker without a cycle starts one unless it is known to wait for ingredients (and
        // its wait has been reported).
        const Gameplay* game = Gameplay::Instance();
        if (m_ShortOf == 0 || m_ShortFor != m_Product || !m_WaitReported || game == nullptr ||
            game->StockRaises(m_ShortOf) != m_ShortStamp) {
            return 0;
        }
    }
    if (m_RemainingWakeTime > 0.0f) {
        if (m_RemainingWakeTime >= kExactBelow) {
            return 0;
        }
        steps = std::min(steps, StepsAbove(m_RemainingWakeTime, steps));
    }
    return steps;
}

void Building::SkipQuietSteps(bool storageFull, std::int32_t steps)
{
    for (std::int32_t i = 0; i < steps && m_SpeedUpDelayTimer > 0.0f; ++i) {
        m_SpeedUpDelayTimer -= 1.0f;
    }
    m_IsProducingThisFrame = false;
    if (EndsBeforeCycle()) {
        return;
    }
    if (m_ActionTimer > 0.0f) {
        const std::int32_t down = storageFull ? StepsAbove(m_ActionTimer, steps) : steps;
        m_ActionTimer -= static_cast<float>(down);
        m_ProgressValue = 1.0f - m_ActionTimer / m_ActionDuration;
        // The last step counted down, or found the finished cycle waiting for room.
        m_IsProducingThisFrame = down == steps;
    } else if (!m_Manual) {
        m_ProgressValue = 0.0f;
        m_CarryOvertime = 0.0f;
    }
    if (m_RemainingWakeTime > 0.0f) {
        m_RemainingWakeTime -= static_cast<float>(steps);
    }
}

std::int32_t Gameplay::QuietSteps(std::int32_t limit) const
{
    const bool full = m_StorageUsed >= GetStorage();
    std::int32_t steps = std::max(limit, 0);
    for (const auto& location : m_AllLocations) {
        for (const auto& building : location->m_AllBuildings) {
            if (steps == 0) {
                return 0;
            }
            steps = building->QuietSteps(full, steps);
        }
    }
    return steps;
}

void Gameplay::SkipQuietSteps(std::int32_t steps)
{
    if (steps <= 0) {
        return;
    }
    const bool full = m_StorageUsed >= GetStorage();
    for (const auto& location : m_AllLocations) {
        for (const auto& building : location->m_AllBuildings) {
            building->SkipQuietSteps(full, steps);
        }
    }
}
