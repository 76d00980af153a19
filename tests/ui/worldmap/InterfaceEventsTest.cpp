// The game's own announcements reach the listener once in the window, where the interface and
// the services both listen to the game.
#include "WorldMapTestGame.h"
#include "core/Localization.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;

struct Announcement {
    const char* name;
    // Makes the game speak; returns what it should have said.
    std::function<std::string(Game&)> happen;
};

const Announcement kAnnouncements[] = {
    {"AutomationRestarted",
     [](Game& game) {
         GameWorld::BuyLocation(LocationTypes::Lumberyard, true);
         game.Step(5);
         Location* owned = game.Play().GetLocation(LocationTypes::Lumberyard);
         owned->m_AllBuildings.front()->OnWorkerWakeUp_ButtonPressed(false, true);
         return Localization::Get("Accessibility_AutomationRestarted");
     }},
    {"AnyTextTheGameSpeaks",
     [](Game& game) {
         game.Play().Events().Spoken.Raise("A text of the game");
         return std::string("A text of the game");
     }},
};

class GameSpeech : public ::testing::TestWithParam<Announcement> {};

TEST_P(GameSpeech, IsSpokenOnce)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    game.Said();
    const std::string expected = GetParam().happen(game);
    game.Step(5);
    const auto said = game.Said();
    EXPECT_EQ(std::count(said.begin(), said.end(), expected), 1) << expected;
}

INSTANTIATE_TEST_SUITE_P(Window, GameSpeech, ::testing::ValuesIn(kAnnouncements),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
