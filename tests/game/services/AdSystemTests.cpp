/*
 * Checks how the ad system picks a provider, reports a result, reloads videos and waits for
 * consent. A request goes in through the static ShowVideoAd and comes back through a callback,
 * either at once or on a later frame, so the tests compare the results before and after stepping.
 * Loads and shows are counted on the scripted providers. The consent tests use a fixture of their
 * own, because AdFixture has already started the ads by the time a test begins.
 */
#include "AdFixture.h"
#include "engine/testing/LogCapture.h"

#include <optional>

namespace {

using engine::VideoResult;

class AdSystemTest : public AdFixture {
protected:
    // One request; the results it reported.
    std::vector<Codes> Request()
    {
        // The callback can run after this function has returned, so the list is shared between the
        // callback and the fixture. Results() later reads the same list, while the returned copy
        // holds only what was reported at once.
        auto results = std::make_shared<std::vector<Codes>>();
        AdSystem::ShowVideoAd([results](Codes code) { results->push_back(code); });
        m_Results = results;
        return *results;
    }
    std::vector<Codes> Results() const { return m_Results ? *m_Results : std::vector<Codes>{}; }

    std::shared_ptr<std::vector<Codes>> m_Results;
};

struct ShowCase {
    const char* name;
    bool firstReady;
    bool secondReady;
    VideoResult outcome;
    int firstShows;
    int secondShows;
    // At most one of the two optionals is set in a row. A finished video reports on a later frame;
    // a skipped, failed or missing one reports inside the call.
    std::optional<AdSystem::VideoResultCodes> resultAtOnce; // before the next frame
    std::optional<AdSystem::VideoResultCodes> resultAfterFrame;
};

class ShowVideoAd : public AdSystemTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowVideoAd, ShowsTheReadyProviderAndReportsExactlyOneResult)
{
    const ShowCase& c = GetParam();
    video0->ready = c.firstReady;
    video1->ready = c.secondReady;
    video0->result = c.outcome;
    video1->result = c.outcome;
    Request();
    EXPECT_EQ(video0->shows, c.firstShows);
    EXPECT_EQ(video1->shows, c.secondShows);
    std::vector<Codes> expected;
    if (c.resultAtOnce) {
        expected.push_back(*c.resultAtOnce);
    }
    EXPECT_EQ(Results(), expected);
    // The second of extra frames also shows that a result reported at once is not repeated later.
    Step(1.0);
    if (c.resultAfterFrame) {
        expected.push_back(*c.resultAfterFrame);
    }
    EXPECT_EQ(Results(), expected);
    EXPECT_FALSE(AdSystem::IsShowingAd());
}

using C = AdSystem::VideoResultCodes;
INSTANTIATE_TEST_SUITE_P(
    Providers, ShowVideoAd,
    ::testing::Values(
        ShowCase{"NoneReady", false, false, VideoResult::Finished, 0, 0, C::NoAdAvailable, {}},
        ShowCase{"FirstPreferred", true, true, VideoResult::Finished, 1, 0, {}, C::NoError},
        ShowCase{
            "SecondWhenFirstIsNotReady", false, true, VideoResult::Finished, 0, 1, {}, C::NoError},
        ShowCase{"Skipped", true, false, VideoResult::Skipped, 1, 0, C::UserSkipped, {}},
        ShowCase{"Failed", false, true, VideoResult::Failed, 0, 1, C::PlaybackFailed, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdSystemTest, WithoutAnInstanceTheResultIsOther)
{
    offer.reset();
    ads.reset();
    EXPECT_FALSE(AdSystem::IsAdAvailable());
    EXPECT_FALSE(AdSystem::IsShowingAd());
    Request();
    // Without an ad system the callback is still called, so a caller waiting for an answer is not
    // left hanging.
    EXPECT_EQ(Results(), std::vector<Codes>{Codes::Other});
    ads = std::make_unique<AdSystem>();
    offer = std::make_unique<AdOffer>(gameplay, scheduler, &presenter);
}

TEST_F(AdSystemTest, ASecondAdSystemStaysInactive)
{
    engine::testing::LogCapture log;
    AdSystem second;
    EXPECT_EQ(AdSystem::Instance(), ads.get());
    EXPECT_FALSE(second.IsRegistered());
    const int loads = video0->loads;
    // Twenty seconds is twice the preload interval, so a second system that was active would have
    // asked for a video here.
    second.Update(20.0f);
    EXPECT_EQ(video0->loads, loads);
}

TEST_F(AdSystemTest, PlaybackErrorsAreLoggedWithThePlacement)
{
    engine::testing::LogCapture log;
    video0->ready = true;
    video0->result = VideoResult::Failed;
    Request();
    EXPECT_EQ(
        log.Count(engine::log::Level::Error, "[Ad System] Error showing Ad Unit rewardedVideo"), 1);
}

TEST_F(AdSystemTest, TheNextVideoIsLoadedAfterEveryOutcomeAndEveryTenSeconds)
{
    video0->ready = true;
    const int before = video0->loads;
    Request();
    // Showing a video uses it up and requests the next one straight away, without waiting for the
    // timer.
    EXPECT_EQ(video0->loads, before + 1);
    // Neither provider holds a video now: the preload check asks both again every 10 s.
    const int first = video0->loads;
    const int second = video1->loads;
    // The extra half second keeps rounding in the summed frame times from pushing the 10 second
    // check out of this step, and it is too short to let a second check in.
    Step(10.5);
    EXPECT_EQ(video0->loads, first + 1);
    EXPECT_EQ(video1->loads, second + 1);
    video1->ready = true;
    Step(10.0);
    EXPECT_EQ(video0->loads, first + 2);
    EXPECT_EQ(video1->loads, second + 1) << "a ready video is not reloaded";
}

TEST_F(AdSystemTest, ALateCallbackAfterTheAdSystemIsGoneDoesNothing)
{
    video0->ready = true;
    video0->completeAtOnce = false;
    Request();
    offer.reset();
    ads.reset();
    // The provider belongs to the services and outlives the ad system, so its callback can still
    // fire. The late result is dropped, not delivered as Other.
    video0->Complete(VideoResult::Finished);
    video0->Complete(VideoResult::Skipped);
    EXPECT_TRUE(Results().empty());
    ads = std::make_unique<AdSystem>();
    offer = std::make_unique<AdOffer>(gameplay, scheduler, &presenter);
}

// Starts with consent unknown and one provider. The raw pointer is valid only until
// Services::Reset destroys the provider.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Services::Reset();
        auto provider = std::make_unique<engine::testing::ScriptedRewardedVideo>();
        video = provider.get();
        video->consent = engine::ConsentStatus::Unknown;
        engine::Services::SetRewardedVideo(0, std::move(provider));
    }
    void TearDown() override { engine::Services::Reset(); }

    engine::testing::ScriptedRewardedVideo* video = nullptr;
};

TEST_F(ConsentTest, AdsStartOnlyOnceConsentAllowsThem)
{
    AdSystem ads;
    ads.Start();
    video->consentAnswer = engine::ConsentStatus::Denied;
    // This frame asks for consent and is refused. Nothing may be loaded yet, and the waiting flag
    // has to clear or the question would not be asked again.
    ads.Update(0.1f);
    EXPECT_EQ(video->consentRequests, 1);
    EXPECT_FALSE(ads.m_IsWaitingForConsent) << "a refused answer lets the next frame ask again";
    EXPECT_FALSE(ads.m_AdSystemIsInitialized);
    EXPECT_FALSE(AdSystem::IsAdAvailable());
    EXPECT_EQ(video->loads, 0);

    video->consentAnswer = engine::ConsentStatus::Obtained;
    ads.Update(0.1f);
    EXPECT_EQ(video->consentRequests, 2);
    // One more frame after the granted answer, by which time the system must be initialized and
    // have loaded its first video. Here the load makes the provider ready, unlike in AdFixture.
    ads.Update(0.1f);
    EXPECT_TRUE(ads.m_AdSystemIsInitialized);
    EXPECT_EQ(video->loads, 1);
    EXPECT_TRUE(AdSystem::IsAdAvailable());
}

TEST(AdSystemStatics, NothingLeavesTheDeviceSoNoPrivacyOptions)
{
    EXPECT_FALSE(AdSystem::GetShouldShowPrivacyButton());
    EXPECT_TRUE(AdSystem::CanRequestAds(engine::ConsentStatus::NotRequired));
    EXPECT_TRUE(AdSystem::CanRequestAds(engine::ConsentStatus::Obtained));
    // Unknown counts as a refusal: no ad may be requested before there is an answer.
    EXPECT_FALSE(AdSystem::CanRequestAds(engine::ConsentStatus::Unknown));
    EXPECT_FALSE(AdSystem::CanRequestAds(engine::ConsentStatus::Denied));
}

} // namespace
