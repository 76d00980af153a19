/*
 * Tests the built-in showcase video, first alone and then as a rewarded video inside the ad
 * system. A showing needs a view and a Load, then Show; Update moves it forward until it finishes,
 * unless Skip or Abort ends it early. Each showing reports one result through the callback, and
 * only Finished earns the gem. The tests pass the time by hand, so they don't wait for real
 * seconds.
 */
#include "AdFixture.h"
#include "services/ShowcaseVideoProvider.h"

namespace {

using engine::VideoResult;

// Keeps starts and results in lists, so a second start or end would show up as an extra entry.
class RecordingVideoView final : public ShowcaseVideoView {
public:
    void OnVideoStarted(float duration) override { started.push_back(duration); }
    void OnVideoProgress(float elapsed, float) override { lastElapsed = elapsed; }
    void OnVideoEnded(VideoResult result) override { ended.push_back(result); }
    std::vector<float> started;
    std::vector<VideoResult> ended;
    float lastElapsed = 0.0f;
};

struct Outcome {
    std::vector<VideoResult> results;
    std::function<void(VideoResult)> Callback()
    {
        // The callback holds a pointer to this Outcome, which must stay in place for as long as
        // the video can still end.
        return [this](VideoResult r) { results.push_back(r); };
    }
};

TEST(ShowcaseVideo, PlaysAtLeastFifteenSecondsThenFinishes)
{
    // 0 and 5 are raised to 15, 15 is the limit itself, and 20 is kept.
    for (const float asked : {0.0f, 5.0f, 15.0f, 20.0f}) {
        ShowcaseVideoProvider video(asked);
        RecordingVideoView view;
        video.SetView(&view);
        video.Load();
        ASSERT_TRUE(video.IsReady());
        Outcome outcome;
        video.Show(outcome.Callback());
        const float expected = std::max(asked, 15.0f);
        EXPECT_EQ(view.started, std::vector<float>{expected});
        EXPECT_FALSE(video.IsReady()) << "one video at a time";
        // Quarter seconds add up exactly: one frame short of the end it is still playing.
        const int frames = static_cast<int>(expected * 4.0f);
        // For 15 s this makes 59 of 60 quarter seconds, which leaves the 0.25 s checked below.
        for (int i = 0; i < frames - 1; ++i) {
            video.Update(0.25f);
        }
        EXPECT_TRUE(outcome.results.empty());
        EXPECT_FLOAT_EQ(video.Remaining(), 0.25f);
        video.Update(0.25f);
        EXPECT_EQ(outcome.results, std::vector<VideoResult>{VideoResult::Finished});
        EXPECT_EQ(view.ended, std::vector<VideoResult>{VideoResult::Finished});
        // Time that passes after the end must not report the result again.
        video.Update(1.0f);
        EXPECT_EQ(outcome.results.size(), 1u);
    }
}

TEST(ShowcaseVideo, SkipAndAbortEndItWithoutTheReward)
{
    for (const bool skip : {true, false}) {
        ShowcaseVideoProvider video;
        RecordingVideoView view;
        video.SetView(&view);
        video.Load();
        Outcome outcome;
        video.Show(outcome.Callback());
        video.Update(3.0f);
        skip ? video.Skip() : video.Abort();
        const VideoResult expected = skip ? VideoResult::Skipped : VideoResult::Failed;
        EXPECT_EQ(outcome.results, std::vector<VideoResult>{expected});
        // The video has already ended, so this call must not add a second result.
        video.Skip();
        EXPECT_EQ(outcome.results.size(), 1u);
        EXPECT_FALSE(video.IsReady()) << "the next showing needs a load";
        video.Load();
        EXPECT_TRUE(video.IsReady());
    }
}

TEST(ShowcaseVideo, NothingIsShownWithoutAViewOrALoad)
{
    ShowcaseVideoProvider video;
    EXPECT_EQ(video.Consent(), engine::ConsentStatus::NotRequired);
    video.Load();
    EXPECT_FALSE(video.IsReady());
    Outcome outcome;
    // Show reports Failed even when nothing can play, so the caller isn't left waiting for an
    // answer.
    video.Show(outcome.Callback());
    EXPECT_EQ(outcome.results, std::vector<VideoResult>{VideoResult::Failed});

    RecordingVideoView view;
    ShowcaseVideoProvider unloaded;
    unloaded.SetView(&view);
    // A view alone isn't enough: without a Load there is nothing to show.
    EXPECT_FALSE(unloaded.IsReady());
}

// Puts the real provider into the ad fixture. Services owns it, and the raw pointer lets a test
// drive or skip the video.
class ShowcaseWithAds : public AdFixture {
protected:
    void SetUp() override
    {
        AdFixture::SetUp();
        auto provider = std::make_unique<ShowcaseVideoProvider>(15.0f);
        showcase = provider.get();
        showcase->SetView(&view);
        engine::Services::SetRewardedVideo(0, std::move(provider));
        Step(10.0); // the preload check loads it
    }

    ShowcaseVideoProvider* showcase = nullptr;
    RecordingVideoView view;
};

TEST_F(ShowcaseWithAds, AWatchedShowcasePaysAndASkippedOneDoesNot)
{
    ASSERT_TRUE(AdSystem::IsAdAvailable());
    AdOffer::OnUserChoseToWatchAd(false, true);
    EXPECT_TRUE(AdSystem::IsShowingAd());
    for (int i = 0; i < 15 * 4; ++i) {
        // The provider and the ad system have separate clocks here, so both are moved by the same
        // quarter second, 60 times for 15 s.
        showcase->Update(0.25f);
        Frame(0.25f);
    }
    Step(0.5);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);

    // An ended showcase must be loaded again; these seconds give the preload check time to do it.
    Step(10.0);
    ASSERT_TRUE(AdSystem::IsAdAvailable());
    AdOffer::OnUserChoseToWatchAd(true, true);
    showcase->Update(5.0f);
    showcase->Skip();
    Step(0.5);
    EXPECT_EQ(gameplay.GetPlayerGemCount(), 1u);
    // 180 s are three minutes; the tolerance covers the half second stepped after the skip.
    EXPECT_NEAR(offer->m_AdTimer, 180.0f, 0.6f);
}

} // namespace
