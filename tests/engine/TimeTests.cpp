/*
 * Checks the static frame clock: BeginFrame takes a frame's real seconds, and a scaled and an
 * unscaled total grow side by side. The clock is global, so the fixture resets it before and after
 * each test.
 */
#include "engine/Time.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Time;

class TimeTest : public testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, ScaleAppliesToScaledTimeOnly)
{
    Time::BeginFrame(0.5f);
    Time::SetTimeScale(2.0f);
    Time::BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // The scale in force at BeginFrame counts for that frame: 0.5 * 1 + 0.25 * 2 = 1.0 scaled,
    // against 0.5 + 0.25 = 0.75 unscaled.
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTimeSinceStart(), 0.75);
    EXPECT_EQ(Time::FrameCount(), 2);

    Time::SetTimeScale(0.0f);
    Time::BeginFrame(1.0f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0);
}

TEST_F(TimeTest, BadInputsAreClamped)
{
    // NaN fails every ordered comparison, so a plain "less than zero" test would let it through.
    for (float bad : {-1.0f, NAN, INFINITY}) {
        Time::BeginFrame(bad);
        EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
    }
    for (float bad : {-2.0f, NAN, INFINITY}) {
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
    }
    // A rejected length still counts as a frame.
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, ResetStartsOver)
{
    Time::SetTimeScale(3.0f);
    Time::BeginFrame(1.0f);
    Time::Reset();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

} // namespace
