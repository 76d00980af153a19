// Windows on the overlay layer: confirmations and their callbacks, the text-input variant,
// stacking and bringing a touched window to the front, closing the open windows.
#include "../screens/UiTestApp.h"
#include "ui/GameWindow.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/TextInputField.h"
#include "ui/windows/WindowInit.h"

#include <gtest/gtest.h>

namespace {

using ui_test::App;

// Common start for the tests below: an app past its loading screen. The windows are then driven
// through the static ScreenSystem, which works on the app that is alive, so each test keeps its
// app for as long as it uses them.
App TitleApp()
{
    App app;
    app.StepSeconds(1.2f); // past the loading screen
    // On a screen other than the title the cast gives null, and the app is returned without any
    // tween being stopped.
    if (auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen())) {
        title->m_FadeOutTween->Stop();
    }
    return app;
}

// Reads the handle afresh on every call. That matters when one confirmation replaces another,
// because a pointer from an earlier call then belongs to the old window. The text-input variant is
// found here too; its test casts the result further.
ConfirmationWindow* OpenConfirmation()
{
    return dynamic_cast<ConfirmationWindow*>(ScreenSystem::Instance()->m_ConfirmationWindow.Get());
}

TEST(ConfirmationWindow, ShowsTheButtonsForItsKind)
{
    App app = TitleApp();
    // Both kinds use the same app, so the window is hidden and a frame stepped at the end of each
    // round before the next one opens. With cancel, the right OK and the cancel button show;
    // without it, only the centre OK does.
    for (const bool withCancel : {true, false}) {
        ScreenSystem::ShowConfirmationWindow("Heading", "Text", withCancel, {}, {});
        app.Step();
        ConfirmationWindow* window = OpenConfirmation();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_HeadingLabel->Text(), "Heading");
        EXPECT_EQ(window->m_TextLabel->Text(), "Text");
        EXPECT_EQ(window->m_OKButton_Right->IsVisible(), withCancel);
        EXPECT_EQ(window->m_CancelButton->IsVisible(), withCancel);
        EXPECT_EQ(window->m_OKButton_Center->IsVisible(), !withCancel);
        // A quarter of the interface's height, in whole units.
        EXPECT_EQ(window->m_MainContainer->Size().y, 240.0f);
        ScreenSystem::HideConfirmationWindow();
        app.Step();
    }
}

// A tap only starts the closing. The callback comes after the slide, when the window no longer
// counts as open, and the test records what the callback itself sees at that moment.
TEST(ConfirmationWindow, AnswersSlideOutThenCallBackOnceTheWindowIsGone)
{
    struct Case {
        bool cancel;
        const char* expected;
    };
    for (const Case c : {Case{false, "ok"}, Case{true, "cancel"}}) {
        App app = TitleApp();
        // The callbacks append instead of assigning, so a second call would show: "okok" or
        // "cancelok" would not match the expected answer.
        std::string answer;
        // Starts true, so the final check for false passes only if a callback ran and found the
        // window closed.
        bool openWhenCalled = true;
        ScreenSystem::ShowConfirmationWindow(
            "H", "T", true,
            [&] {
                answer += "ok";
                openWhenCalled = ScreenSystem::IsConfirmationWindowOpen();
            },
            [&] {
                answer += "cancel";
                openWhenCalled = ScreenSystem::IsConfirmationWindowOpen();
            });
        app.Step();
        ConfirmationWindow* window = OpenConfirmation();
        ASSERT_NE(window, nullptr);
        app.Tap(c.cancel ? *window->m_CancelButton : *window->m_OKButton_Right);
        // Checked straight after the tap: the window still exists here and is on its way out, so
        // the pointer can still be used for the second answer. That one is an OK in both cases, so
        // after a cancel it must not turn into "ok".
        EXPECT_TRUE(window->IsClosing());
        // A second tap while it slides changes nothing.
        window->OnOK();
        // The slide ends two interface heights down: 2 * 960 = 1920.
        EXPECT_FLOAT_EQ(window->m_ClosingTween->To().y, 2.0f * 960.0f);
        // Long enough for the slide to finish and the callback to run.
        app.StepSeconds(0.5f);
        EXPECT_EQ(answer, c.expected);
        EXPECT_FALSE(openWhenCalled);
        EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
        EXPECT_FALSE(app->Screens().IsBlurEnabled());
    }
}

// The second window is opened from inside the first one's callback. It stays open because the
// first has already let go of the handle by then, so finishing the first must clear neither the
// new window nor its dark layer.
TEST(ConfirmationWindow, ACallbackMayOpenTheNextConfirmation)
{
    App app = TitleApp();
    ScreenSystem::ShowConfirmationWindow(
        "First", "", false,
        [] { ScreenSystem::ShowConfirmationWindow("Second", "", false, {}, {}); }, {});
    app.Step();
    OpenConfirmation()->OnOK();
    app.StepSeconds(0.5f);
    ASSERT_TRUE(ScreenSystem::IsConfirmationWindowOpen());
    // Looked up again, since the handle now holds the second window and the first is gone.
    EXPECT_EQ(OpenConfirmation()->m_HeadingLabel->Text(), "Second");
    EXPECT_TRUE(app->Screens().IsBlurEnabled());
    // Without callbacks it only closes.
    OpenConfirmation()->OnOK();
    app.StepSeconds(0.5f);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
}

// One dark layer serves all open windows. Hiding the confirmation must leave it on while the
// options still need it, and it goes off only when the options close as well.
TEST(ConfirmationWindow, HidingItWithTheOptionsOpenKeepsTheDarkLayer)
{
    App app = TitleApp();
    ScreenSystem::ShowOptionsMenu(true);
    ScreenSystem::ShowConfirmationWindow("H", "T", true, {}, {});
    ScreenSystem::HideConfirmationWindow();
    EXPECT_TRUE(app->Screens().IsBlurEnabled());
    ScreenSystem::ShowOptionsMenu(false);
    EXPECT_FALSE(app->Screens().IsBlurEnabled());
    // Hiding a window that is not open leaves the dark layer alone.
    ScreenSystem::BlurScreen(true);
    ScreenSystem::ShowRateWindow(false);
    EXPECT_TRUE(app->Screens().IsBlurEnabled());
}

TEST(ConfirmationWindow, TheTextInputVariantHandsBackWhatWasTyped)
{
    App app = TitleApp();
    // The starting value differs from anything typed, so a callback that never ran cannot pass for
    // one that handed back text.
    std::string received = "none";
    bool canceled = false;
    ScreenSystem::ShowConfirmationWindow_SaveGame(
        "ABC", [&](const std::string& text) { received = text; }, [&] { canceled = true; });
    app.Step();
    auto* window = dynamic_cast<ConfirmationWindow_SaveGame*>(OpenConfirmation());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_InputField->Value(), "ABC");

    // The tap puts the field into editing before keys are sent to it directly.
    app.Tap(*window->m_InputField);
    ui::KeyEvent key;
    // Takes off the last letter: "ABC" becomes "AB".
    key.key = SDLK_BACKSPACE;
    EXPECT_TRUE(window->m_InputField->HandleKey(key));
    // Clears the backspace, so the next event carries text only.
    key = {};
    // The line break and the control character are dropped and the rest is added at the end: "AB"
    // becomes "ABxyz". The hex escape stops before z because z is no hex digit; a letter from a to
    // f in its place would be read as part of the escape.
    key.text = "xy\n\x01z";
    EXPECT_TRUE(window->m_InputField->HandleKey(key));
    EXPECT_EQ(window->m_InputField->Value(), "ABxyz");

    window->OnOK();
    app.StepSeconds(0.5f);
    EXPECT_EQ(received, "ABxyz");
    EXPECT_FALSE(canceled);
}

TEST(Windows, ATouchedWindowComesToTheFront)
{
    App app = TitleApp();
    ScreenSystem::ShowRateWindow(true);
    // Opened second, so it starts in front of the rate window; the touch below has to reverse that
    // order.
    ScreenSystem::ShowQuestWindow(true, nullptr);
    app.Step();
    auto* rate = dynamic_cast<GameWindow*>(app->Screens().m_RateAppWindow.Get());
    auto* quest = dynamic_cast<GameWindow*>(app->Screens().m_QuestWindow.Get());
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(quest, nullptr);
    EXPECT_GT(quest->Depth(), rate->Depth());
    // Both windows are above the dark layer.
    EXPECT_GT(rate->Depth(), ScreenSystem::kDarkLayerDepth);

    // The flag tells the window whether the touch was its own. Further down the quest window gets
    // the same button with false, and its depth stays as it was.
    rate->WindowTouched(*rate->Find("LaterButton"), true);
    EXPECT_GT(rate->Depth(), quest->Depth());
    // A touch elsewhere does not move it.
    const int depth = quest->Depth();
    quest->WindowTouched(*rate->Find("LaterButton"), false);
    EXPECT_EQ(quest->Depth(), depth);
}

TEST(Windows, ShowAndHideEveryKind)
{
    App app = TitleApp();
    ScreenSystem& s = app->Screens();
    struct Kind {
        const char* name;
        // Points at the handle inside the live ScreenSystem, not at a copy, so the loop sees it
        // fill and empty. The table must not outlive the app.
        ui::WidgetHandle<>* handle;
        std::function<void(bool)> show;
        // Whether the dark layer goes on with this window; the restart animation is the one kind
        // here that leaves it off.
        bool darkens;
    };
    const Kind kinds[] = {
        {"quest", &s.m_QuestWindow, [](bool b) { ScreenSystem::ShowQuestWindow(b, nullptr); },
         true},
        {"rate", &s.m_RateAppWindow, [](bool b) { ScreenSystem::ShowRateWindow(b); }, true},
        {"refresh", &s.m_RefreshAllInfoWindow,
         [](bool b) { ScreenSystem::ShowRefreshAllInfoWindow(b); }, true},
        {"reset", &s.m_ResetGameWindow, [](bool b) { ScreenSystem::ShowResetGameWindow(b); }, true},
        {"building", &s.m_BuildingInfoWindow,
         [](bool b) { ScreenSystem::ShowBuildingInfoWindow(b, nullptr, nullptr); }, true},
        {"storage", &s.m_BuyExtraStorageWindow,
         [](bool b) { ScreenSystem::ShowBuyExtraStorageWindow(b); }, true},
        {"ad", &s.m_WatchAdWindow, [](bool b) { ScreenSystem::ShowWatchAdWindow(b, true); }, true},
        {"options", &s.m_OptionsMenu, [](bool b) { ScreenSystem::ShowOptionsMenu(b); }, true},
        {"location", &s.m_BuyLocationWindow, [](bool b) { ScreenSystem::ShowBuyLocationWindow(b); },
         true},
        {"boost", &s.m_BoostInfoWindow,
         [](bool b) { ScreenSystem::ShowBoostInfoWindow(b, nullptr); }, true},
        {"restart", &s.m_RestartAnimationWindow,
         [](bool b) { ScreenSystem::ShowRestartAnimationWindow(b); }, false},
    };
    for (const Kind& kind : kinds) {
        kind.show(true);
        // Checked before any frame is stepped: the handle and the dark layer have to change within
        // the show call itself, and likewise within the hide call below.
        EXPECT_TRUE(*kind.handle) << kind.name;
        EXPECT_EQ(s.IsBlurEnabled(), kind.darkens) << kind.name;
        app.Step();
        kind.show(false);
        EXPECT_FALSE(*kind.handle) << kind.name;
        EXPECT_FALSE(s.IsBlurEnabled()) << kind.name;
        // One frame between kinds, so each starts from an overlay without the previous window
        // open.
        app.Step();
    }
}

TEST(Windows, ClosingTheOpenWindowsLeavesTheOptionsAndInfoWindows)
{
    App app = TitleApp();
    ScreenSystem& s = app->Screens();
    // Seven windows are opened, one of each kind. Closing the open ones takes five and leaves the
    // options and the building info.
    ScreenSystem::ShowOptionsMenu(true);
    ScreenSystem::ShowBuildingInfoWindow(true, nullptr, nullptr);
    ScreenSystem::ShowQuestWindow(true, nullptr);
    ScreenSystem::ShowRateWindow(true);
    ScreenSystem::ShowBuyExtraStorageWindow(true);
    ScreenSystem::ShowConfirmationWindow("H", "T", false, {}, {});
    ScreenSystem::ShowHelpWindow(HelpWindowTopic::WORLDMAP,
                                 DatabaseIdentifiers::LocationTypes::None);
    app.Step();
    ScreenSystem::CloseOpenWindows();
    app.Step();
    EXPECT_TRUE(s.m_OptionsMenu);
    EXPECT_TRUE(s.m_BuildingInfoWindow);
    EXPECT_FALSE(s.m_QuestWindow);
    EXPECT_FALSE(s.m_RateAppWindow);
    EXPECT_FALSE(s.m_BuyExtraStorageWindow);
    EXPECT_FALSE(s.m_ConfirmationWindow);
    EXPECT_FALSE(s.m_HelpWindow);
}

// The call has no show flag, so the same call made twice opens the window and then closes it,
// taking the dark layer along.
TEST(Windows, TheHelpWindowIsAToggle)
{
    App app = TitleApp();
    const auto none = DatabaseIdentifiers::LocationTypes::None;
    ScreenSystem::ShowHelpWindow(HelpWindowTopic::CITY, none);
    EXPECT_TRUE(app->Screens().m_HelpWindow);
    ScreenSystem::ShowHelpWindow(HelpWindowTopic::CITY, none);
    EXPECT_FALSE(app->Screens().m_HelpWindow);
    EXPECT_FALSE(app->Screens().IsBlurEnabled());
}

TEST(Windows, TheOptionsButtonOnTheTitleOpensTheOptionsWindowAndItsCloseButtonShutsIt)
{
    App app = TitleApp();
    app.Tap(*ui_test::Find(app.Root(), "OptionsButton"));
    // Fetched only after the first tap, since the handle is empty until the options open. After
    // the close button the handle is asked again instead of this pointer, whose window may be
    // gone.
    ui::Widget* options = app->Screens().m_OptionsMenu.Get();
    ASSERT_NE(options, nullptr);
    app.Tap(*options->Find("CloseButton"));
    EXPECT_FALSE(app->Screens().m_OptionsMenu);
}

} // namespace
