// The top and bottom menus over real screens: counters and the storage-full announcement, the
// boost slots, the video offer, the back and help buttons, the storage shortcut and the gem
// popup's flight to the gem counter.
#include "boosts/QuickBoostSlot.h"
#include "core/Localization.h"
#include "services/AdOffer.h"
#include "services/AdSystem.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/GameUi.h"
#include "ui/menus/Popups.h"
#include "ui/menus/TopMenu.h"
#include "ui/screens/market/MarketScreen.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

// Matches whole announcements only: a phrase spoken as part of a longer sentence is not counted,
// so the expected text must be exact.
std::int64_t Count(const std::vector<std::string>& said, const std::string& text)
{
    return std::count(said.begin(), said.end(), text);
}

class Menus : public ::testing::Test {
protected:
    // The menus are fetched only after the map is reached, and the fatal asserts stop a test
    // before it can use a null menu.
    void SetUp() override
    {
        ASSERT_TRUE(ui.ToMapView());
        top = TopMenu::Instance();
        bottom = BottomMenu::Instance();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        // Drops what was spoken on the way to the map. Said() hands over only the words since the
        // last call, which the per-step counts below depend on.
        ui.Said();
    }
    ui_test::GameUi ui;
    // Both menus are borrowed from their Instance() calls; the fixture never deletes them.
    TopMenu* top = nullptr;
    BottomMenu* bottom = nullptr;
};

TEST_F(Menus, StorageFullIsSpokenOncePerFilling)
{
    Gameplay& game = ui.Game();
    const std::string full = Localization::Get("Notification_StorageFull_Heading");
    // One change to the stock and what it must cause: add is a difference, not a total, and spoken
    // counts the announcements made during that step alone.
    struct Step {
        std::int32_t add;
        std::int64_t spoken;
        bool red;
    };
    // The steps build on each other, so their order matters. With room for 200 the stock runs 199,
    // 200, 200, 195, 200, and the announcement is due only where it goes from below 200 to 200.
    const Step steps[] = {
        {199, 0, false}, // one place left
        {1, 1, true},    // full: said once
        {0, 0, true},    // still full: not again
        {-5, 0, false},  // room again
        {5, 1, true},    // full again: said again
    };
    for (const Step& step : steps) {
        game.AddProduct(Products::Logs, step.add);
        // The counter is given 0.6 seconds to catch up with the stock, where the boost sprites in
        // the next test are checked after a single frame.
        ui.StepSeconds(0.6f);
        EXPECT_EQ(Count(ui.Said(), full), step.spoken) << "after adding " << step.add;
        // A threshold on the red channel is enough to tell the two colours apart and does not tie
        // the test to an exact shade.
        EXPECT_EQ(top->m_StorageLabel->GetColor().r > 0.5f, step.red) << step.add;
        EXPECT_EQ(top->m_TweenStorageFullConstant->IsPlaying(), step.red) << step.add;
    }
    // The last step leaves the storage full, so the full heading comes before the usual sentence.
    // Below the limit the sentence stands alone, as the counters test shows with 35.
    EXPECT_EQ(top->m_StorageLabel_Access->AccessibleText(),
              full + " Storage used: 200. Double tap to open the market.");
    EXPECT_EQ(top->m_StorageLabel->Text(), "200/200");
}

TEST_F(Menus, BoostSlotsTurnWithinAFrameOfStartingAndEnding)
{
    // The slot's index is also the index of its indicator, glow and tween in the top menu. Slot 1
    // is left empty as the comparison.
    QuickBoostSlot& slot = *ui.Game().m_BoostsAndUpgrades.GetBoostSlot(2);
    slot.ActivateBoost("Boost_MarketDay");
    ui.Step();
    EXPECT_EQ(top->m_BoostIndicators[2]->SpriteName(), "boost_potion");
    EXPECT_TRUE(top->m_BoostGlowEffect[2]->IsVisible());
    // Glow and colour tween are opposites: a running boost glows with its tween stopped, and an
    // empty slot has its tween playing.
    EXPECT_FALSE(top->m_BoostColorTweens[2]->IsPlaying());
    EXPECT_EQ(top->m_BoostIndicators[1]->SpriteName(), "boost_potion_empty");
    EXPECT_TRUE(top->m_BoostColorTweens[1]->IsPlaying());
    // The bar's spoken sentence gets longer than the sprites, which had to be right after one
    // frame. One boost was started, hence 1 of 4.
    ui.StepSeconds(0.6f);
    EXPECT_EQ(top->m_BoostBar->AccessibleText(),
              "Quick boosts, 1 of 4 running. Double tap to open the castle.");

    // Cancelling must undo the sprite, the glow and the tween together, again within one frame.
    slot.CancelBoost();
    ui.Step();
    EXPECT_EQ(top->m_BoostIndicators[2]->SpriteName(), "boost_potion_empty");
    EXPECT_FALSE(top->m_BoostGlowEffect[2]->IsVisible());
    EXPECT_TRUE(top->m_BoostColorTweens[2]->IsPlaying());

    // The tray leads to the castle at once, without a fade.
    ui.Tap(*top->m_BoostBar);
    ui.Step();
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
}

TEST_F(Menus, TheBackButtonIsACogOnlyOnTheMapAndLeadsBackFromTheMarket)
{
    EXPECT_EQ(bottom->m_Sprite->SpriteName(), "icon_cog");
    EXPECT_EQ(bottom->m_BackButtonTransform->AccessibleText(), "Options");
    // The same button has two jobs: on the map it opens the options, and on another screen it goes
    // back.
    ui.Tap(*bottom->m_BackButtonTransform);
    // The handle tests true while the window exists. It turns false only once the closing slide
    // has run, so the check after the back key waits 0.6 seconds.
    EXPECT_TRUE(ui.App().Screens().m_OptionsMenu);
    ui.Back(); // the window covers the bar; the back key closes it
    ui.StepSeconds(0.6f);
    EXPECT_FALSE(ui.App().Screens().m_OptionsMenu);

    ui.Tap(*top->m_StorageLabel_Access);
    ui.Step();
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    EXPECT_EQ(bottom->m_Sprite->SpriteName(), "icon_arrow");
    EXPECT_EQ(bottom->m_ScreenNameLabel->Text(), "City");

    // The storage counter on the market itself changes nothing.
    ui::Widget* market = ScreenSystem::GetCurrentScreen();
    ui.Tap(*top->m_StorageLabel_Access);
    ui.StepSeconds(0.3f);
    // Comparing the widget and not just the screen's ID also shows a market that was closed and
    // built again.
    EXPECT_EQ(ScreenSystem::GetCurrentScreen(), market);

    // Help opens over the market; the back key closes it, and only a second press leaves for
    // the map.
    ui.Tap(*bottom->m_HelpButton);
    EXPECT_TRUE(ui.App().Screens().m_HelpWindow);
    ui.Back(); // the window slides away as the options menu does
    ui.StepSeconds(0.6f);
    EXPECT_FALSE(ui.App().Screens().m_HelpWindow);
    // One second is as long as the return to the map is given below, so a first press that had
    // also left the market would be noticed here.
    ui.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    ui.Back();
    ui.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);

    // The way back is tried a second time with the bar's own button in place of the back key.
    ui.Tap(*top->m_StorageLabel_Access);
    ui.StepSeconds(0.5f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    ui.Tap(*bottom->m_BackButtonTransform);
    ui.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_EQ(bottom->m_Sprite->SpriteName(), "icon_cog");
}

TEST_F(Menus, CountersReadMoneyStorageAndGems)
{
    Gameplay& game = ui.Game();
    // The money is set outright, so its label can be checked exactly. Gems are added to whatever
    // the game starts with, so their total is not assumed.
    game.m_Money = 123'456;
    game.AddGems(1'200, GemSource::Quest);
    game.AddProduct(Products::Grain, 35);
    ui.StepSeconds(0.6f);
    EXPECT_EQ(top->m_MoneyLabel->Text(), Gameplay::FormatMoneyString(123'456, true));
    EXPECT_EQ(top->m_StorageLabel->Text(), "35/200");
    // The gem text is read from the label and reused in the spoken sentence. Adding 1,200 brings
    // the total to at least four digits, so a grouping comma must appear.
    const std::string gems = top->m_GemCountLabel->Text();
    EXPECT_NE(gems.find(','), std::string::npos) << gems; // grouped
    EXPECT_EQ(top->m_GemCountLabel_Access->AccessibleText(), "You have " + gems + " gems");
    EXPECT_EQ(top->m_StorageLabel_Access->AccessibleText(),
              "Storage used: 35. Double tap to open the market.");
}

TEST_F(Menus, TheGemPopupFliesToTheGemCounterAndGoes)
{
    // The screen system keeps one gem popup and plays it again for each gain, so this pointer
    // serves both rounds.
    auto* popup = dynamic_cast<GemPopup*>(ui.App().Screens().m_GemPopUp.Get());
    ASSERT_NE(popup, nullptr);
    // True must show +1 and false +2. The second round also proves that the popup can play again
    // after hiding itself.
    for (const bool single : {true, false}) {
        ScreenSystem::PlayGemPopupAnimation(single);
        ui.Step();
        EXPECT_TRUE(popup->IsVisible());
        EXPECT_EQ(popup->m_GemGainedLabel->Text(), single ? "+1" : "+2");
        // After 1.6 seconds the flight has arrived but the popup is still shown; 0.6 seconds later
        // it must be hidden.
        ui.StepSeconds(1.6f);
        // World bounds put both widgets in the same coordinates, whatever their parents. The
        // centres may differ by up to 2 units on each axis.
        const ui::Vec2 at = popup->m_GemGainedWidget->WorldBounds().Center();
        const ui::Vec2 gem = TopMenu::GetGemSprite()->WorldBounds().Center();
        EXPECT_NEAR(at.x, gem.x, 2.0f);
        EXPECT_NEAR(at.y, gem.y, 2.0f);
        ui.StepSeconds(0.6f);
        EXPECT_FALSE(popup->IsVisible());
    }
}

TEST_F(Menus, TheVideoOfferComesAndGoesAndIsSpoken)
{
    using Scripted = engine::testing::ScriptedRewardedVideo;
    auto video = std::make_unique<Scripted>();
    // Set before the move, because the test gives the object away on the next line. The video in
    // slot 1 keeps its default state.
    video->ready = true;
    engine::Services::SetRewardedVideo(0, std::move(video));
    engine::Services::SetRewardedVideo(1, std::make_unique<Scripted>());
    {
        // The inner block destroys the offer and then the ad system before the videos they may use
        // are taken out of the services.
        AdSystem ads;
        ads.Start();
        ads.Update(0.0f);
        AdOffer offer(ui.Game(), ui.Host().Scheduler());
        ui.Game().m_IsInMainMenu = false;
        // The offer is switched on by hand, so the test need not wait for one to come up.
        offer.m_AdOfferActive = true;
        // The length is in minutes and the timer in seconds; the factor 0.5 leaves half the time.
        // A 2-minute offer would have 60 seconds left.
        offer.m_AdTimer = offer.AdOfferDuractionInMin() * 60.0f * 0.5f;
        ui.Step();
        EXPECT_TRUE(top->m_WatchAdButton->IsVisible());
        EXPECT_EQ(Count(ui.Said(), "A video offer is available."), 1);
        // A dot counts as lit only at full alpha. With half the time left, half of the ring must
        // be lit.
        const auto lit = std::count_if(top->m_AdTimerProgress.begin(), top->m_AdTimerProgress.end(),
                                       [](ui::Sprite* dot) { return dot->Alpha() == 1.0f; });
        EXPECT_EQ(lit, TopMenu::kAdRingDots / 2);

        ui.Tap(*top->m_WatchAdButton);
        EXPECT_TRUE(ui.App().Screens().m_WatchAdWindow);
        // Closed by a direct call without playing the video, so the end of the offer is tested on
        // its own.
        ScreenSystem::ShowWatchAdWindow(false, false);

        offer.m_AdOfferActive = false;
        ui.Step();
        EXPECT_FALSE(top->m_WatchAdButton->IsVisible());
        EXPECT_EQ(Count(ui.Said(), "The video offer has run out."), 1);
    }
    // The services are static and outlive the test, so the scripted videos must not stay behind
    // for the next one.
    engine::Services::SetRewardedVideo(0, nullptr);
    engine::Services::SetRewardedVideo(1, nullptr);
}

TEST(Popups, RewardAndMoneyPopupsShowTheirTextAndGo)
{
    ui_test::GameUi ui;
    ASSERT_TRUE(ui.ToMapView());
    ui::Widget& layer = *ScreenSystem::GetOverlayLayer();
    auto created = ScreenSystem::Resources().Create(popups::kQuestRewardPopupPath);
    // The typed pointer is taken before Adopt moves ownership to the overlay layer. It stays
    // usable only as long as the layer keeps the popup.
    auto* reward = dynamic_cast<RewardPopup*>(created.get());
    ASSERT_NE(reward, nullptr);
    layer.Adopt(std::move(created));
    reward->Init("+10% sale price");
    EXPECT_EQ(reward->m_RewardText->Text(), "+10% sale price");
    EXPECT_EQ(reward->m_RewardText->AccessibleText(), "+10% sale price");
    auto money = ScreenSystem::Resources().Create(MoneyPopup::kResourcePath);
    auto* coins = dynamic_cast<MoneyPopup*>(money.get());
    ASSERT_NE(coins, nullptr);
    layer.Adopt(std::move(money));
    coins->Init(1'500, TopMenu::GetGemSprite());
    EXPECT_EQ(coins->m_Value->Text(), Gameplay::FormatMoneyString(1'500, false));
    // The popups remove themselves, which leaves the raw pointers dangling. The handles turn false
    // instead, so they can be asked at any time.
    ui::WidgetHandle<> rewardHandle = reward->Handle();
    ui::WidgetHandle<> coinsHandle = coins->Handle();
    ui.StepSeconds(2.0f);
    EXPECT_GT(reward->Position().y, 0.0f); // sliding down out of sight
    // The money popup is gone within 2 seconds while the reward popup is still sliding, which is
    // why its position can still be read. It goes within the next 2.
    EXPECT_FALSE(coinsHandle);
    ui.StepSeconds(2.0f);
    EXPECT_FALSE(rewardHandle);
}

} // namespace
