// Screen switching with its frame of delay, the hidden-screen path, the back key and the dark
// layer, on the real screen system without a window.
#include "UiTestApp.h"
#include "engine/Time.h"
#include "engine/testing/LogCapture.h"
#include "ui/GameScreen.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/screens/mapview/PlaceholderScreen.h"
#include "ui/toolkit/Sprite.h"

#include <gtest/gtest.h>

namespace {

using ScreenId = ScreenSystem::ScreenId;
using ui_test::App;

// Stops the title from moving on by itself, so a test decides when screens change.
App TitleApp()
{
    // The app is returned by value and the tests step it from there. If the current screen is not
    // a MainScreen the cast gives null and nothing is stopped, so tests that depend on the title
    // check the screen id themselves.
    App app;
    app.StepSeconds(1.2f); // past the loading screen
    if (auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen())) {
        title->m_FadeOutTween->Stop();
    }
    return app;
}

TEST(ScreenSystem, NamesAndResourcePathsFollowTheTable)
{
    // The numeric values are pinned as well as the names, and 8 has no row, so the ids are not
    // contiguous. None is 14, one past RestartRewards, and its path is the bare folder prefix with
    // no screen name after it.
    const std::tuple<ScreenId, int, const char*, const char*> table[] = {
        {ScreenId::Main, 0, "Main", "UIElements/Screens/Screen_MainMenu"},
        {ScreenId::MapView, 1, "MapView", "UIElements/Screens/Screen_MapView"},
        {ScreenId::StartOver, 2, "StartOver", "UIElements/Screens/Screen_StartOver"},
        {ScreenId::Location, 3, "Location", "UIElements/Screens/Screen_Location"},
        {ScreenId::Market, 4, "Market", "UIElements/Screens/Screen_Market"},
        {ScreenId::Quests, 5, "Quests", "UIElements/Screens/Screen_Quests"},
        {ScreenId::Upgrades, 6, "Upgrades", "UIElements/Screens/Screen_Upgrades"},
        {ScreenId::Boosts, 7, "Boosts", "UIElements/Screens/Screen_Boosts"},
        {ScreenId::MoreGames, 9, "MoreGames", "UIElements/Screens/Screen_MoreGames"},
        {ScreenId::Princess, 10, "Princess", "UIElements/Screens/Screen_Princess"},
        {ScreenId::Merchant, 11, "Merchant", "UIElements/Screens/Screen_Merchant"},
        {ScreenId::Homestead, 12, "Homestead", "UIElements/Screens/Screen_Homestead"},
        {ScreenId::RestartRewards, 13, "RestartRewards",
         "UIElements/Screens/Screen_RestartRewards"},
        {ScreenId::None, 14, "None", "UIElements/Screens/"},
    };
    for (const auto& [id, value, name, path] : table) {
        EXPECT_EQ(static_cast<int>(id), value);
        EXPECT_EQ(ScreenSystem::ScreenName(id), name);
        EXPECT_EQ(ScreenSystem::ScreenResourcePath(id), path);
    }
}

TEST(ScreenSystem, FormatTimerShowsHoursOfTheDayMinutesAndSeconds)
{
    // Negative time reads as zero, and whole days are dropped rather than carried into the hours:
    // 90061 is 86400 + 3661, so one day falls away and 01h 01m 01s is left. 3725 is 3600 + 2 * 60
    // + 5.
    const std::pair<int, const char*> table[] = {{-5, "00h 00m 00s"},    {0, "00h 00m 00s"},
                                                 {3725, "01h 02m 05s"},  {59, "00h 00m 59s"},
                                                 {86399, "23h 59m 59s"}, {90061, "01h 01m 01s"}};
    for (const auto& [seconds, text] : table) {
        EXPECT_EQ(ScreenSystem::FormatTimerAsString(seconds), text) << seconds;
    }
}

TEST(ScreenSystem, BeforeItExistsQueriesAnswerNothing)
{
    // Everything below holds only while no instance exists, so this stops the test if a screen
    // system is still alive.
    ASSERT_EQ(ScreenSystem::Instance(), nullptr);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::None);
    EXPECT_EQ(ScreenSystem::GetUIRoot(), nullptr);
    EXPECT_EQ(ScreenSystem::GetHelpArrowPanel(), nullptr);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
    // These five calls have no result to check; the test passes if they return without an instance
    // to work on.
    ScreenSystem::BlurScreen(true);
    ScreenSystem::ShowQuestWindow(true, nullptr);
    ScreenSystem::ShowLoadingScreen(true);
    ScreenSystem::ShowTimeCatchupScreen(true);
    ScreenSystem::PlayGemPopupAnimation(true);
}

TEST(ScreenSystem, OpensOnTheTitleAndTheTitleMovesOnToTheMapWithoutATap)
{
    App app;
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(title, nullptr);
    // This test builds a plain App because TitleApp would stop the very tween it waits for. The
    // title holds first and then fades, so the switch is due after the sum of both. The checks sit
    // 0.2 seconds before that moment and 0.2 seconds after it, which leaves room for the frames
    // the switch itself takes.
    const float total = title->m_TitleHoldSeconds + title->m_FadeOutTween->Duration();
    app.StepSeconds(total - 0.2f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    app.StepSeconds(0.4f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
}

TEST(ScreenSystem, ASwitchShowsTheNewScreenOneFrameLaterWithInputBlockedMeanwhile)
{
    App app = TitleApp();
    ui::Widget* title = ScreenSystem::GetCurrentScreen();
    // Requested in this frame: the closing screen still answers until the frame ends.
    ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    EXPECT_FALSE(app.Root().IsInputEnabled());
    // The old screen is only marked here, which is why it still counts as current. The first step
    // removes it and leaves a frame with no screen at all, and the second step brings in the new
    // one and gives input back.
    EXPECT_TRUE(title->IsDestroying());
    app.Step();
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::None);
    EXPECT_FALSE(app.Root().IsInputEnabled());

    app.Step();
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_TRUE(app.Root().IsInputEnabled());
}

TEST(ScreenSystem, SwitchingToTheCurrentScreenWarnsAndRebuildsIt)
{
    App app = TitleApp();
    app.Step();
    // A handle is kept instead of a pointer because it turns false once its widget is destroyed.
    // The old and new screens share one id, so the id alone could not show that the title was
    // rebuilt.
    const ui::WidgetHandle<> before = ScreenSystem::GetCurrentScreen()->Handle();
    engine::testing::LogCapture log;
    ScreenSystem::SwitchToScreen(ScreenId::Main, nullptr);
    app.Step(2);
    EXPECT_EQ(log.Count(engine::log::Level::Warning,
                        "Trying to switch from screen 'Main' to screen 'Main'! Probably by "
                        "mistake."),
              1);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    EXPECT_FALSE(before) << "the old screen was destroyed";
}

TEST(ScreenSystem, AMissingScreenResourceLogsAndLeavesInputOn)
{
    App app = TitleApp();
    // The registry is reached without an instance, so this removal would outlast the app and reach
    // later tests. The call at the end of the test fills the gap again, and the checks between are
    // EXPECTs so that a failed one does not skip it.
    ScreenSystem::Resources().Unregister("UIElements/Screens/Screen_Merchant");
    engine::testing::LogCapture log;
    ScreenSystem::SwitchToScreen(ScreenId::Merchant, nullptr);
    app.Step(2);
    EXPECT_TRUE(log.Contains("Screen_Merchant"));
    EXPECT_EQ(ScreenSystem::GetCurrentScreen(), nullptr);
    // Input is blocked from the moment of the request, so it has to come back even when no screen
    // could be made, or the player would be stuck.
    EXPECT_TRUE(app.Root().IsInputEnabled());
    PlaceholderScreen::RegisterMissing(ScreenSystem::Resources());
}

TEST(ScreenSystem, AHiddenScreenWaitsAndResumes)
{
    App app = TitleApp();
    ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
    app.Step(2);
    ui::Widget* map = ScreenSystem::GetCurrentScreen();
    // Passing a screen as the second argument keeps it alive: it is hidden within this call and
    // remembered as the previous screen. With nullptr, as in the switch above, the closing screen
    // is destroyed.
    ScreenSystem::SwitchToScreen(ScreenId::Market, map);
    EXPECT_EQ(ScreenSystem::GetPreviousScreen(), map);
    EXPECT_FALSE(map->IsVisible());
    app.Step(2);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);

    // While a screen is hidden the id passed here is ignored, so Quests is not opened. The map is
    // already built, so it is current and visible at once, without the empty frame of a normal
    // switch.
    ScreenSystem::ReturnOrSwitchToScreen(ScreenId::Quests);
    EXPECT_EQ(ScreenSystem::GetCurrentScreen(), map);
    EXPECT_TRUE(map->IsVisible());
    EXPECT_EQ(ScreenSystem::GetPreviousScreen(), nullptr);
    app.Step();
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);

    // Without a hidden screen it is a plain switch.
    ScreenSystem::ReturnOrSwitchToScreen(ScreenId::Quests);
    app.Step(2);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
}

TEST(ScreenSystem, TheDarkLayerFadesToSevenTenthsAndBackOut)
{
    App app = TitleApp();
    ScreenSystem& system = app->Screens();
    EXPECT_EQ(system.DarkLayerAlpha(), 0.0f);
    ScreenSystem::BlurScreen(true);
    float highest = 0.0f;
    int framesToFull = 0;
    for (int i = 0; i < 60; ++i) {
        app.Step();
        // The maximum is kept over all 60 frames, so a fade that overshoots 0.7 and settles back
        // would still fail.
        highest = std::max(highest, system.DarkLayerAlpha());
        // Zero means not reached yet, so only the first full frame is recorded, counted from 1. At
        // 60 frames a second each step adds 0.05, and 0.7 / 0.05 gives 14.
        if (framesToFull == 0 && system.DarkLayerAlpha() >= 0.7f) {
            framesToFull = i + 1;
        }
    }
    EXPECT_FLOAT_EQ(highest, 0.7f);
    // 3 per second: about 0.23 seconds.
    EXPECT_EQ(framesToFull, 14);
    ScreenSystem::BlurScreen(false);
    app.StepSeconds(0.5f);
    EXPECT_EQ(system.DarkLayerAlpha(), 0.0f);
    // An alpha of zero is not enough: the layer must also be switched off once it has faded out.
    EXPECT_FALSE(system.m_FadeTexture->IsVisible());
}

struct BackCase {
    ScreenId screen;
    ScreenId after; // None: the screen stays
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, GoesWhereTheScreenLeads)
{
    App app = TitleApp();
    ScreenSystem::SwitchToScreen(GetParam().screen, nullptr);
    app.Step(2);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), GetParam().screen);
    app.Back();
    app.StepSeconds(1.0f);
    // None cannot be a real destination here, so it serves as the mark for a screen that ignores
    // the key, and the expected id is then the starting one.
    const ScreenId expected =
        GetParam().after == ScreenId::None ? GetParam().screen : GetParam().after;
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), expected);
}

INSTANTIATE_TEST_SUITE_P(ScreenSystem, BackKey,
                         ::testing::Values(BackCase{ScreenId::Location, ScreenId::MapView},
                                           BackCase{ScreenId::Market, ScreenId::MapView},
                                           BackCase{ScreenId::Quests, ScreenId::MapView},
                                           BackCase{ScreenId::Princess, ScreenId::MapView},
                                           BackCase{ScreenId::Merchant, ScreenId::MapView},
                                           BackCase{ScreenId::Homestead, ScreenId::MapView},
                                           BackCase{ScreenId::Boosts, ScreenId::Quests},
                                           BackCase{ScreenId::Upgrades, ScreenId::Quests},
                                           BackCase{ScreenId::MoreGames, ScreenId::Main},
                                           BackCase{ScreenId::RestartRewards, ScreenId::None}));

TEST(ScreenSystem, BackOnTheMapViewTogglesTheOptionsAndOnTheTitleQuits)
{
    App app = TitleApp();
    app.Back();
    // The request is only a flag on the app, so the same app can go on to the map for the second
    // half.
    EXPECT_TRUE(app->QuitRequested());

    ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
    app.Step(2);
    app.Back();
    EXPECT_TRUE(app->Screens().m_OptionsMenu);
    app.Back();
    app.StepSeconds(0.6f); // it slides out
    EXPECT_FALSE(app->Screens().m_OptionsMenu);
}

TEST(ScreenSystem, BackOnTheTitleDuringTheCatchUpDoesNothing)
{
    ui::UiRoot root(ui::UiResources{});
    // The system is built by hand here because the test needs its own hooks. The root, the
    // scheduler and the quit flag are declared before it and so outlive it.
    engine::RoutineScheduler scheduler;
    bool quit = false;
    ScreenSystem::AppHooks hooks;
    hooks.quit = [&] { quit = true; };
    hooks.isCatchingUp = [] { return true; };
    // The resources must be registered before Awake, which opens the title from them.
    GameApp::RegisterInterfaceResources(ScreenSystem::Resources());
    ScreenSystem system(root, scheduler, hooks);
    system.Awake();
    root.Update(0.0f);
    system.OnBackKeyDown();
    // An update follows the key so that a quit put off until then would be caught too.
    system.Update();
    EXPECT_FALSE(quit);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
}

TEST(ScreenSystem, PlayFadesToTheMapView)
{
    App app = TitleApp();
    auto* play = ui_test::Find<ui::Button>(app.Root(), "PlayButton");
    ASSERT_NE(play, nullptr);
    app.Tap(*play);
    // TitleApp stopped the automatic move, so only the tap can cause the switch. It falls between
    // 0.5 and 0.8 seconds after the tap.
    app.StepSeconds(0.5f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    app.StepSeconds(0.3f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
}

TEST(ScreenSystem, TheTitleShowsFromItsFirstFrameAndTakesATapAtOnce)
{
    App app;
    app.Step(1);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);
    EXPECT_EQ(ui_test::Find(app.Root(), "LoadingScreen"), nullptr)
        << "no loading cover over a title that is ready";
    auto* play = ui_test::Find<ui::Button>(app.Root(), "PlayButton");
    ASSERT_NE(play, nullptr);
    app.Tap(*play);
    app.StepSeconds(0.9f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
}

TEST(ScreenSystem, TheLoadingCoverStaysUntilItsFadeWhenNoFirstScreenOpens)
{
    ui::UiRoot root(ui::UiResources{});
    engine::RoutineScheduler scheduler;
    GameApp::RegisterInterfaceResources(ScreenSystem::Resources());
    // With the title's resource gone, Awake has no first screen to open, which is the case under
    // test. The entry is put back after the inner block, once the system is destroyed.
    ScreenSystem::Resources().Unregister(MainScreen::kResourcePath);
    {
        engine::testing::LogCapture log;
        ScreenSystem system(root, scheduler, {});
        system.Awake();
        // This plays the part of the app's frame loop. Time is advanced first so that the updates
        // after it see the new frame's delta.
        const auto step = [&](float seconds) {
            for (float t = 0; t < seconds; t += ui_test::kFrame) {
                engine::Time::BeginFrame(ui_test::kFrame);
                system.Update();
                scheduler.Update();
                root.Update(ui_test::kFrame);
            }
        };
        step(0.2f);
        ui::Widget* cover = ui_test::Find(root, "LoadingScreen");
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->IsVisibleInTree());
        step(1.5f); // half a second, then its fade
        EXPECT_FALSE(cover->IsVisibleInTree());
    }
    MainScreen::Register(ScreenSystem::Resources());
}

TEST(ScreenSystem, TabletAspectAndSafeArea)
{
    {
        // The phone app lives in its own block so that it is gone before the tablet one starts, as
        // the static queries answer for a single instance. The widths are 0.5625 and 0.75 of the
        // heights.
        App phone(ui_test::Options(), 540, 960);
        EXPECT_FALSE(ScreenSystem::IsInTabletAspectRatio());
        const ui::Rect whole = ScreenSystem::GetSafeArea();
        EXPECT_EQ(whole, (ui::Rect{0, 0, 1, 1}));
    }
    App tablet(ui_test::Options(), 1536, 2048);
    EXPECT_TRUE(ScreenSystem::IsInTabletAspectRatio());
    // A notch of 96 pixels at the top: the safe area starts below it.
    tablet.Root().SetSafeAreaPixels({0, 96, 1536, 2048 - 96});
    const ui::Rect safe = ScreenSystem::GetSafeArea();
    EXPECT_FLOAT_EQ(safe.x, 0.0f);
    // The pixel rectangle counts from the top, but the safe area's y stays 0 because it is
    // measured from the bottom. The notch therefore only shortens the height: 1 - 96 / 2048 is
    // about 0.953.
    EXPECT_FLOAT_EQ(safe.y, 0.0f);
    EXPECT_NEAR(safe.h, 1.0f - 96.0f / 2048.0f, 1e-4);
    ScreenSystem::ApplySafeAreaToCamera();
    EXPECT_GT(ScreenSystem::GetOverlayLayer()->Margins().top, 0.0f);
}

} // namespace
