// Draws the homestead, the princess, the merchant and the restart in a real (offscreen,
// software) window at a phone and a tablet size, each written as a PNG for people to look at.
#include "persistence/OnlineServices.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "quests/Quest.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/merchant/MerchantScreen.h"
#include "ui/screens/princess/PrincessScreen.h"
#include "ui/screens/restart/RestartRewardsScreen.h"
#include "ui/worldmap/ScreenshotRig.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using Size = ui_test::ScreenSize;

// Each window size runs the same test body, giving one set of pictures per size. The offscreen
// video is chosen in the suite's set-up, which gtest runs once before the first test, so it is in
// place before a rig is built.
class KingdomScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(KingdomScreenshot, KingdomScreensAreDrawn)
{
    const Size size = GetParam();
    world_map_test::ScreenshotRig rig(size, "kingdom_");
    // A failed ASSERT leaves the test body at once, so nothing below runs on a rig that did not
    // start.
    ASSERT_TRUE(rig) << rig.Error();
    {
        Game& game = rig.Play();
        const auto shot = [&rig](const std::string& what) { rig.Shot(what); };
        ASSERT_TRUE(game.ToMapView());
        Gameplay& play = game.Play();
        play.AddProduct(Products::Logs, 90);
        play.AddProduct(Products::Timber, 40);

        GameWorld::EnterLocation(LocationTypes::Homestead);
        game.Step(60);
        shot("homestead_new");

        Homestead& homestead = Progression::Instance()->GetHomestead();
        // The level is written straight into the field, so nothing is paid and no goods leave the
        // storage. The graphics therefore have to be refreshed by hand before the picture.
        homestead.m_CurrentLevel = 6;
        homestead.ActivateLevelGraphics();
        game.Step(40);
        shot("homestead_level6");

        // Levels count from 0, so the finished estate is the count less one: with 10 levels it is
        // level 9.
        homestead.m_CurrentLevel = homestead.GetLevelCount() - 1;
        homestead.ActivateLevelGraphics();
        game.Step(40);
        shot("homestead_done");

        game.Back();
        game.Step(60);
        game.Reveal(LocationTypes::Homestead);
        shot("map_homestead_done");

        GameWorld::EnterLocation(LocationTypes::Princess);
        game.Step(60);
        shot("princess_gift_ready");
        PrincessScreen::Instance()->OnGiftButtonPressed();
        game.Step(20);
        shot("princess_gift_opened");
        game.Step(200);
        shot("princess_countdown");

        game.Back();
        game.Step(60);
        Merchant::MerchantQuest order;
        // Each task holds a product, the amount wanted and the amount already sold. The three rows
        // show an untouched task, a finished one (2500 of 2500) and one just begun (100 of 9000).
        order.Tasks = {
            {Products::Logs, 700, 0}, {Products::Timber, 2500, 2500}, {Products::Grain, 9000, 100}};
        // Stored before the stall is entered, so that the order is there when the screen opens.
        OnlineServices::SetMerchantQuestJSON(order.ToJson());
        GameWorld::EnterLocation(LocationTypes::Merchant);
        game.Step(60);
        shot("merchant_order");
        OnlineServices::SetMerchantQuestJSON("");
        // The order was emptied while the screen stayed open, so the display is refreshed
        // explicitly before the next picture.
        MerchantScreen::Instance()->UpdateDisplay();
        game.Step(10);
        shot("merchant_no_order");

        ScreenSystem::ShowRateWindow(true);
        game.Step(40);
        shot("rate_window");
        ScreenSystem::ShowRateWindow(false);
        ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::MoreGames, nullptr);
        game.Step(60);
        shot("more_games");
        ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::Main, nullptr);
        game.Step(30);
        shot("title_buttons");
        game.StepSeconds(6.0f);

        // The restart after three claimed quests.
        game.Back();
        game.Step(60);
        std::vector<Quest*> active = game.Catalogue().GetActiveQuests();
        // The loop walks a local copy of the list, so claiming a reward cannot upset the iteration
        // if the catalogue's own list changes. Each quest is completed before its reward is
        // claimed, and fewer than three active quests simply end the loop early.
        for (std::size_t i = 0; i < 3 && i < active.size(); ++i) {
            active[i]->CompleteQuest();
            game.Catalogue().ClaimSingleQuestReward(*active[i]);
        }
        ScreenSystem::ShowResetGameWindow(true);
        game.Step(40);
        shot("reset_window");
        ScreenSystem::ShowResetGameWindow(false);
        ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::RestartRewards, nullptr);
        game.StepSeconds(12.5f);
        shot("restart_rewards");
        RestartRewardsScreen::Instance()->OkButton();
        // The loading picture is taken 1.2 seconds after the button; the new round follows 4
        // seconds later, 5.2 seconds after it.
        game.StepSeconds(1.2f);
        shot("restart_loading");
        game.StepSeconds(4.0f);
        shot("restart_new_round");
    }
}

// Makes two tests, phone and tablet, and ScreenSizeName supplies the suffix that tells them apart
// in the test list.
INSTANTIATE_TEST_SUITE_P(Sizes, KingdomScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
