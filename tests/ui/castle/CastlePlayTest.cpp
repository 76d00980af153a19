// The castle played as a person would: in through the map's quests button, a quest finished by
// selling, claimed and its reward seen on the market's price; a reroll refused without gems and
// done with one; a boost started in a chosen slot, run out, and another cancelled through its
// window; the upgrades before and after a claim. First by pointer, then by keyboard alone, with
// what the reader said checked at each step.
#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "quests/Quest.h"
#include "ui/GameActions.h"
#include "ui/KeyboardPlayer.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/castle/BoostButton.h"
#include "ui/screens/castle/BoostsScreen.h"
#include "ui/screens/castle/QuestButton.h"
#include "ui/screens/castle/QuestsScreen.h"
#include "ui/screens/castle/UpgradesScreen.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/mapview/RibbonBars.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/windows/BoostInfoWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/QuestInfoWindow.h"
#include "ui/windows/RefreshAllInfoWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using QuestState = Quest::QuestState;

using ui_test::Contains;

// Each test gets its own game in `ui`, already standing on the map. The helpers either move
// between screens by tapping and stepping time, or change the game directly where the way there is
// not what is tested. Those that tap the ribbon have to start from the map.
class CastlePlay : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the map
    // being open.
    void SetUp() override { ASSERT_TRUE(ui.ToMapView()); }

    RibbonBar_PermanentLocations& Ribbon()
    {
        return *dynamic_cast<RibbonBar_PermanentLocations*>(
            ScreenSystem::Instance()->m_RibbonBar_PermanentLocations.Get());
    }
    QuestsScreen& EnterCastle()
    {
        ui.Tap(*Ribbon().m_QuestsButton);
        // The screen change takes stepped time; the new screen's id and instance are read only
        // after it.
        ui.StepSeconds(0.8f);
        EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
        return *QuestsScreen::Instance();
    }
    // The price the market's row of `product` shows, entered from the map.
    std::string MarketPrice(Products product)
    {
        // This leaves the game on the market, so a caller has to go back before it can use the
        // ribbon again.
        ui.Tap(*Ribbon().m_MarketButton);
        ui.StepSeconds(0.8f);
        EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
        MarketProductButton* row = MarketScreen::Instance()->GetProductButton(product, false);
        return row != nullptr ? row->m_SalesPrice->Text() : std::string();
    }
    // Finds a row by the quest it holds now. A reroll puts another quest into the same row, so an
    // ID looked up before it may no longer be found after it.
    QuestButton& Row(const std::string& questID)
    {
        for (QuestButton* row : QuestsScreen::Instance()->m_AllQuests) {
            if (row->m_Quest->GetID() == questID) {
                return *row;
            }
        }
        ADD_FAILURE() << "no row for " << questID;
        // A reference has to be returned even on failure; the first row lets the test run on,
        // already marked as failed. The list must not be empty.
        return *QuestsScreen::Instance()->m_AllQuests.front();
    }
    // Makes and sells logs as the market's buttons do, a storage-full at a time.
    void SellLogs(std::uint32_t count)
    {
        // SellLogs(250) makes and sells 100, 100 and then 50, so storage never has to take more
        // than 100 logs at once. A failed sale ends this helper, not the test that called it.
        for (std::uint32_t left = count; left > 0;) {
            const std::uint32_t now = std::min<std::uint32_t>(left, 100);
            ui.Play().AddProduct(Products::Logs, static_cast<std::int32_t>(now));
            ASSERT_TRUE(
                game_actions::Done(game_actions::Perform(actions::Sell{Products::Logs, now})));
            left -= now;
        }
    }
    void SpendAllGems()
    {
        Gameplay& game = ui.Play();
        // Takes exactly the count held, which leaves zero whatever a new game starts with.
        game.RemoveGems(game.GetPlayerGemCount(), identifiers::GemSpendPurpose::QuestReroll,
                        nullptr);
    }
    // Gives null when the handle holds no such window, which the tests use both to see that a
    // window opened and that it has closed.
    template <class T> T* Window(ui::WidgetHandle<>& handle)
    {
        return FindWindowPart<T>(handle.Get());
    }
    // Null while no question is open, so the tests assert on it before they use its buttons.
    ConfirmationWindow* Confirmation()
    {
        return dynamic_cast<ConfirmationWindow*>(
            ScreenSystem::Instance()->m_ConfirmationWindow.Get());
    }
    QuickBoostSlot& Slot(int i) { return *ui.Play().m_BoostsAndUpgrades.GetBoostSlot(i); }

    world_map_test::Game ui;
};

// The claim is judged from outside the castle: the rod's price is read on the market before and
// after, and the sales in between finish the quest that raises it.
TEST_F(CastlePlay, AQuestFinishedBySellingIsClaimedAndRaisesTheMarketsPrice)
{
    // A fishing rod waits in storage: its price on the market shows the claim.
    ui.Play().AddProduct(Products::FishingRod, 1);
    const std::string priceBefore = MarketPrice(Products::FishingRod);
    // Comparing with the database's price shows that the row follows the live sale price, so a
    // later change in the text means the price itself changed.
    EXPECT_EQ(priceBefore, Gameplay::FormatMoneyString(
                               Database::Instance()->GetProductSalePrice(Products::FishingRod)));
    ui.Back();
    ui.StepSeconds(0.8f);
    QuestsScreen& castle = EnterCastle();
    ASSERT_EQ(castle.m_AllQuests.size(), 5u);
    QuestButton& row = Row("Sell_Logs00");
    EXPECT_EQ(row.m_QuestDescriptionLabel->Text(), "Sell 400 Logs");
    EXPECT_TRUE(row.m_RerollButton->IsVisible());
    EXPECT_FALSE(row.m_ClaimButton->IsVisible());
    EXPECT_EQ(row.m_RewardDescription_Access->AccessibleText(),
              "Reward: 5% higher sale prices for goods from Lumberyard");

    // 150 of 400 logs leaves the quest unfinished and the bar at 150 / 400 = 0.375.
    SellLogs(150);
    ui.StepSeconds(2.6f);
    EXPECT_EQ(row.m_Quest->GetQuestState(), QuestState::Default);
    EXPECT_EQ(row.m_QuestProgressTextLabel->Text(), row.m_Quest->GetProgressString());
    EXPECT_NEAR(row.m_QuestProgressBar->Value(), 150.0f / 400.0f, 1e-3f);
    EXPECT_EQ(row.m_ProgressDescription_Access->AccessibleText(),
              "Progress: " + row.m_Quest->GetProgressString_Access());

    // With the 150 before, this makes exactly 400, so reaching the target is enough and nothing
    // needs to go past it.
    SellLogs(250);
    ui.StepSeconds(2.6f);
    EXPECT_EQ(row.m_Quest->GetQuestState(), QuestState::Done);
    EXPECT_TRUE(row.m_ClaimButton->IsVisible());
    EXPECT_TRUE(row.m_CompletedMarker->IsVisible());
    // The row offers one action at a time: reroll while the quest runs, claim once it is done, and
    // neither after the claim.
    EXPECT_FALSE(row.m_RerollButton->IsVisible());

    // The row's card opens the quest's window, which says the reward is ready.
    ui.Tap(*row.m_QuestDescriptionLabel);
    ui.StepSeconds(0.4f);
    auto* info = Window<QuestInfoWindow>(ScreenSystem::Instance()->m_QuestWindow);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_StatusLabel->Text(), Localization::Get("Quest_ReadyToClaimReward"));
    EXPECT_EQ(info->m_RequirementDescription->Text(), "Sell 400 Logs");
    ui.Tap(*info->m_OkButton);
    ui.StepSeconds(0.6f);
    EXPECT_EQ(Window<QuestInfoWindow>(ScreenSystem::Instance()->m_QuestWindow), nullptr);

    // The result is dropped on purpose: this empties what the reader has said so far, so the check
    // after the claim sees only newer speech.
    ui.Said();
    ui.Tap(*row.m_ClaimButton);
    // No time is stepped after the tap, so the claim has to take effect within the tap itself, on
    // the quest and on the row alike.
    EXPECT_EQ(row.m_Quest->GetQuestState(), QuestState::Grandfathered);
    EXPECT_TRUE(row.m_ClaimedContainer->IsVisible());
    EXPECT_FALSE(row.m_ClaimButton->IsVisible());
    EXPECT_FALSE(row.m_RerollButton->IsVisible());
    EXPECT_FALSE(row.m_QuestRewardLabel->IsVisible());
    EXPECT_TRUE(Contains(ui.Said(), "Reward claimed: 5% higher sale prices for goods from "
                                    "Lumberyard"));

    // Back on the map the castle's button counts the claim; the gold those sales brought
    // finished the nest-egg quest, so a reward still waits.
    ui.Back();
    ui.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_EQ(Ribbon().m_QuestAmountLabel->Text(), "1/5");
    EXPECT_TRUE(Ribbon().m_QuestWarningSprite->IsVisible());
    EXPECT_EQ(Ribbon().m_QuestsButton->AccessibleText(),
              Localization::Get("WorldMap_GoToQuests") +
                  ". Castle: 1 of 5 quests claimed. A reward is ready to claim.");
    const std::string priceAfter = MarketPrice(Products::FishingRod);
    // A changed text alone could be any price; the next check ties it to what the database now
    // gives with the reward counted in.
    EXPECT_NE(priceAfter, priceBefore);
    EXPECT_EQ(priceAfter, Gameplay::FormatMoneyString(
                              Database::Instance()->GetProductSalePrice(Products::FishingRod)));
}

// The same button is tapped twice, first with no gems and then with exactly one, so the gem is the
// only difference between the refusal and the question.
TEST_F(CastlePlay, ARerollIsRefusedWithoutGemsAndDoneWithOne)
{
    QuestsScreen& castle = EnterCastle();
    QuestButton& row = *castle.m_AllQuests.front();
    Quest* before = row.m_Quest;
    SpendAllGems();
    ASSERT_EQ(ui.Play().GetPlayerGemCount(), 0u);
    ui.Said();
    ui.Tap(*row.m_RerollButton);
    // A refusal shows as the row's animation and the spoken message. No question opens and the row
    // keeps the very same quest object.
    EXPECT_TRUE(row.m_NoGemsTween->IsPlaying());
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_TRUE(Contains(ui.Said(), Localization::Get("NotEnoughGems")));
    EXPECT_EQ(row.m_Quest, before);

    // One gem is the whole price: the count has to be back at zero after the reroll.
    ui.Play().AddGems(1, GemSource::Quest);
    ui.StepSeconds(0.5f);
    ui.Tap(*row.m_RerollButton);
    ui.StepSeconds(0.4f);
    ASSERT_NE(Confirmation(), nullptr);
    EXPECT_EQ(Confirmation()->m_HeadingLabel->Text(), Localization::Get("RerollQuest"));
    ui.Tap(*Confirmation()->m_OKButton_Right);
    ui.StepSeconds(0.8f);
    EXPECT_EQ(ui.Play().GetPlayerGemCount(), 0u);
    // The row object stays and only its quest pointer changes. The replaced quest still exists as
    // an inactive one, which is why `before` can be read here.
    EXPECT_NE(row.m_Quest, before);
    EXPECT_EQ(before->GetQuestState(), QuestState::Inactive);
    EXPECT_EQ(row.m_Quest->GetQuestState(), QuestState::Default);
    EXPECT_EQ(row.m_QuestDescriptionLabel->Text(), row.m_Quest->GetQuestDescription());
}

// Fills the four slots one after another and checks all of them after each start, so a boost that
// lands in the wrong slot or replaces an earlier one is caught at once.
TEST_F(CastlePlay, EachSlotRunsTheBoostChosenForIt)
{
    EnterCastle();
    std::vector<std::string> started;
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        // The screen's instance is asked for again on each pass, since the loop leaves the castle
        // and comes back every time.
        ui.Tap(*QuestsScreen::Instance()->m_BoostButtons[static_cast<std::size_t>(slot)]);
        ui.StepSeconds(0.8f);
        ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Boosts);
        BoostListEntry& entry =
            *BoostsScreen::Instance()->m_AllAvailableBoosts[static_cast<std::size_t>(slot)];
        // The ID is noted before the tap, because the tap leaves the boosts screen that the entry
        // belongs to.
        started.push_back(entry.m_Boost->GetID());
        ui.Tap(*entry.m_Container);
        ui.StepSeconds(0.8f);
        ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
        // After the pass for slot 1, for example, slots 0 and 1 must hold their own boosts while 2
        // and 3 are still empty.
        for (int i = 0; i <= slot; ++i) {
            ASSERT_TRUE(Slot(i).HasQuickBoost());
            EXPECT_EQ(Slot(i).GetQuickBoost()->GetID(), started[static_cast<std::size_t>(i)]);
        }
        for (int i = slot + 1; i < 4; ++i) {
            EXPECT_FALSE(Slot(i).HasQuickBoost());
        }
    }
    // With all four slots in use no further boost can be started.
    EXPECT_FALSE(ui.Play().m_BoostsAndUpgrades.IsBoostAvailable());
    EXPECT_EQ(ui.Play().GetUsedQuickBoostCount(), 4);
}

// Slot 2 is chosen while 0 and 1 are free, so a boost put simply into the first free slot would
// fail the test.
TEST_F(CastlePlay, ABoostStartsInTheChosenSlotRunsOutAndAnotherIsCancelled)
{
    QuestsScreen& castle = EnterCastle();
    EXPECT_EQ(castle.m_BoostButtons[2]->AccessibleText(),
              Localization::Get("Accessibility_BoostAvailable"));
    ui.Tap(*castle.m_BoostButtons[2]);
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Boosts);
    // The static index carries the chosen slot from the castle to the boosts screen. It is back at
    // -1 once a boost has started, meaning that no slot is being chosen.
    EXPECT_EQ(BoostsScreen::CurrentSlotIndex, 2);
    BoostsScreen& boosts = *BoostsScreen::Instance();
    ASSERT_FALSE(boosts.m_AllAvailableBoosts.empty());
    // Locked boosts come last and say what opens them.
    BoostListEntry& locked = *boosts.m_AllAvailableBoosts.back();
    EXPECT_FALSE(locked.m_Boost->IsUnlocked());
    EXPECT_TRUE(locked.m_LockIcon->IsVisible());
    ui.Tap(*locked.m_Container);
    // Tapping a locked boost starts nothing and stays on this screen, so the list can still be
    // used below.
    EXPECT_FALSE(Slot(2).HasQuickBoost());

    BoostListEntry& market = *boosts.m_AllAvailableBoosts[1];
    // The spoken text and the checks further down name this boost, so a changed list order stops
    // the test here.
    ASSERT_EQ(market.m_Boost->GetID(), "Boost_MarketDay");
    ui.Said();
    ui.Tap(*market.m_Container);
    EXPECT_TRUE(Contains(ui.Said(), "Boost started. It runs for 15 minutes."));
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    QuestsScreen& back = *QuestsScreen::Instance();
    EXPECT_EQ(Slot(2).GetQuickBoost()->GetID(), "Boost_MarketDay");
    EXPECT_FALSE(Slot(0).HasQuickBoost());
    BoostButton& button = *back.m_BoostButtons[2];
    EXPECT_EQ(BoostsScreen::CurrentSlotIndex, -1);
    EXPECT_TRUE(button.m_ActiveLayer->IsVisible());
    // Both sides are worked out with no time stepped between them, so the remaining seconds match
    // exactly.
    EXPECT_EQ(
        button.AccessibleText(),
        BoostButton::DurationSpeech(Slot(2).GetRemainingDurationInSeconds(), "Boost_MarketDay"));

    // Let it run down to its last seconds, then out.
    ui.Play().m_BoostsAndUpgrades.UpdateQuickBoosts(Slot(2).GetRemainingDurationInSeconds() - 1.0f);
    ui.Said();
    // About one second was left, so 1.5 seconds carry the boost past its end. The castle stays
    // open throughout, and the same button has to change layers by itself.
    ui.StepSeconds(1.5f);
    EXPECT_FALSE(Slot(2).HasQuickBoost());
    EXPECT_TRUE(button.m_EnabledLayer->IsVisible());
    EXPECT_FALSE(button.m_ActiveLayer->IsVisible());
    EXPECT_TRUE(Contains(ui.Said(), Localization::Get("Accessibility_BoostRunOut")));

    // Another in slot 0, cancelled through its window after the question.
    ui.Tap(*back.m_BoostButtons[0]);
    ui.StepSeconds(0.8f);
    ui.Tap(*BoostsScreen::Instance()->m_AllAvailableBoosts.front()->m_Container);
    ui.StepSeconds(0.8f);
    ASSERT_TRUE(Slot(0).HasQuickBoost());
    // A slot with a running boost opens that boost's window, where an empty one leads to the list
    // of boosts.
    ui.Tap(*QuestsScreen::Instance()->m_BoostButtons[0]);
    ui.StepSeconds(0.4f);
    auto* info = Window<BoostInfoWindow>(ScreenSystem::Instance()->m_BoostInfoWindow);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_Name->Text(), Localization::Get(Slot(0).GetQuickBoost()->GetID()));
    ui.Tap(*info->m_CancelBoostButton);
    ui.StepSeconds(0.4f);
    ASSERT_NE(Confirmation(), nullptr);
    // Asking is not yet cancelling: the boost runs on until the question is confirmed.
    EXPECT_TRUE(Slot(0).HasQuickBoost());
    ui.Said();
    ui.Tap(*Confirmation()->m_OKButton_Right);
    ui.StepSeconds(0.8f);
    EXPECT_FALSE(Slot(0).HasQuickBoost());
    EXPECT_TRUE(Contains(ui.Said(), "Boost canceled"));
    // Confirming closes the boost's window along with the question.
    EXPECT_EQ(Window<BoostInfoWindow>(ScreenSystem::Instance()->m_BoostInfoWindow), nullptr);
}

TEST_F(CastlePlay, TheMapRibbonsTellThePrincesssGiftAndWhereProductionStopped)
{
    // A new game: the first gift waits, green and blinking.
    ui.StepSeconds(0.3f);
    auto& ribbon = Ribbon();
    EXPECT_EQ(ribbon.m_PrincessTimerLabel->Text(), "00:00");
    // Full green without red marks a gift that is ready; once it is opened, the label has to show
    // full red and stop blinking.
    EXPECT_EQ(ribbon.m_PrincessTimerLabel->GetColor().g, 1.0f);
    EXPECT_EQ(ribbon.m_PrincessTimerLabel->GetColor().r, 0.0f);
    EXPECT_TRUE(ribbon.m_PrincesTimeTween->IsPlaying());
    EXPECT_EQ(ribbon.m_PrincessButton->AccessibleText(),
              Localization::Get("WorldMap_PrincessReady"));
    // The gift is opened through the game action, not the ribbon's button, so the ribbon has to
    // notice the change on its own.
    ASSERT_TRUE(game_actions::Done(game_actions::Perform(actions::OpenGift{})));
    ui.StepSeconds(0.3f);
    EXPECT_NE(ribbon.m_PrincessTimerLabel->Text(), "00:00");
    EXPECT_EQ(ribbon.m_PrincessTimerLabel->GetColor().r, 1.0f);
    EXPECT_FALSE(ribbon.m_PrincesTimeTween->IsPlaying());
    // The spoken text repeats the timer's label, so no time may be stepped between reading the
    // two.
    EXPECT_EQ(ribbon.m_PrincessButton->AccessibleText(),
              menu_text::Replace(Localization::Get("WorldMap_PrincessWait_XX"), "XX",
                                 ribbon.m_PrincessTimerLabel->Text()));

    // A lumberyard bought has a building with nothing chosen to make.
    auto* banner = dynamic_cast<RibbonBar*>(ScreenSystem::Instance()->m_RibbonBar.Get());
    ASSERT_NE(banner, nullptr);
    // Checked before the purchase, so that the warning seen later can only come from the new
    // lumberyard.
    EXPECT_FALSE(banner->m_WarningSprite->IsVisible());
    // Money is set directly to make the purchase affordable without having to earn it first.
    ui.Play().m_Money = 1'000'000;
    GameWorld::BuyLocation(DatabaseIdentifiers::LocationTypes::Lumberyard, true);
    ui.StepSeconds(0.6f);
    EXPECT_TRUE(banner->m_WarningSprite->IsVisible());
    EXPECT_NE(banner->m_Title->AccessibleText().find("Production stopped in Lumberyard"),
              std::string::npos)
        << banner->m_Title->AccessibleText();
}

TEST_F(CastlePlay, TheLocationsBellExplainsItselfUntilAQuestUnlocksIt)
{
    ui.Play().m_Money = 1'000'000;
    GameWorld::BuyLocation(DatabaseIdentifiers::LocationTypes::Lumberyard, true);
    GameWorld::EnterLocation(DatabaseIdentifiers::LocationTypes::Lumberyard);
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    // Drops what was read on entering the location, so the text found below was spoken after the
    // bell was tapped.
    ui.Said();
    ui.Tap(*LocationScreen::Instance()->m_RefreshAllButton);
    ui.StepSeconds(0.4f);
    auto* info = Window<RefreshAllInfoWindow>(ScreenSystem::Instance()->m_RefreshAllInfoWindow);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_HeaderLabel->Text(), Localization::Get("RefreshAll"));
    // It opens on its text, read aloud.
    EXPECT_TRUE(Contains(ui.Said(), Localization::Get("RefreshAll_Info")));
    ui.Tap(*info->m_OkButton);
    ui.StepSeconds(0.6f);
    // The handle itself has to be empty here, which says more than that the window is hidden.
    EXPECT_EQ(ScreenSystem::Instance()->m_RefreshAllInfoWindow.Get(), nullptr);
}

// Goes only as far as the window opening; nothing is confirmed, so the game is not restarted.
TEST_F(CastlePlay, TheRestartButtonOpensTheRestartWindow)
{
    QuestsScreen& castle = EnterCastle();
    ui.Tap(*castle.m_RestartButton);
    ui.StepSeconds(0.4f);
    EXPECT_NE(ScreenSystem::Instance()->m_ResetGameWindow.Get(), nullptr);
}

TEST_F(CastlePlay, TheUpgradesFollowAClaimAndTheirGroupsFold)
{
    QuestsScreen& castle = EnterCastle();
    ui.Tap(*castle.m_UpgradesButton);
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Upgrades);
    // Nothing owned and nothing claimed: the general values alone.
    UpgradesScreen& upgrades = *UpgradesScreen::Instance();
    // Asserted, not merely expected, because the next line takes the first group by index.
    ASSERT_EQ(upgrades.m_AllUpgrades.size(), 1u);
    UpgradeButton& general = *upgrades.m_AllUpgrades[0];
    EXPECT_EQ(general.m_QuestDescription->Text(), Localization::Get("General_Upgrades"));
    EXPECT_TRUE(general.m_IsOpen);
    EXPECT_EQ(general.m_AllEntries[3]->AccessibleText(), "Boost slots: 4");

    // A group closes after its fold and opens again at once.
    ui.Tap(*general.m_TitleButton);
    // Folding takes time, so the entries are hidden only after this step. Opening shows them
    // within the tap, which is why nothing is stepped after the second one.
    ui.StepSeconds(0.4f);
    EXPECT_FALSE(general.m_IsOpen);
    EXPECT_FALSE(general.m_AllEntries[0]->IsVisible());
    ui.Tap(*general.m_TitleButton);
    EXPECT_TRUE(general.m_AllEntries[0]->IsVisible());

    ui.Back();
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    // Sold from the castle, because the row to claim is looked up on that screen.
    SellLogs(400);
    ui.StepSeconds(2.6f);
    ui.Tap(*Row("Sell_Logs00").m_ClaimButton);
    ui.Tap(*QuestsScreen::Instance()->m_UpgradesButton);
    ui.StepSeconds(0.8f);
    // The claim's location now has something to show, though the player owns none of it.
    ASSERT_EQ(UpgradesScreen::Instance()->m_AllUpgrades.size(), 2u);
    // The general group keeps index 0 and the location's group follows it. It starts closed,
    // unlike the general one, so it has to be tapped before its entries can be seen.
    UpgradeButton& lumberyard = *UpgradesScreen::Instance()->m_AllUpgrades[1];
    EXPECT_EQ(lumberyard.m_QuestDescription->Text(), "Lumberyard");
    EXPECT_FALSE(lumberyard.m_IsOpen);
    ui.Tap(*lumberyard.m_TitleButton);
    EXPECT_TRUE(lumberyard.m_AllEntries[1]->IsVisible());
    // The claimed 5% comes on top of the normal 100%.
    EXPECT_EQ(lumberyard.m_AllEntries[1]->AccessibleText(), "Sale prices: 105%");
}

// --- by keyboard alone

class CastleKeys : public CastlePlay {
protected:
    bool TabTo(const std::string& prefix) { return player.TabTo(prefix); }
    // Controls are named by the start of their spoken text, so a test need not spell out a reward
    // or a remaining time in full. The overload below sends a bare key to whatever has the focus.
    bool Press(const std::string& prefix) { return player.Activate(prefix); }
    void Press(SDL_Keycode key) { ui.Press(key); }

    // Built on the fixture's own game, which exists by then because base members are constructed
    // first.
    ui_test::KeyboardPlayer<world_map_test::Game> player{ui};
};

// Walks through the same steps as the pointer tests in one game, so each part starts from what the
// last one left: the claim made first is what gives the lumberyard its group in the upgrades at
// the end.
TEST_F(CastleKeys, ClaimRerollBoostCancelAndUpgradesWithoutAPointer)
{
    ASSERT_TRUE(Press(Localization::Get("WorldMap_GoToQuests")));
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);

    SellLogs(400);
    ui.StepSeconds(2.6f);
    ASSERT_TRUE(Press("Claim: 5% higher sale prices"));
    EXPECT_EQ(Row("Sell_Logs00").m_Quest->GetQuestState(), QuestState::Grandfathered);
    EXPECT_TRUE(Contains(ui.Said(), "Reward claimed: 5% higher sale prices for goods from "
                                    "Lumberyard"));

    // A reroll with a gem: the question, then Enter on its OK.
    const std::uint32_t gems = ui.Play().GetPlayerGemCount();
    ASSERT_TRUE(Press(Localization::Get("Accessibility_RerollQuest")));
    ui.StepSeconds(0.4f);
    ASSERT_NE(Confirmation(), nullptr);
    // The question is read when Tab reaches it; Enter answers on the focused OK.
    ASSERT_TRUE(TabTo(Localization::Get("RerollQuestConfirmation")));
    ASSERT_TRUE(TabTo(Localization::Get("OK")));
    Press(SDLK_RETURN);
    ui.StepSeconds(0.8f);
    // The question opens only when there is a gem to spend, so `gems` is at least 1 and the
    // unsigned subtraction cannot wrap.
    EXPECT_EQ(ui.Play().GetPlayerGemCount(), gems - 1);

    // A boost in the first free slot, then Escape back out of nothing.
    ASSERT_TRUE(Press(Localization::Get("Accessibility_BoostAvailable")));
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Boosts);
    ASSERT_TRUE(Press(Localization::Get("Boost_MarketDay")));
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    const int slot = BoostsScreen::CurrentSlotIndex;
    EXPECT_EQ(slot, -1);
    // All slots were free, so the first button with the matching text belongs to slot 0.
    ASSERT_TRUE(Slot(0).HasQuickBoost());

    // Its window, cancel, confirm.
    ASSERT_TRUE(Press("Boost running"));
    ui.StepSeconds(0.4f);
    ASSERT_TRUE(Press(Localization::Get("Boost_Cancel")));
    ui.StepSeconds(0.4f);
    ASSERT_NE(Confirmation(), nullptr);
    // No Tab comes before this Enter, so the question has to open with its OK already focused.
    Press(SDLK_RETURN);
    ui.StepSeconds(0.8f);
    EXPECT_FALSE(Slot(0).HasQuickBoost());
    EXPECT_TRUE(Contains(ui.Said(), "Boost canceled"));

    // The upgrades, read entry by entry; Escape goes back to the castle.
    ASSERT_TRUE(Press(Localization::Get("Accessibility_OpenUpgrades")));
    ui.StepSeconds(0.8f);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Upgrades);
    ASSERT_TRUE(TabTo("Boost slots: 4"));
    // The spoken text includes whether the group is closed, so this also checks that it starts
    // that way. Its entries can be reached by Tab only once it is open.
    ASSERT_TRUE(Press("Lumberyard, closed"));
    EXPECT_TRUE(TabTo("Sale prices: 105%"));
    // Escape does here what going back does in the pointer tests, returning from the upgrades to
    // the castle.
    Press(SDLK_ESCAPE);
    ui.StepSeconds(0.8f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
}

} // namespace
