// The touch recorder's replay: the first steps of a new game, recorded through the game itself in
// a 540 x 960 window (data/first_steps_touches.json), played back into a new game as the window's
// --play-touches does, at the recorded size and at twice it. The replay must buy the lumberyard,
// choose logs and make some by hand, as the recorded player did.
#include "../worldmap/WorldMapTestGame.h"
#include "simulation/Building.h"
#include "simulation/Location.h"
#include "ui/TouchSimulatorPlayer.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Step = TutorialWindow::ETutorialID;

class TouchReplay : public ::testing::TestWithParam<int> {};

TEST_P(TouchReplay, TheFirstStepsPlayBackIntoANewGame)
{
    const int scale = GetParam();
    const std::filesystem::path file = std::filesystem::path(HM_ASSETS_DIR) / ".." / "tests" /
                                       "ui" / "guidance" / "data" / "first_steps_touches.json";
    std::string error;
    auto recording = TouchSimulator_Recording::Load(file.string(), error);
    ASSERT_TRUE(recording) << error;
    const double length = recording->m_RecordedTouches.back().m_StartTime + 3.0;

    const SDL_Point window{540 * scale, 960 * scale};
    Game game(window.x, window.y, false, nullptr, {}, std::nullopt, true);
    TouchSimulatorPlayer player = TouchSimulatorPlayer::Player(std::move(*recording));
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
    EXPECT_EQ(downs, 37);

    Gameplay& play = game.Play();
    ASSERT_TRUE(play.OwnsLocation(LocationTypes::Lumberyard));
    const Location* lumberyard = play.GetLocation(LocationTypes::Lumberyard);
    ASSERT_NE(lumberyard, nullptr);
    EXPECT_EQ(lumberyard->m_AllBuildings.front()->GetProduct(),
              DatabaseIdentifiers::Products::Logs);
    EXPECT_GE(play.GetProductCountInStorage(DatabaseIdentifiers::Products::Logs), 3.0f);
    EXPECT_GE(static_cast<int>(game.Host().Tips().GetCurrentStep()),
              static_cast<int>(Step::Tut_03_ManualProduction));
}

INSTANTIATE_TEST_SUITE_P(Scales, TouchReplay, ::testing::Values(1, 2));

} // namespace
