/*
 * Runs a whole GameHost against recording services to show that the controller's own loop and
 * events reach them. SetUp puts the fakes into the global engine::Services and then starts the
 * host; the tests step time or call the game and read what the fakes recorded. Services owns the
 * fakes, so the raw pointers kept here are good only until its Reset.
 */
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "services/GameServices.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::testing::RecordingAnalytics;
using engine::testing::RecordingNotifications;
using engine::testing::ScriptedRewardedVideo;

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Services::Reset();
        auto ownVideo = std::make_unique<ScriptedRewardedVideo>();
        video = ownVideo.get();
        engine::Services::SetRewardedVideo(0, std::move(ownVideo));
        auto ownNotifications = std::make_unique<RecordingNotifications>();
        notifications = ownNotifications.get();
        engine::Services::SetNotifications(std::move(ownNotifications));
        auto ownAnalytics = std::make_unique<RecordingAnalytics>();
        analytics = ownAnalytics.get();
        engine::Services::SetAnalytics(std::move(ownAnalytics));

        // The controller's start reaches the services: they are connected before it.
        host = std::make_unique<GameHost>();
    }
    void TearDown() override
    {
        // The host goes first, while the services it talks to are still connected.
        host.reset();
        engine::Services::Reset();
    }

    std::unique_ptr<GameHost> host;
    ScriptedRewardedVideo* video = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(GameServicesTest, TheControllersLoopDrivesTheOfferAndAWatchedVideoPays)
{
    EXPECT_EQ(analytics->Named("PlayerStats").size(), 1u) << "the summary at start";
    // The offer must appear between 119 and 120.5 seconds after the start, so one check falls on
    // either side of that moment.
    host->StepSeconds(119.0);
    EXPECT_FALSE(AdOffer::ShowAdOfferButton());
    host->StepSeconds(1.5);
    ASSERT_TRUE(AdOffer::ShowAdOfferButton());
    const std::uint32_t gems = host->Game().GetPlayerGemCount();
    AdOffer::OnUserChoseToWatchAd(false, true);
    host->StepSeconds(0.5);
    EXPECT_EQ(host->Game().GetPlayerGemCount(), gems + 1);
}

TEST_F(GameServicesTest, LeavingSchedulesAndComingBackWithdraws)
{
    ASSERT_EQ(notifications->initializeCalls, 1);
    // One automated building is enough to plan the message about stopped production, here two
    // hours (7200 s) ahead.
    host->Game().m_BuildingsAutomated = 1;
    host->Game().OnApplicationPause(true);
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    EXPECT_EQ(notifications->scheduled[0].delaySeconds, 7200);
    host->Game().OnApplicationPause(false);
    EXPECT_TRUE(notifications->scheduled.empty());
    // Leaving clears delivered messages before it schedules, and coming back clears them again.
    EXPECT_GE(notifications->cancelDeliveredCalls, 2);
}

TEST_F(GameServicesTest, EconomyEventsReachTheAnalyticsServiceTyped)
{
    host->Game().m_Money = 1'000'000;
    host->Game().BuyStorage();
    const auto storage = analytics->Named("StorageSize");
    ASSERT_EQ(storage.size(), 1u);
    // m_Storage is read after the purchase, so the event must carry the new size, as a 64-bit
    // integer.
    EXPECT_EQ(storage[0].parameters.at("storage"),
              engine::AnalyticsValue{std::int64_t{host->Game().m_Storage}});
    EXPECT_TRUE(analytics->Named("StorageUpgrade").empty()) << "a facade event stays inside";
}

} // namespace
