#pragma once
// The pacing of the offline catch-up: time away is simulated in one-second steps, up to 1,001 a
// frame, after a short settling wait; short absences are banked, long ones capped at a day.
#include <cstdint>

namespace catchup {

inline constexpr float kStepSeconds = 1.0f;
inline constexpr std::int32_t kStepsPerFrame = 1001;
inline constexpr int kSettleFrames = 3;
inline constexpr float kSettleSeconds = 1.0f;
// Less than this is banked for the next catch-up.
inline constexpr double kMinimumSeconds = 7.0;
// Away longer than these, the overlay covers the screen (at the start, and for the steps).
inline constexpr double kOverlayAtStartSeconds = 10.0;
inline constexpr double kOverlaySeconds = 60.0;

} // namespace catchup
