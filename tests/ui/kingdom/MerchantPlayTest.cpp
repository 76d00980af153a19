// The merchant's stall as a player finds it: a stored order read row by row (by keyboard, with
// the reader), and without an order the offer panel waiting for a merchant token.
#include "core/Localization.h"
#include "persistence/OnlineServices.h"
#include "ui/KeyboardPlayer.h"
#include "ui/screens/merchant/MerchantScreen.h"
#include "ui/toolkit/Slider.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using ui_test::StartsWith;

// Enters the stall directly instead of tapping the map. Orders and goods a test wants to see on
// opening are set before this call. The check is an EXPECT because gtest's ASSERT macros only work
// in functions returning void.
MerchantScreen& OpenMerchant(Game& game)
{
    GameWorld::EnterLocation(LocationTypes::Merchant);
    game.Step(40);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Merchant);
    return *MerchantScreen::Instance();
}

TEST(MerchantPlay, AStoredOrderShowsWhatIsStillWanted)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    Merchant::MerchantQuest order;
    order.Tasks = {
        {Products::Logs, 700, 0}, {Products::Timber, 2500, 2500}, {Products::Grain, 9000, 100}};
    OnlineServices::SetMerchantQuestJSON(order.ToJson());
    game.Play().AddProduct(Products::Logs, 120);
    ui_test::KeyboardPlayer<world_map_test::Game> player(game);

    MerchantScreen& screen = OpenMerchant(game);
    EXPECT_TRUE(screen.m_SalesContainer->IsVisible());
    EXPECT_FALSE(screen.m_NewOfferContainer->IsVisible());
    struct Row {
        std::string wanted;
        bool checked;
    };
    // What is still wanted is the amount less what was sold: 700 - 0 = 700, 2500 - 2500 = 0, and
    // 9000 - 100 = 8900, shown with a thousands separator. The finished row swaps its label for
    // the check mark, so its "0" is never compared.
    const std::vector<Row> rows{{"700", false}, {"0", true}, {"8,900", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Adds the row index to a failure message, since all rows share the same checks.
        SCOPED_TRACE(i);
        const DealSlider& row = *screen.m_TaskContainers[i];
        EXPECT_EQ(row.m_WantedLabel->IsVisible(), !rows[i].checked);
        EXPECT_EQ(row.m_CheckMark->IsVisible(), rows[i].checked);
        if (!rows[i].checked) {
            EXPECT_EQ(row.m_WantedLabel->Text(), rows[i].wanted);
        }
    }
    // The reader goes row by row: product, what is wanted, what the storage holds.
    const std::string logs = game.Catalogue().GetProductName(Products::Logs);
    ASSERT_TRUE(player.TabTo(logs + ": "));
    // One focus text has to carry both numbers: the 700 still wanted and the 120 logs added to the
    // storage above.
    EXPECT_NE(player.Focus().find("700"), std::string::npos) << player.Focus();
    EXPECT_NE(player.Focus().find("120"), std::string::npos) << player.Focus();
    const std::string timber = game.Catalogue().GetProductName(Products::Timber);
    ASSERT_TRUE(player.TabTo(timber + ": "));
    EXPECT_NE(player.Focus().find(Localization::Get("Merchant_Delivered")), std::string::npos);

    // Delivering is not open yet: the slider changes nothing.
    DealSlider& first = *screen.m_TaskContainers[0];
    // The far end of the slider picks 120, not 700: the choice stops at what the storage holds,
    // even though more is wanted.
    first.m_SaleSlider->SetValue(1.0f);
    EXPECT_EQ(first.ChosenAmount(), 120);
    first.OnSliderReleased();
    // Both sides of a delivery are checked: the storage keeps its 120 logs and the order still
    // counts 0 sold.
    EXPECT_EQ(game.Play().GetProductCountInStorage(Products::Logs), 120.0f);
    EXPECT_EQ(Merchant::GetActiveQuest()->Tasks[0].Sold, 0);

    game.Back();
    game.Step(40);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
}

TEST(MerchantPlay, WithoutAnOrderOrATokenTheOfferWaits)
{
    Game game;
    ASSERT_TRUE(game.ToMapView());
    // The order and the token balance sit behind static calls, not in the Game object, so the test
    // clears the one and asserts the other instead of presuming them. The later step to one token
    // relies on this start at 0.
    OnlineServices::SetMerchantQuestJSON("");
    ASSERT_EQ(OnlineServices::GetVirtualCurrencyAmount("MQ"), 0u);
    MerchantScreen& screen = OpenMerchant(game);
    EXPECT_TRUE(screen.m_NewOfferContainer->IsVisible());
    EXPECT_FALSE(screen.m_SalesContainer->IsVisible());
    EXPECT_FALSE(screen.m_NewOfferButton->IsEnabled());
    EXPECT_EQ(screen.m_GemCostLabel->Text(), "1");
    EXPECT_EQ(screen.m_TimerLabel->Text(),
              Localization::Get("Merchant_NewDealIn") + "\n00h 00m 00s");
    EXPECT_FALSE(screen.m_QuestAvailable);

    // A token arrives: the offer can be taken, and taking it waits for the merchant's answer.
    OnlineServices::ModifyVirtualCurrency("MQ", 1);
    // The screen is already open and is not refreshed by hand; two steps are enough for it to
    // notice the new balance.
    game.Step(2);
    EXPECT_TRUE(screen.m_NewOfferButton->IsEnabled());
    EXPECT_EQ(screen.m_TimerLabel->Text(), Localization::Get("Merchant_DealAvailable"));
    game.Tap(*screen.m_NewOfferButton);
    // Checked straight after the tap, while the request is still pending: the button is locked
    // against a second press and the dots stand where the cost of 1 was.
    EXPECT_TRUE(screen.m_WaitingForActivation);
    EXPECT_FALSE(screen.m_NewOfferButton->IsEnabled());
    EXPECT_EQ(screen.m_GemCostLabel->Text(), "...");
    // Undoes the +1 above, so the token is not left behind in the static state. The checks since
    // then are all EXPECTs, so a failed one still reaches this line.
    OnlineServices::ModifyVirtualCurrency("MQ", -1);
}

} // namespace
