// The restart played as a person would: the reset window with what is kept and what starts
// over and the gems three claimed quests pay, the question once more, the rewards counted up,
// and behind the loading scene a new round on the map with the gems and the homestead kept.
// Cancelling at either step changes nothing.
#include "core/Localization.h"
#include "quests/Quest.h"
#include "ui/KeyboardPlayer.h"
#include "ui/screens/restart/RestartRewardsScreen.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/ResetGameWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;
using ui_test::Contains;
using ui_test::Joined;

ResetGameWindow* ResetWindow(Game& game)
{
    return game.Window<ResetGameWindow>(game.Screens().m_ResetGameWindow);
}

// A round worth restarting: a location, money, a homestead level and three quests claimed.
void PlayARound(Game& game)
{
    Gameplay& play = game.Play();
    play.m_Money = 2'000'000;
    GameWorld::BuyLocation(LocationTypes::Lumberyard, true);
    Progression::Instance()->GetHomestead().IncreaseHomesteadLevel();
    std::vector<Quest*> active = game.Catalogue().GetActiveQuests();
    ASSERT_GE(active.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        active[static_cast<std::size_t>(i)]->CompleteQuest();
        ASSERT_TRUE(game.Catalogue().ClaimSingleQuestReward(*active[static_cast<std::size_t>(i)]));
    }
    game.StepSeconds(2.5f);
}

TEST(RestartPlay, ByKeyboardTheRewardsCountUpAndANewRoundKeepsWhatLasts)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    PlayARound(game);
    Gameplay& play = game.Play();
    ui_test::KeyboardPlayer<world_map_test::Game> player(game);
    const std::uint32_t gems = play.GetPlayerGemCount();
    const std::vector<Quest*> claimed = game.Catalogue().GetQuestsClaimedThisRound();
    ASSERT_EQ(claimed.size(), 3u);

    player.Heard();
    ScreenSystem::ShowResetGameWindow(true);
    game.Step(20);
    ResetGameWindow* window = ResetWindow(game);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_AllRestartRewards.size(), 3u);
    EXPECT_EQ(window->m_AllRestartRewards[0]->m_RewardDescription->Text(),
              claimed[0]->GetRewardDescription(nullptr));
    EXPECT_FALSE(window->m_NoRewardsLabel->IsVisible());
    EXPECT_NE(window->m_GemsLabel->Text().find('6'), std::string::npos);
    const auto opened = player.Heard();
    EXPECT_TRUE(Contains(opened, Localization::Get("ResetProgress"))) << Joined(opened);
    ASSERT_TRUE(player.TabTo(Localization::Get("Restart_Kept")));
    ASSERT_TRUE(player.TabTo(Localization::Get("Restart_StartsOver")));

    // Restart, then yes to the question.
    ASSERT_TRUE(player.Activate(Localization::Get("Restart_Button")));
    game.Step(20);
    ASSERT_TRUE(ScreenSystem::IsConfirmationWindowOpen());
    EXPECT_FALSE(window->IsVisible());
    auto* question = game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->m_TextLabel->Text(), Localization::Get("ResetConfirmationNew"));
    game.Press(SDLK_RETURN);
    for (int i = 0; i < 120 && ScreenSystem::GetCurrentScreenID() != ScreenId::RestartRewards;
         ++i) {
        game.Step();
    }
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::RestartRewards);
    EXPECT_EQ(ResetWindow(game), nullptr);
    RestartRewardsScreen& screen = *RestartRewardsScreen::Instance();

    // The count: +2, +4, +6 at 5, 8.5 and 12 seconds; the OK button from 5 seconds on.
    const std::vector<std::pair<float, std::string>> counts{
        {4.9f, "+0"}, {5.1f, "+2"}, {8.4f, "+2"}, {8.6f, "+4"}, {12.1f, "+6"}};
    float at = 0.0f;
    for (const auto& [time, shown] : counts) {
        game.StepSeconds(time - at);
        at = time;
        EXPECT_EQ(screen.m_GemAmountLabel->Text(), shown) << "at " << time << " s";
        EXPECT_EQ(screen.m_OkButtonContainer->IsVisible(), time >= 5.0f) << "at " << time << " s";
    }
    EXPECT_TRUE(screen.m_RewardList[2]->IsVisible());
    EXPECT_FALSE(screen.m_RewardList[3]->IsVisible());
    const auto rewards = player.Heard();
    EXPECT_TRUE(Contains(rewards, claimed[2]->GetRewardDescription(nullptr))) << Joined(rewards);
    // Nothing is paid or reset before OK.
    EXPECT_EQ(play.GetPlayerGemCount(), gems);
    EXPECT_TRUE(play.OwnsLocation(LocationTypes::Lumberyard));

    // OK: the loading scene, and a new round on the map behind it.
    ASSERT_TRUE(player.Activate(Localization::Get("Accessibility_Restart_StartOver")));
    game.StepSeconds(1.0f);
    EXPECT_NE(game.Root().Tree().Find("LoadingScene"), nullptr);
    game.StepSeconds(3.5f);
    EXPECT_EQ(game.Root().Tree().Find("LoadingScene"), nullptr);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_FALSE(GameRestarter::Instance()->ShouldMainMenuBeSkipped());
    // The map opened on the city.
    const ui::Vec2 city = game.Button(LocationTypes::City).WorldBounds().Center();
    const ui::Vec2 middle = game.World().ScrollView().WorldBounds().Center();
    EXPECT_NEAR(city.x, middle.x, 60.0f);
    EXPECT_NEAR(city.y, middle.y, 60.0f);
    EXPECT_EQ(play.GetMoney(), 1000u);
    EXPECT_EQ(play.GetPlayerGemCount(), gems + 6);
    EXPECT_FALSE(play.OwnsLocation(LocationTypes::Lumberyard));
    EXPECT_FALSE(game.Button(LocationTypes::Lumberyard).PlayerOwnsLocation());
    EXPECT_EQ(Progression::Instance()->GetHomestead().GetCurrentLevel(), 0);
    EXPECT_EQ(play.GetTotalResetCount(), 1);
    EXPECT_TRUE(game.Catalogue().GetQuestsClaimedThisRound().empty());
    EXPECT_TRUE(SaveGame::HasImportBackup());
}

TEST(RestartPlay, ByMouseCancellingAtEitherStepChangesNothing)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    Gameplay& play = game.Play();
    play.m_Money = 50'000;

    // No quest claimed: the window says there are no rewards this time.
    ScreenSystem::ShowResetGameWindow(true);
    game.Step(20);
    ResetGameWindow* window = ResetWindow(game);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->m_AllRestartRewards.empty());
    EXPECT_TRUE(window->m_NoRewardsLabel->IsVisible());
    game.Tap(*window->m_CancelButton);
    game.Step(40);
    EXPECT_EQ(ResetWindow(game), nullptr);

    ScreenSystem::ShowResetGameWindow(true);
    game.Step(20);
    window = ResetWindow(game);
    ASSERT_NE(window, nullptr);
    game.Tap(*window->m_OKButton);
    game.Step(20);
    auto* question = game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    ASSERT_NE(question, nullptr);
    game.Tap(*question->m_CancelButton);
    game.Step(40);
    EXPECT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
    EXPECT_EQ(ResetWindow(game), nullptr);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_EQ(play.GetMoney(), 50'000u);
    EXPECT_EQ(play.GetTotalResetCount(), 0);
}

} // namespace
