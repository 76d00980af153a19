/*
 * Steps the ad offer through its life in simulated time: it appears when its timer runs out and a
 * video is ready, is withdrawn after a while or after a result, and pays gems for a finished
 * video. Static calls stand for the player's actions, while the offer's fields, the gem count, the
 * presenter and the spoken messages show the effect. Payment runs through the scheduler, so tests
 * step some frames after a result before they look at gems. The fixture's providers start without
 * a video and do not gain one by loading, so a test that needs one sets it up first.
 */
#include "AdFixture.h"

#include <cmath>

namespace {

// The three times are absolute seconds since the fixture was set up, not durations. For the
// sighted row the offer stays from 120 to 180, and the next one comes 180 seconds after it was
// hidden.
struct OfferRhythmCase {
    const char* name;
    bool screenReader;
    double appearsAt;
    double hiddenAt;
    double nextAppearsAt;
};

class OfferRhythm : public AdFixture, public ::testing::WithParamInterface<OfferRhythmCase> {};

TEST_P(OfferRhythm, AnUntouchedOfferComesAndGoesOnItsTimer)
{
    const OfferRhythmCase& c = GetParam();
    const bool reader = c.screenReader;
    const EventSubscription answer =
        gameplay.Questions().IsScreenReaderActive.Install([reader] { return reader; });
    video0->ready = true;
    // Quarter-second frames add up exactly, so the changes land on the very second.
    constexpr float kFrame = 0.25f;
    EXPECT_DOUBLE_EQ(StepUntilOfferIs(true, 1000.0, kFrame), c.appearsAt);
    EXPECT_TRUE(AdOffer::ShowAdOfferButton());
    EXPECT_DOUBLE_EQ(StepUntilOfferIs(false, 1000.0, kFrame), c.hiddenAt);
    EXPECT_DOUBLE_EQ(StepUntilOfferIs(true, 1000.0, kFrame), c.nextAppearsAt);
}

// A screen reader user gets 150 seconds to react instead of 60. The pause that follows is 180
// seconds in both rows, so the next offer simply moves back by the extra 90.
INSTANTIATE_TEST_SUITE_P(Timings, OfferRhythm,
                         ::testing::Values(OfferRhythmCase{"Sighted", false, 120, 180, 360},
                                           OfferRhythmCase{"ScreenReader", true, 120, 270, 450}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdFixture, WithoutAVideoNoOfferIsShownAndTheTimerRetriesEveryThirtySeconds)
{
    Step(120.0);
    EXPECT_FALSE(offer->m_AdOfferActive);
    // The timer ran out at 120 seconds, found no video and was set to 30. The tolerance covers one
    // frame of 0.05 seconds plus rounding.
    EXPECT_NEAR(offer->m_AdTimer, 30.0f, 0.06f);
    // Twenty more retry periods: the timer has to restart each time and never stay at zero or
    // below.
    Step(30.0 * 20);
    EXPECT_FALSE(offer->m_AdOfferActive);
    EXPECT_GT(offer->m_AdTimer, 0.0f);
    EXPECT_LE(offer->m_AdTimer, 30.0f);
    EXPECT_FALSE(AdOffer::ShowAdOfferButton());
}

TEST_F(AdFixture, TheButtonWithdrawsTheOfferWhenTheVideoGoesAway)
{
    video0->ready = true;
    ASSERT_GT(StepUntilOfferIs(true, 200.0), 0.0);
    EXPECT_TRUE(AdOffer::ShowAdOfferButton());
    video0->ready = false;
    // This call does more than answer: finding no video, it also withdraws the offer and sets the
    // timer to 5 seconds. No frame runs in between, so the timer is compared without a frame's
    // tolerance.
    EXPECT_FALSE(AdOffer::ShowAdOfferButton());
    EXPECT_FALSE(offer->m_AdOfferActive);
    EXPECT_FLOAT_EQ(offer->m_AdTimer, 5.0f);
}

TEST_F(AdFixture, TimerProgressFallsLinearlyFromOneToZero)
{
    // Before the first offer the timer is already running towards it, but the progress reads 0
    // because no offer is visible.
    EXPECT_FLOAT_EQ(AdOffer::GetAdTimerProgress(), 0.0f);
    video0->ready = true;
    ASSERT_GT(StepUntilOfferIs(true, 200.0, 1.0f), 0.0);
    EXPECT_FLOAT_EQ(AdOffer::GetAdTimerProgress(), 1.0f);
    Step(30.0, 1.0f);
    // The offer lasts 60 seconds, so 30 seconds leave 0.5, 45 leave 0.25 and 60 leave 0.
    EXPECT_NEAR(AdOffer::GetAdTimerProgress(), 0.5f, 1e-5f);
    Step(15.0, 1.0f);
    EXPECT_NEAR(AdOffer::GetAdTimerProgress(), 0.25f, 1e-5f);
    Step(15.0, 1.0f);
    EXPECT_FLOAT_EQ(AdOffer::GetAdTimerProgress(), 0.0f);
}

struct ResultCase {
    const char* name;
    AdSystem::VideoResultCodes code;
    float timerAfter;
    std::uint32_t gemsAfter;
};

class RewardedResult : public AdFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RewardedResult, SetsTheNextPauseAndPaysOnlyForAFinishedVideo)
{
    const ResultCase& c = GetParam();
    // Set by hand so that the check below proves the result withdrew the offer, whatever the code
    // was.
    offer->m_AdOfferActive = true;
    offer->RewardedAdFinished(c.code);
    // Two frames are enough for the payment routine to run. They also take about 0.1 seconds off
    // the timer, hence the tolerance of 0.11.
    Step(0.1);
    EXPECT_FALSE(offer->m_AdOfferActive);
    EXPECT_NEAR(offer->m_AdTimer, c.timerAfter, 0.11f);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), c.gemsAfter);
}

using C = AdSystem::VideoResultCodes;
// The 90 seconds after a finished video are the starting pause of 1.5 minutes. A missing video is
// retried after 20 seconds, and the other outcomes wait 180.
INSTANTIATE_TEST_SUITE_P(Codes, RewardedResult,
                         ::testing::Values(ResultCase{"NoAdAvailable", C::NoAdAvailable, 20.0f, 0},
                                           ResultCase{"UserSkipped", C::UserSkipped, 180.0f, 0},
                                           ResultCase{"PlaybackFailed", C::PlaybackFailed, 180.0f,
                                                      0},
                                           ResultCase{"Other", C::Other, 180.0f, 0},
                                           ResultCase{"NoError", C::NoError, 90.0f, 1}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdFixture, ASingleVideoPaysOneGemThenTheDoubleUpPaysTwoMore)
{
    video0->ready = true;
    // Showing uses up the ready video, and the double-up needs another one, so the reload has to
    // succeed.
    video0->loadMakesReady = true;
    ASSERT_GT(StepUntilOfferIs(true, 200.0), 0.0);

    AdOffer::OnUserChoseToWatchAd(false, true);
    EXPECT_EQ(video0->shows, 1);
    Step(0.1);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);
    EXPECT_FALSE(offer->m_AdOfferActive);
    EXPECT_NEAR(offer->m_AdTimer, 90.0f, 0.11f);
    EXPECT_EQ(presenter.popups, std::vector<bool>{true});
    ASSERT_EQ(recorder.m_Spoken.size(), 1u);
    EXPECT_EQ(recorder.m_Spoken.back(), "You gained 1 gems");

    // The double-up window waits 2.15 s after the gems.
    Step(2.0);
    EXPECT_TRUE(presenter.windows.empty());
    Step(0.3);
    EXPECT_EQ(presenter.windows, std::vector<bool>{true});

    AdOffer::OnUserChoseToWatchAd(true, true);
    Step(0.1);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 3u);
    EXPECT_EQ(presenter.popups, (std::vector<bool>{true, false}));
    EXPECT_EQ(recorder.m_Spoken.back(), "You gained 2 gems");
    EXPECT_FALSE(offer->m_AdIsDoubleUp);
    // The pause before the next offer is the one before this video; the next one grows.
    EXPECT_NEAR(offer->m_AdTimer, 90.0f, 0.11f);
    // The pause grows by 0.2 minutes, from 1.5 to 1.7, so a later single video would be followed
    // by 102 seconds instead of 90.
    EXPECT_FLOAT_EQ(offer->m_AdTimeBetweenWatchingInMin, 1.7f);
    Step(5.0);
    EXPECT_EQ(presenter.windows.size(), 1u) << "no double-up after the double-up";
}

TEST_F(AdFixture, TheDoubleUpWindowIsNotOfferedWithoutAVideo)
{
    video0->ready = true;
    AdOffer::OnUserChoseToWatchAd(false, true);
    // Well past the 2.15 second delay. The gem is still paid, but the reload brought no video, so
    // no window opens.
    Step(3.0);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);
    EXPECT_TRUE(presenter.windows.empty());
}

// Declining a normal offer leaves the pause alone, while each declined double-up adds 0.2 minutes.
// Loading a game returns it to 1.5.
TEST_F(AdFixture, DecliningTheDoubleUpGrowsThePauseAndLoadingResetsIt)
{
    AdOffer::OnUserDeclinedToWatchAd(false, true);
    EXPECT_FLOAT_EQ(offer->m_AdTimeBetweenWatchingInMin, 1.5f);
    AdOffer::OnUserDeclinedToWatchAd(true, true);
    EXPECT_FLOAT_EQ(offer->m_AdTimeBetweenWatchingInMin, 1.7f);
    AdOffer::OnUserDeclinedToWatchAd(true, true);
    EXPECT_FLOAT_EQ(offer->m_AdTimeBetweenWatchingInMin, 1.9f);
    offer->OnGameLoaded();
    EXPECT_FLOAT_EQ(offer->m_AdTimeBetweenWatchingInMin, 1.5f);
}

TEST_F(AdFixture, GemsForAVideoWaitForTheCatchupToEnd)
{
    gameplay.m_IsCatchingUp = true;
    offer->RewardedAdFinished(Codes::NoError);
    // The payment is held back, not dropped: ten seconds of frames pay nothing, and the gem
    // arrives soon after the catch-up ends.
    Step(10.0);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 0u);
    EXPECT_TRUE(presenter.popups.empty());
    gameplay.m_IsCatchingUp = false;
    Step(0.3);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);
}

TEST_F(AdFixture, AFinishedVideoPaysOnlyOnceThePlayerIsBack)
{
    video0->ready = true;
    // Keeps the video on screen until Complete is called, so focus can be lost while it is still
    // playing.
    video0->completeAtOnce = false;
    AdOffer::OnUserChoseToWatchAd(false, true);
    EXPECT_TRUE(AdSystem::IsShowingAd());
    ads->OnApplicationFocus(false);
    video0->Complete(engine::VideoResult::Finished);
    // Frames keep running without focus, so it is the missing focus and not a lack of updates that
    // holds the result back.
    Step(5.0);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 0u);
    ads->OnApplicationFocus(true);
    Step(0.1);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);
}

TEST_F(AdFixture, GoneOfferStopsItsRoutineAndDelayedCall)
{
    video0->ready = true;
    video0->loadMakesReady = true;
    // The catch-up keeps the payment routine waiting, so something is still running when the offer
    // is destroyed.
    gameplay.m_IsCatchingUp = true;
    offer->RewardedAdFinished(Codes::NoError);
    Step(0.5);
    offer.reset();
    // A routine that outlived the offer would go on working with a destroyed object.
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    EXPECT_FALSE(AdOffer::ShowAdOfferButton());
    EXPECT_FLOAT_EQ(AdOffer::GetAdTimerProgress(), 0.0f);
    AdOffer::OnUserChoseToWatchAd(false, true); // no offer: nothing happens
    EXPECT_EQ(video0->shows, 0);
}

TEST(WatchAdWindowContent, SingleAndDoubleUpForms)
{
    // With no table loaded, the localization keys come back unchanged, which is why
    // Accessibility_Gems appears in the expected text. The {0} is left in place for a later step
    // to fill.
    Localization::Reset();
    const auto single = WatchAdWindowContent::For(false);
    const auto twice = WatchAdWindowContent::For(true);
    EXPECT_FALSE(single.m_ShowDoubleRibbon);
    EXPECT_EQ(single.m_HeaderKey, "Reward");
    EXPECT_EQ(single.m_PromptKey, "Ad_Description");
    EXPECT_EQ(single.m_GemCountText, "x 1");
    EXPECT_EQ(single.m_AccessiblePrefix, "{0} +1 Accessibility_Gems");
    EXPECT_TRUE(twice.m_ShowDoubleRibbon);
    EXPECT_EQ(twice.m_HeaderKey, "Ad_DoubleUp");
    EXPECT_EQ(twice.m_PromptKey, "Ad_DoubleUp_Header");
    EXPECT_EQ(twice.m_GemCountText, "x 2");
    EXPECT_EQ(twice.m_AccessiblePrefix, "{0} +2 Accessibility_Gems");
    EXPECT_EQ(twice.m_RewardSpriteName, "rewards");
}

} // namespace
