// The video offer played through on screen: the watch-ad window, the showcase video over the
// game with its countdown and skip button, the gem for a watched video and the double-up offer
// after it; a skipped video gives nothing.
#include "platform/OffscreenVideo.h"
#include "services/AdOffer.h"
#include "services/AdSystem.h"
#include "services/ShowcaseVideoProvider.h"
#include "ui/ScreenshotSupport.h"
#include "ui/menus/GameUi.h"
#include "ui/menus/TopMenu.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/windows/ShowcaseVideoPlayer.h"
#include "ui/windows/WatchAdWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool Contains(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

// The windowed game's video services over an interface test's game: our showcase provider with
// its player on screen, the game's ad system and its offer with the screens as its presenter.
class VideoRig {
public:
    explicit VideoRig(ui_test::GameUi& gameUi) : ui(gameUi)
    {
        auto provider = std::make_unique<ShowcaseVideoProvider>(15.0f);
        video = provider.get();
        player = std::make_unique<ShowcaseVideoPlayer>(ui.Root(), *video);
        engine::Services::SetRewardedVideo(0, std::move(provider));
        engine::Services::SetRewardedVideo(
            1, std::make_unique<engine::testing::ScriptedRewardedVideo>());
        ads = &ui.Host().Services().Ads();
        // Consent first, then the providers start and load; the new ones load at once.
        ads->Update(0.0f);
        ads->m_PreloadAdsCountdown = 0.0f;
        ads->Update(0.0f);
        offer = &ui.Host().Services().Offer();
        offer->SetPresenter(&screens);
    }
    ~VideoRig()
    {
        offer->SetPresenter(nullptr);
        player.reset();
        engine::Services::SetRewardedVideo(0, nullptr);
        engine::Services::SetRewardedVideo(1, nullptr);
    }
    VideoRig(const VideoRig&) = delete;
    VideoRig& operator=(const VideoRig&) = delete;

    // The game's frames with the services' own per-frame work, as the windowed game runs them.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            ui.Step();
            video->Update(1.0f / 60.0f);
            ads->Update(1.0f / 60.0f);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    WatchAdWindow* Window()
    {
        return FindWindowPart<WatchAdWindow>(ui.App().Screens().m_WatchAdWindow.Get());
    }
    // The top menu's offer button, tapped: the watch-ad window opens.
    void OpenOffer()
    {
        offer->m_AdOfferActive = true;
        offer->m_AdTimer = 30.0f;
        Frames(1);
        ui.Tap(*TopMenu::Instance()->m_WatchAdButton);
        Frames(30);
    }
    // From the offer button through the window's OK to the playing video.
    void AcceptOffer()
    {
        OpenOffer();
        ASSERT_NE(Window(), nullptr);
        EXPECT_FALSE(Window()->m_IsDoubleUp);
        EXPECT_EQ(Window()->m_GemCountLabel->Text(), "x 1");
        ui.Tap(*Window()->m_OkButton);
        Frames(2);
        ASSERT_TRUE(video->IsPlaying());
        ASSERT_NE(player->Layer(), nullptr);
    }
    ui::Button* SkipButton()
    {
        return player->Layer() ? player->Layer()->Find<ui::Button>("SkipButton") : nullptr;
    }

    ui_test::GameUi& ui;
    ShowcaseVideoProvider* video = nullptr;
    std::unique_ptr<ShowcaseVideoPlayer> player;
    AdSystem* ads = nullptr;
    WatchAdScreens screens;
    AdOffer* offer = nullptr;
};

class ShowcaseVideo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui.ToMapView());
        ui.Game().m_IsInMainMenu = false;
        rig.Frames(1);
        ui.Said();
    }

    ui_test::GameUi ui;
    VideoRig rig{ui};
};

TEST_F(ShowcaseVideo, AWatchedVideoPaysAGemAndOffersTheDoubleUp)
{
    rig.AcceptOffer();
    EXPECT_TRUE(Contains(ui.Said(), "A video about the kingdom plays for 15 seconds. Skipping "
                                    "it gives no gem."));
    auto* countdown = rig.player->Layer()->Find<ui::Label>("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->Text(), "Your gem in 15 s");
    const std::uint32_t gems = ui.Game().GetPlayerGemCount();

    rig.Seconds(10.0f);
    EXPECT_EQ(countdown->Text(), "Your gem in 5 s");
    EXPECT_EQ(ui.Game().GetPlayerGemCount(), gems) << "no gem before the end";
    rig.Seconds(5.5f);
    EXPECT_EQ(rig.player->Layer(), nullptr);
    EXPECT_EQ(ui.Game().GetPlayerGemCount(), gems + 1);

    rig.Seconds(2.5f);
    ASSERT_NE(rig.Window(), nullptr) << "the double-up offer follows a watched video";
    EXPECT_TRUE(rig.Window()->m_IsDoubleUp);
    EXPECT_EQ(rig.Window()->m_GemCountLabel->Text(), "x 2");
    ui.Tap(*rig.Window()->m_OkButton);
    rig.Frames(2);
    ASSERT_TRUE(rig.video->IsPlaying());
    rig.Seconds(15.5f);
    EXPECT_EQ(ui.Game().GetPlayerGemCount(), gems + 3);
}

TEST_F(ShowcaseVideo, SkippingByPointerOrKeyGivesNothing)
{
    enum class Way { Tap, Enter, Back };
    for (const Way way : {Way::Tap, Way::Enter, Way::Back}) {
        SCOPED_TRACE(way == Way::Enter ? "Enter on the focused skip button"
                     : way == Way::Tap ? "a tap on skip"
                                       : "the back key");
        rig.AcceptOffer();
        const std::uint32_t gems = ui.Game().GetPlayerGemCount();
        rig.Seconds(3.0f);
        ASSERT_NE(rig.SkipButton(), nullptr);
        if (way == Way::Enter) {
            // The skip button has the focus as the video starts.
            ui.Key(SDLK_RETURN);
        } else if (way == Way::Tap) {
            ui.Tap(*rig.SkipButton());
        } else {
            EXPECT_TRUE(rig.player->OnBack());
            EXPECT_FALSE(ui.App().Screens().m_OptionsMenu);
        }
        rig.Frames(2);
        EXPECT_FALSE(rig.video->IsPlaying());
        EXPECT_EQ(rig.player->Layer(), nullptr);
        rig.Seconds(3.0f);
        EXPECT_EQ(ui.Game().GetPlayerGemCount(), gems);
        EXPECT_EQ(rig.Window(), nullptr) << "no double-up after a skip";
        EXPECT_NEAR(rig.offer->m_AdTimer, rig.offer->m_AdTimeBetweenAdOffersInMin * 60.0f, 4.0f);
        // The provider has loaded the next video by then.
        rig.Seconds(11.0f);
    }
    // Without a video the back key is left to the windows and screens.
    EXPECT_FALSE(rig.player->OnBack());
}

TEST_F(ShowcaseVideo, DecliningTheOfferPlaysNothing)
{
    rig.OpenOffer();
    ASSERT_NE(rig.Window(), nullptr);
    ui.Tap(*rig.Window()->m_CancelButton);
    rig.Frames(40);
    EXPECT_EQ(rig.Window(), nullptr);
    EXPECT_FALSE(rig.video->IsPlaying());
    EXPECT_EQ(rig.player->Layer(), nullptr);
}

class ShowcaseVideoScreenshot : public ::testing::TestWithParam<ui_test::ScreenSize> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(ShowcaseVideoScreenshot, TheOfferAndTheVideoAreDrawn)
{
    const ui_test::ScreenSize size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    const SDL_Point pixels = window->OutputSize();
    ui_test::GameUi ui(pixels.x, pixels.y, window->Renderer());
    VideoRig rig(ui);
    ASSERT_TRUE(ui.ToMapView());
    ui.Game().m_IsInMainMenu = false;
    auto shot = [&](const std::string& what) {
        ui.App().Render(window->Renderer());
        ui_test::SaveShot(*window, what, size);
    };
    rig.OpenOffer();
    shot("watch_ad_window");
    ASSERT_NE(rig.Window(), nullptr);
    ui.Tap(*rig.Window()->m_OkButton);
    rig.Seconds(4.6f);
    shot("showcase_video");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseVideoScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
