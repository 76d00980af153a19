// The game's outward pieces as a player meets them in the window: the rate prompt after a
// homestead level (later, then rate, then never again), and the title's way to the more-games
// page and its store link, by keyboard.
#include "core/Localization.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "progression/Progression.h"
#include "ui/screens/UiTestApp.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/screens/moregames/MoreGamesScreen.h"
#include "ui/windows/RateAppWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using ScreenId = ScreenSystem::ScreenId;

class OutwardPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto urls = std::make_unique<engine::testing::RecordingUrlOpener>();
        m_Urls = urls.get();
        engine::Services::SetUrlOpener(std::move(urls));
        auto analytics = std::make_unique<engine::testing::RecordingAnalytics>();
        m_Analytics = analytics.get();
        engine::Services::SetAnalytics(std::move(analytics));
        GameAppOptions options = ui_test::Options();
        options.withGame = true;
        m_App = std::make_unique<ui_test::App>(std::move(options));
    }
    void TearDown() override
    {
        m_App.reset();
        engine::Services::SetUrlOpener(nullptr);
        engine::Services::SetAnalytics(nullptr);
    }
    bool ToScreen(ScreenId screen)
    {
        for (int i = 0; i < 600 && ScreenSystem::GetCurrentScreenID() != screen; ++i) {
            m_App->Step();
        }
        m_App->Step(30);
        return ScreenSystem::GetCurrentScreenID() == screen;
    }
    RateAppWindow* RateWindow()
    {
        ui::Widget* w = (*m_App)->Screens().m_RateAppWindow.Get();
        return w != nullptr && !w->IsDestroying() ? dynamic_cast<RateAppWindow*>(w) : nullptr;
    }
    int Events(const std::string& name) const
    {
        return static_cast<int>(std::count_if(m_Analytics->events.begin(),
                                              m_Analytics->events.end(),
                                              [&](const auto& e) { return e.name == name; }));
    }
    // A level built, and the time the prompt waits.
    void BuildALevel()
    {
        Progression::Instance()->GetHomestead().IncreaseHomesteadLevel();
        m_App->StepSeconds(1.9f);
        EXPECT_EQ(RateWindow(), nullptr);
        m_App->StepSeconds(0.3f);
    }

    engine::testing::RecordingUrlOpener* m_Urls = nullptr;
    engine::testing::RecordingAnalytics* m_Analytics = nullptr;
    std::unique_ptr<ui_test::App> m_App;
};

TEST_F(OutwardPlay, TheRatePromptComesAfterALevelUntilThePlayerRatesOrDeclines)
{
    ASSERT_TRUE(ToScreen(ScreenId::MapView));
    BuildALevel();
    RateAppWindow* window = RateWindow();
    ASSERT_NE(window, nullptr);
    // Later: it closes and comes back at the next level.
    m_App->Tap(*window->m_LaterButton);
    m_App->Step(40);
    EXPECT_EQ(RateWindow(), nullptr);
    EXPECT_TRUE(RateAppPrompt::CanShowWindow());

    BuildALevel();
    window = RateWindow();
    ASSERT_NE(window, nullptr);
    // Rate, by keyboard: the rating page opens and the prompt is done for good.
    m_App->Root().SetFocus(window->m_RateButton);
    m_App->Key(SDLK_RETURN);
    m_App->Step(40);
    EXPECT_EQ(RateWindow(), nullptr);
    ASSERT_EQ(m_Urls->opened.size(), 1u);
    EXPECT_EQ(m_Urls->opened[0].rfind("https://", 0), 0u);
    EXPECT_FALSE(RateAppPrompt::CanShowWindow());

    Progression::Instance()->GetHomestead().IncreaseHomesteadLevel();
    m_App->StepSeconds(3.0f);
    EXPECT_EQ(RateWindow(), nullptr);
}

TEST_F(OutwardPlay, FromTheTitleToTheMoreGamesPageAndItsStoreLinkByKeyboard)
{
    ASSERT_TRUE(ToScreen(ScreenId::MapView));
    ScreenSystem::SwitchToScreen(ScreenId::Main, nullptr);
    m_App->Step(3);
    auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(title, nullptr);
    // The title waits a moment before it moves on; the more-games button takes it elsewhere.
    m_App->Root().SetFocus(title->m_MoreGamesButton);
    m_App->Key(SDLK_RETURN);
    EXPECT_EQ(Events("MoreGamesScreenOpened"), 1);
    ASSERT_TRUE(ToScreen(ScreenId::MoreGames));
    auto* page = dynamic_cast<MoreGamesScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_LogoTexture->SpriteName(), "MoreGames_Logo_English");

    m_App->Root().SetFocus(page->m_TryButton);
    m_App->Key(SDLK_RETURN);
    EXPECT_EQ(Events("MoreGame_TryButtonClicked"), 1);
    ASSERT_EQ(m_Urls->opened.size(), 1u);
    // And back to the title.
    m_App->Step(3);
    EXPECT_TRUE(ToScreen(ScreenId::Main));
}

TEST_F(OutwardPlay, TheTitlesQuitButtonSaysGoodbyeAndQuits)
{
    ASSERT_TRUE(ToScreen(ScreenId::MapView));
    ScreenSystem::SwitchToScreen(ScreenId::Main, nullptr);
    m_App->Step(3);
    auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(title, nullptr);
    m_App->Tap(*title->m_QuitButton);
    EXPECT_FALSE((*m_App)->QuitRequested());
    m_App->StepSeconds(2.6f);
    EXPECT_TRUE((*m_App)->QuitRequested());
}

} // namespace
