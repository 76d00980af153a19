// Draws the castle in a real (offscreen, software) window at a phone and a tablet size: the
// quests with one finished, one claimed and boosts running, a quest's window, the boosts list, a
// running boost's window, the upgrades with changed values, the refresh-all window and the map's
// ribbon; each a PNG for people to look at.
#include "boosts/QuickBoostSlot.h"
#include "core/Database.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "quests/Quest.h"
#include "ui/GameActions.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/castle/QuestButton.h"
#include "ui/screens/castle/QuestsScreen.h"
#include "ui/worldmap/ScreenshotRig.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using Size = ui_test::ScreenSize;

class CastleScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(CastleScreenshot, QuestsBoostsUpgradesAndTheirWindowsAreDrawn)
{
    const Size size = GetParam();
    world_map_test::ScreenshotRig rig(size, "castle_");
    ASSERT_TRUE(rig) << rig.Error();
    {
        Game& game = rig.Play();
        const auto shot = [&rig](const std::string& what) { rig.Shot(what); };
        ASSERT_TRUE(game.ToMapView());
        Gameplay& play = game.Play();
        // Logs sold finish the first quest, the gold they bring the nest egg; one is claimed.
        for (int i = 0; i < 4; ++i) {
            play.AddProduct(Products::Logs, 100);
            game_actions::Perform(actions::Sell{Products::Logs, 100});
        }
        play.m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost("Boost_MarketDay");
        play.m_BoostsAndUpgrades.GetBoostSlot(2)->ActivateBoost("Boost_BuilderDiscount");
        game.StepSeconds(2.5f);
        shot("map_ribbon");

        ScreenSystem::SwitchToScreen(ScreenId::Quests, nullptr);
        game.Step(40);
        game_actions::Perform(actions::ClaimQuest{"Sell_Logs00"});
        QuestsScreen::Instance()->m_AllQuests.front()->Init(
            QuestsScreen::Instance()->m_AllQuests.front()->m_Quest);
        game.StepSeconds(4.0f);
        shot("quests");

        QuestButton& nestEgg = *QuestsScreen::Instance()->m_AllQuests.back();
        ScreenSystem::ShowQuestWindow(true, nestEgg.m_Quest);
        game.Step(30);
        shot("quest_window");
        ScreenSystem::ShowQuestWindow(false, nullptr);

        ScreenSystem::ShowBoostInfoWindow(true, play.m_BoostsAndUpgrades.GetBoostSlot(0));
        game.Step(30);
        shot("boost_window");
        ScreenSystem::ShowBoostInfoWindow(false, nullptr);

        ScreenSystem::SwitchToScreen(ScreenId::Boosts, nullptr);
        game.Step(40);
        shot("boosts");

        ScreenSystem::SwitchToScreen(ScreenId::Upgrades, nullptr);
        game.Step(40);
        shot("upgrades");

        ScreenSystem::ShowRefreshAllInfoWindow(true);
        game.Step(30);
        shot("refresh_all_window");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CastleScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
