// The game as the window puts it together (the app's own game, hooks and progression), played
// from a new game until the first treasure chest: it comes after five minutes of play and shows
// in the open part of the view, also when the player was on another screen as it came.
#include "simulation/Gameplay.h"
#include "ui/screens/UiTestApp.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"

#include <gtest/gtest.h>

namespace {

using ScreenId = ScreenSystem::ScreenId;

class ChestInWindow : public ::testing::TestWithParam<bool> {};

TEST_P(ChestInWindow, ANewGameShowsItsFirstChestAfterFiveMinutesOfPlay)
{
    const bool awayOnTheMarket = GetParam();
    GameAppOptions options = ui_test::Options();
    options.withGame = true;
    ui_test::App app(options);
    for (int i = 0; i < 600 && ScreenSystem::GetCurrentScreenID() != ScreenId::MapView; ++i) {
        app.Step();
    }
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    if (awayOnTheMarket) {
        GameWorld::EnterLocation(DatabaseIdentifiers::LocationTypes::City);
    }

    while (GameWorld::GetTreasureChest() == nullptr && app->Game()->m_TotalPlayTime < 430.0) {
        app.Step();
    }
    TreasureChestWidget* chest = GameWorld::GetTreasureChest();
    ASSERT_NE(chest, nullptr) << "no chest in " << app->Game()->m_TotalPlayTime << " s of play";
    // Play began with the title; a new game waits 300 s for its first chest.
    EXPECT_NEAR(app->Game()->m_TotalPlayTime, 300.0, 0.1);

    if (awayOnTheMarket) {
        app.Back();
        app.StepSeconds(0.5f);
        ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    }
    // Within the minute it waits, the map has brought it into sight.
    app.StepSeconds(3.0f);
    ASSERT_EQ(GameWorld::GetTreasureChest(), chest);
    EXPECT_TRUE(chest->IsVisibleInTree());
    EXPECT_TRUE(GameWorld::Instance()->IsInOpenView(*chest));
}

INSTANTIATE_TEST_SUITE_P(OnTheMapOrAway, ChestInWindow, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Away" : "OnTheMap"; });

} // namespace
