/*
 * Checks the engine's shared services in two states: the defaults that answer when nothing is
 * installed, and the recording fakes a test puts in their place. Services keeps its objects in
 * static state, so whatever a test installs would stay for the next one if the fixture did not
 * reset it. Fakes are handed over by unique_ptr, and the test keeps a raw pointer to read back
 * what was recorded. The scripted video is driven directly, without Services.
 */
#include "engine/Services.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingServices.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class ServicesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test body early, so no fake reaches the next test.
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, DefaultsAreHarmless)
{
    engine::testing::LogCapture capture;
    EXPECT_EQ(Services::GetClipboard().GetText(), "");
    EXPECT_TRUE(Services::GetClipboard().SetText("export"));
    EXPECT_EQ(Services::GetClipboard().GetText(), "export");
    EXPECT_FALSE(Services::GetUrlOpener().Open("https://example.org"));
    EXPECT_FALSE(Services::GetAnalytics().IsOptedOut());
    Services::GetAnalytics().SendCustomEvent("GameResetCount", {{"resetcount", 2}});
    Services::GetNotifications().Schedule("t", "x", 60);
    Services::GetSpeech().Say("Hello", true);
    EXPECT_FALSE(Services::GetSpeech().IsSpeaking());
    EXPECT_FALSE(Services::GetDeviceLanguage().Get().language.empty());

    auto& video = Services::GetRewardedVideo(1);
    EXPECT_FALSE(video.IsReady());
    // Empty until the callback runs, so a callback that never came cannot pass for a result. The
    // check follows Show directly, so the default has to answer before Show returns.
    std::optional<VideoResult> result;
    video.Show([&](VideoResult r) { result = r; });
    EXPECT_EQ(result, VideoResult::Failed); // the callback always comes
    // An unknown index gets the same object as index 0 instead of a null, and asking for 7 is
    // reported once.
    EXPECT_EQ(&Services::GetRewardedVideo(7), &Services::GetRewardedVideo(0));
    EXPECT_EQ(capture.Count(log::Level::Error, "No rewarded-video provider 7"), 1);
}

TEST_F(ServicesTest, InstalledFakesRecordAndResetRestoresDefaults)
{
    auto speech = std::make_unique<engine::testing::RecordingSpeech>();
    // Taken before the move, which empties the unique_ptr. Don't read through it after
    // SetSpeech(nullptr) below, because Services owned the object.
    auto* said = speech.get();
    Services::SetSpeech(std::move(speech));
    auto analytics = std::make_unique<engine::testing::RecordingAnalytics>();
    auto* events = analytics.get();
    Services::SetAnalytics(std::move(analytics));
    Services::SetDeviceLanguage(std::make_unique<engine::testing::FixedDeviceLanguage>("pt_BR"));

    Services::GetSpeech().Say("Boost canceled", false);
    Services::GetAnalytics().SendCustomEvent(
        "Quest_Completed", {{"questID", "Q1"}, {"totalPlayTime", 90}, {"enabled", true}});
    ASSERT_EQ(said->said.size(), 1u);
    EXPECT_FALSE(said->said[0].interrupt);
    const auto quests = events->Named("Quest_Completed");
    ASSERT_EQ(quests.size(), 1u);
    // std::get throws if the variant holds another type, so these lines also check that "Q1" was
    // stored as a string and not as a bool, and the int 90 as a 64-bit integer.
    EXPECT_EQ(std::get<std::string>(quests[0].parameters.at("questID")), "Q1");
    EXPECT_EQ(std::get<std::int64_t>(quests[0].parameters.at("totalPlayTime")), 90);
    EXPECT_TRUE(std::get<bool>(quests[0].parameters.at("enabled")));
    EXPECT_EQ(Services::GetDeviceLanguage().Get().language, "Portuguese");

    Services::SetSpeech(nullptr); // back to the default for this one
    // The cast gives null for an object of another type, so the fake's absence is shown without
    // touching the fake.
    EXPECT_EQ(dynamic_cast<engine::testing::RecordingSpeech*>(&Services::GetSpeech()), nullptr);
    Services::Reset();
    EXPECT_EQ(dynamic_cast<engine::testing::RecordingAnalytics*>(&Services::GetAnalytics()),
              nullptr);
}

TEST_F(ServicesTest, ScriptedVideoCanCompleteLater)
{
    engine::testing::ScriptedRewardedVideo video;
    // Show now holds the callback until Complete is called, which lets the test look at the state
    // in between.
    video.completeAtOnce = false;
    std::vector<VideoResult> results;
    video.Show([&](VideoResult r) { results.push_back(r); });
    EXPECT_TRUE(video.IsShowing());
    EXPECT_FALSE(video.IsReady());
    video.Complete(VideoResult::Skipped);
    video.Complete(VideoResult::Finished); // nothing showing any more
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Skipped});
    video.Load();
    EXPECT_TRUE(video.IsReady());
}

} // namespace
