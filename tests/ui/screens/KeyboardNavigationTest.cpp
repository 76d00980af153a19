// The title and the map view by keyboard alone: Tab moves the focus, Enter activates, Escape
// is the back key.
#include "UiTestApp.h"
#include "ui/screens/main/MainScreen.h"

#include <gtest/gtest.h>

namespace {

using ScreenId = ScreenSystem::ScreenId;

std::string FocusName(ui::UiRoot& root)
{
    return root.Focus() ? root.Focus()->Name() : "";
}

TEST(KeyboardNavigation, TitleOptionsWindowAndOnToTheMap)
{
    ui_test::App app;
    app.StepSeconds(1.2f);
    auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(title, nullptr);
    title->m_FadeOutTween->Stop();

    EXPECT_EQ(FocusName(app.Root()), "PlayButton");
    app.Key(SDLK_TAB);
    EXPECT_EQ(FocusName(app.Root()), "OptionsButton");
    app.Key(SDLK_RETURN);
    ASSERT_TRUE(app->Screens().m_OptionsMenu);

    // Once the window is up, its first switch has the focus; Escape closes it again and leaves
    // the title where it was.
    app.Step();
    EXPECT_EQ(FocusName(app.Root()), "MusicToggle");
    app.Back();
    app.StepSeconds(0.6f); // it slides out
    EXPECT_FALSE(app->Screens().m_OptionsMenu);
    EXPECT_FALSE(app->QuitRequested());

    app.Root().SetFocus(title->m_PlayButton);
    app.Key(SDLK_RETURN);
    app.StepSeconds(1.0f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_EQ(FocusName(app.Root()), "MarketButton");
    app.Key(SDLK_TAB);
    EXPECT_EQ(FocusName(app.Root()), "QuestsButton");

    // Escape on the map view opens the options.
    app.Back();
    EXPECT_TRUE(app->Screens().m_OptionsMenu);
}

} // namespace
