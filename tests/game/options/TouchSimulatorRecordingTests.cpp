// The touch recording: what a recording keeps of a pointer, how it plays back as one finger
// scaled to another window, and which files are refused (and why) before anything is played.
#include "options/TouchSimulator_Recording.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Recording = TouchSimulator_Recording;
using Phase = Recording::TouchPhase;

// Ten frames a second: a press at 0.2 s held for 0.3 s, the pointer moving right by 10 a frame.
Recording Recorded()
{
    // A recording of known numbers that three of the tests share. Ten updates of 0.1 s move x from
    // 0 to 100 while y stays at 50, on a window of 200 by 100, so the expected values below can be
    // worked out by hand.
    Recording r;
    r.m_RecordingInterval = 0.1f;
    r.StartRecording({0, 50}, false, 200, 100);
    for (int frame = 1; frame <= 10; ++frame) {
        // Frames 2, 3 and 4 are down, so the touch starts at 0.2 s. The first frame that is up
        // again is frame 5 at 0.5 s, which makes the touch 0.3 s long.
        const bool down = frame >= 2 && frame < 5;
        r.UpdateRecording(0.1f, {10.0f * static_cast<float>(frame), 50}, down);
    }
    r.FinishRecording();
    return r;
}

TEST(TouchRecording, KeepsTouchTimesAndSampledPositions)
{
    const Recording r = Recorded();
    EXPECT_EQ(r.m_RecordingResolution[0], 200);
    EXPECT_EQ(r.m_RecordingResolution[1], 100);
    // The size must stop the test when it is wrong, because the next lines index the first touch.
    // The times are compared with a tolerance since they are sums of 0.1f steps, which do not add
    // up exactly.
    ASSERT_EQ(r.m_RecordedTouches.size(), 1u);
    EXPECT_NEAR(r.m_RecordedTouches[0].m_StartTime, 0.2, 1e-4);
    EXPECT_NEAR(r.m_RecordedTouches[0].m_Duration, 0.3f, 1e-4f);
    // The first sample at time 0, then one per interval.
    ASSERT_GE(r.m_RecordedPositions.size(), 10u);
    EXPECT_EQ(r.m_RecordedPositions.front(), (Recording::Position{0, 50}));
}

TEST(TouchRecording, AFingerStillDownAtTheEndIsKept)
{
    // The finger is down from the first call and no update ever reports it up. The touch can
    // therefore only be closed by FinishRecording, with the 0.5 s of the single update as its
    // duration.
    Recording r;
    r.StartRecording({5, 5}, true, 100, 100);
    r.UpdateRecording(0.5f, {5, 5}, true);
    r.FinishRecording();
    ASSERT_EQ(r.m_RecordedTouches.size(), 1u);
    EXPECT_EQ(r.m_RecordedTouches[0].m_StartTime, 0.0);
    EXPECT_FLOAT_EQ(r.m_RecordedTouches[0].m_Duration, 0.5f);
}

TEST(TouchRecording, PlaysBackOneFingerScaledToTheWindow)
{
    // Each axis is scaled on its own: 400 / 200 gives 2 for x and 300 / 100 gives 3 for y.
    Recording r = Recorded();
    r.StartPlayback(400, 300);
    EXPECT_FLOAT_EQ(r.PositionScale().x, 2.0f);
    EXPECT_FLOAT_EQ(r.PositionScale().y, 3.0f);
    EXPECT_EQ(r.TouchCount(), 0);
    std::vector<Phase> phases;
    bool sawDown = false;
    // Forty steps of 0.05 s are 2 s, twice the length of the recording. The bound keeps a playback
    // that never finishes from hanging the test, and the check for IsFinished after the loop then
    // fails.
    for (int frame = 0; frame < 40 && !r.IsFinished(); ++frame) {
        r.UpdatePlayback(0.05f);
        // Phases are collected only in steps that report a finger. Ended must thus be reported
        // while the count is still 1, and the count must be back at 0 once the playback is over.
        if (r.TouchCount() == 1) {
            phases.push_back(r.GetTouch().phase);
            if (!sawDown) {
                sawDown = true;
                // Down at about 0.2 s, where the pointer was then (x 20 at the recording).
                EXPECT_NEAR(r.Timer(), 0.2, 0.06);
                // The recorded x of 20 becomes 40 in this window. The tolerance is one recorded
                // step of 10, scaled by 2, plus a little rounding, as the finger may appear one
                // sample early or late. The y never moves, so it is exactly 50 * 3.
                EXPECT_NEAR(r.GetTouch().position.x, 40.0f, 20.1f);
                EXPECT_FLOAT_EQ(r.GetTouch().position.y, 150.0f);
            }
        }
    }
    EXPECT_TRUE(r.IsFinished());
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), Phase::Began);
    EXPECT_EQ(phases.back(), Phase::Ended);
    EXPECT_EQ(r.TouchCount(), 0);
}

TEST(TouchRecording, AFileReadsBackAsTheSameRecording)
{
    const Recording r = Recorded();
    std::string error;
    // The round trip goes through text in memory. Touches and positions are compared for exact
    // equality, so the numbers must be written with enough digits to read back unchanged.
    const auto back = Recording::FromJson(r.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->m_RecordedTouches, r.m_RecordedTouches);
    EXPECT_EQ(back->m_RecordedPositions, r.m_RecordedPositions);
    EXPECT_FLOAT_EQ(back->m_RecordingInterval, r.m_RecordingInterval);
    EXPECT_EQ(back->m_RecordingResolution[1], 100);
}

struct BadFile {
    const char* what;
    const char* text;
    const char* reason; // a part of the error
};

TEST(TouchRecording, RefusesFilesItCannotPlayAndSaysWhy)
{
    const std::string positions = R"("positions": [[1, 2]])";
    const std::string ok = R"({"interval": 0.15, "resolution": [540, 960], "touches": [], )";
    // Past the first two texts, each case breaks one rule in an otherwise complete file, so the
    // reason points at that rule. 1e300, for example, is valid JSON and a finite double, yet it is
    // refused as a coordinate.
    const BadFile cases[] = {
        {"no JSON", "{", "not JSON"},
        {"a list", "[1, 2]", "no object"},
        {"no interval", R"({"resolution": [1, 1], "touches": [], "positions": [[0, 0]]})",
         "interval"},
        {"zero interval",
         R"({"interval": 0, "resolution": [1, 1], "touches": [], "positions": [[0, 0]]})",
         "interval"},
        {"text interval",
         R"({"interval": "fast", "resolution": [1, 1], "touches": [], "positions": [[0, 0]]})",
         "interval"},
        {"zero width",
         R"({"interval": 0.1, "resolution": [0, 960], "touches": [], "positions": [[0, 0]]})",
         "resolution"},
        {"half a pixel",
         R"({"interval": 0.1, "resolution": [1.5, 960], "touches": [], "positions": [[0, 0]]})",
         "resolution"},
        {"negative start",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [{"start": -1, "duration": 1}],
            "positions": [[0, 0]]})",
         "start"},
        {"out of order",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [{"start": 2, "duration": 1},
            {"start": 1, "duration": 1}], "positions": [[0, 0]]})",
         "before"},
        {"no duration",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [{"start": 1}],
            "positions": [[0, 0]]})",
         "duration"},
        {"eleventh finger",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [{"start": 1, "duration": 1,
            "finger": 10}], "positions": [[0, 0]]})",
         "finger"},
        {"no positions", R"({"interval": 0.1, "resolution": [9, 9], "touches": []})", "positions"},
        {"empty positions",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [], "positions": []})", "positions"},
        {"a point of three",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [], "positions": [[0, 0, 0]]})",
         "position 0"},
        {"a huge point",
         R"({"interval": 0.1, "resolution": [9, 9], "touches": [], "positions": [[1e300, 0]]})",
         "position 0"},
    };
    for (const BadFile& c : cases) {
        // A fresh string for each case, so that the message of an earlier refusal cannot satisfy
        // the search for this one's reason.
        std::string error;
        EXPECT_FALSE(Recording::FromJson(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // The counterpart to the refusals: the two halves joined and closed make a file that is
    // accepted, even with an empty list of touches.
    EXPECT_TRUE(Recording::FromJson(ok + positions + "}", error)) << error;
}

} // namespace
