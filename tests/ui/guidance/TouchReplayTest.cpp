// The touch recorder's replay: sessions of a new game recorded through the game itself in a
// 540 x 960 window (--record-touches), played back into a new game as the window's
// --play-touches does, at the recorded size and at twice it, one fixed frame after another as
// the recorder stepped them. Each replay must leave the game where the recorded player left it.
#include "../worldmap/WorldMapTestGame.h"
#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "simulation/Building.h"
#include "simulation/Location.h"
#include "ui/TouchSimulatorPlayer.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using Step = TutorialWindow::ETutorialID;

constexpr SDL_Point kRecordedSize{540, 960};

std::optional<TouchSimulator_Recording> LoadRecording(const char* name)
{
    const std::filesystem::path file =
        std::filesystem::path(HM_ASSETS_DIR) / ".." / "tests" / "ui" / "guidance" / "data" / name;
    std::string error;
    auto recording = TouchSimulator_Recording::Load(file.string(), error);
    EXPECT_TRUE(recording) << name << ": " << error;
    return recording;
}

// Plays the whole recording into the game, then `after` seconds more; the presses it made.
int Replay(Game& game, TouchSimulator_Recording recording, SDL_Point window, double after)
{
    const double length = recording.m_RecordedTouches.back().m_StartTime + after;
    TouchSimulatorPlayer player = TouchSimulatorPlayer::Player(std::move(recording));
    const int frames = static_cast<int>(length * 60.0);
    int downs = 0;
    for (int i = 0; i < frames; ++i) {
        std::vector<SDL_Event> input;
        player.Frame(ui_test::kFrame, window, input);
        downs += static_cast<int>(std::count_if(input.begin(), input.end(), [](const SDL_Event& e) {
            return e.type == SDL_MOUSEBUTTONDOWN;
        }));
        game.Step(1, false, input);
    }
    EXPECT_TRUE(player.IsPlaying());
    return downs;
}

class TouchReplay : public ::testing::TestWithParam<int> {
protected:
    SDL_Point Window() const
    {
        return {kRecordedSize.x * GetParam(), kRecordedSize.y * GetParam()};
    }
};

TEST_P(TouchReplay, TheFirstStepsPlayBackIntoANewGame)
{
    auto recording = LoadRecording("first_steps_touches.json");
    ASSERT_TRUE(recording);
    Game game(Window().x, Window().y, false, nullptr, {}, std::nullopt, true);
    EXPECT_EQ(Replay(game, std::move(*recording), Window(), 3.0), 37);

    Gameplay& play = game.Play();
    ASSERT_TRUE(play.OwnsLocation(LocationTypes::Lumberyard));
    const Location* lumberyard = play.GetLocation(LocationTypes::Lumberyard);
    ASSERT_NE(lumberyard, nullptr);
    EXPECT_EQ(lumberyard->m_AllBuildings.front()->GetProduct(), Products::Logs);
    EXPECT_GE(play.GetProductCountInStorage(Products::Logs), 3.0f);
    EXPECT_GE(static_cast<int>(game.Host().Tips().GetCurrentStep()),
              static_cast<int>(Step::Tut_03_ManualProduction));
}

INSTANTIATE_TEST_SUITE_P(Scales, TouchReplay, ::testing::Values(1, 2));

} // namespace

namespace {

using TenMinutes = TouchReplay;

// A new player's first nine and a half minutes (data/first_ten_minutes_touches.json, recorded by
// scripts/record-first-ten-minutes): the tutorial to the first sale, a second building and a
// boost at the castle, the first building automated for a gem, a third building, logs made by
// hand in the two others and a last sale at the market.
TEST_P(TenMinutes, ANewPlayersFirstTenMinutesPlayBackIntoANewGame)
{
    auto recording = LoadRecording("first_ten_minutes_touches.json");
    ASSERT_TRUE(recording);
    Game game(Window().x, Window().y, false, nullptr, {}, std::nullopt, true);
    EXPECT_EQ(Replay(game, std::move(*recording), Window(), 2.0), 684);

    const TipsManagement& tips = game.Host().Tips();
    EXPECT_EQ(tips.GetCurrentStep(), Step::None);
    EXPECT_TRUE(tips.IsSellTutorialComplete());
    EXPECT_TRUE(tips.HasTriedBoosts());

    Gameplay& play = game.Play();
    const Location* lumberyard = play.GetLocation(LocationTypes::Lumberyard);
    ASSERT_NE(lumberyard, nullptr);
    ASSERT_EQ(lumberyard->GetSlotCount(), 3);
    for (const auto& building : lumberyard->m_AllBuildings) {
        EXPECT_EQ(building->GetProduct(), Products::Logs);
    }
    EXPECT_EQ(play.GetAutomationCount(LocationTypes::Lumberyard), 1);
    EXPECT_EQ(play.GetPlayerGemCount(), 9u);
    const QuickBoostSlot* slot = play.m_BoostsAndUpgrades.GetBoostSlot(0);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->GetQuickBoost(), nullptr);
    EXPECT_EQ(slot->GetQuickBoost()->GetID(), "Boost_BagOfGold");
    // Sales and the bag of gold, less the lumberyard and its two buildings.
    EXPECT_GE(play.GetMoney(), 3'500u);
    EXPECT_LE(play.GetMoney(), 5'000u);
    EXPECT_LT(play.GetStorageUsage(), 10.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenSystem::ScreenId::Market);
}

INSTANTIATE_TEST_SUITE_P(Scales, TenMinutes, ::testing::Values(1, 2));

} // namespace
