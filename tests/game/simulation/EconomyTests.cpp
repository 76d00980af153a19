/*
 * Checks the bookkeeping of money, gems, storage, recipes, locations, buildings and boosts. Tests
 * begin with a new game of 1000 money and 200 storage, change it through the controller or by
 * setting fields, and compare the balances. Operations act at once, so frames are stepped for the
 * bag of gold alone, which pays over time. Many expectations are a starting amount minus a price,
 * so a changed price or default shows up here. The recorder supplies the analytics events.
 */
#include "game/simulation/GameFixture.h"

#include <functional>
#include <limits>

namespace {

using P = Database::Products;
using L = Database::LocationTypes;

class EconomyTest : public GameFixture {};

TEST_F(EconomyTest, ANewGameStartsWithTheDefaults)
{
    EXPECT_EQ(game().GetMoney(), 1000u);
    EXPECT_EQ(game().GetStorage(), 200);
    EXPECT_EQ(game().m_ProductsInStorage.size(), 33u);
    EXPECT_EQ(game().m_ProductsSold.size(), 33u);
    EXPECT_TRUE(game().m_AllLocations.empty());
    EXPECT_EQ(game().m_BoostsAndUpgrades.GetBoostSlotCount(), 4);
    EXPECT_EQ(game().GetStorageUsageString(), "0/200");
    // Without an answer for the homestead level the capacity is 200; level 0 already counts as a
    // homestead and adds 20.
    const EventSubscription level = game().Questions().HomesteadLevel.Install([] { return 0; });
    EXPECT_EQ(game().GetStorage(), 220);
}

TEST_F(EconomyTest, StorageTakesWhatFitsAndGivesWhatIsThere)
{
    struct Step {
        P product;
        int change;
        int stored;
        int used;
    };
    // The steps build on each other. After 199 Stone there is room for one of five Logs, and the
    // next five find none. Taking ten Logs removes the single one there, so the used count drops
    // by 1 and not by 10.
    const Step steps[] = {{P::Stone, 199, 199, 199},
                          {P::Logs, 5, 1, 200},
                          {P::Logs, 5, 1, 200},
                          {P::Logs, -10, 0, 199},
                          {P::Stone, -4, 195, 195}};
    for (const Step& s : steps) {
        game().AddProduct(s.product, s.change);
        EXPECT_EQ(game().GetProductCountInStorage(s.product), static_cast<float>(s.stored));
        EXPECT_EQ(game().m_StorageUsed, s.used);
    }
    EXPECT_FALSE(game().IsStorageFull());
    // 40 lies outside the 33 products: nothing is stored, and the used count must not move either.
    game().AddProduct(static_cast<P>(40), 3);
    EXPECT_EQ(game().GetProductCountInStorage(static_cast<P>(40)), 0.0f);
    EXPECT_EQ(game().m_StorageUsed, 195);
}

struct StoragePriceCase {
    int extensionsBought;
    int price;
};

class StoragePriceTest : public EconomyTest,
                         public ::testing::WithParamInterface<StoragePriceCase> {};

TEST_P(StoragePriceTest, EachExtensionCostsMore)
{
    // The price depends on the m_Storage field, where 100 stands for no extension; three
    // extensions make 400.
    game().m_Storage = 100 + 100 * GetParam().extensionsBought;
    EXPECT_EQ(game().GetStoragePrice(), GetParam().price);
}

// The row with -3 sets the field below its starting value and must still get the first price, not
// a read before the start of the price list.
INSTANTIATE_TEST_SUITE_P(Table, StoragePriceTest,
                         ::testing::Values(StoragePriceCase{0, 1750}, StoragePriceCase{3, 10000},
                                           StoragePriceCase{7, 75000}, StoragePriceCase{8, 91000},
                                           StoragePriceCase{9, 100000},
                                           StoragePriceCase{10, 120000},
                                           StoragePriceCase{-3, 1750}));

TEST_F(EconomyTest, BuyingStorageRaisesCapacityAndCharges)
{
    game().m_Money = 5000;
    game().BuyStorage();
    // 5000 - 1750 = 3250, so the price is fixed before the capacity grows; afterwards the next
    // one, 2750, applies.
    EXPECT_EQ(game().GetMoney(), 3250u);
    EXPECT_EQ(game().GetStorage(), 300);
    EXPECT_EQ(game().GetStoragePrice(), 2750);
    ASSERT_EQ(recorder().CountEvents("StorageSize"), 1);
    // The event carries the capacity from before the purchase, 200 and not 300.
    EXPECT_EQ(recorder().m_AnalyticsEvents[0].parameters.at("storage"), "200");
    EXPECT_EQ(recorder().CountEvents("StorageUpgrade"), 1);
}

TEST_F(EconomyTest, MoneyNeverGoesBelowZero)
{
    game().m_Money = 300;
    // Taking 500 from 300 ends at 0. The amount is unsigned, so without the limit it would wrap to
    // a huge fortune.
    game().ModifyMoney(-500);
    EXPECT_EQ(game().GetMoney(), 0u);
    game().ModifyMoney(250);
    game().ModifyMoney(0);
    EXPECT_EQ(game().GetMoney(), 250u);
    // Larger than a signed 32-bit number can hold, so the sum shows that the amount is not
    // narrowed on the way.
    game().ReceiveInvestment(4000000000u);
    EXPECT_EQ(game().GetMoney(), 4000000250u);
}

TEST_F(EconomyTest, MoneyStopsAtTheTopOfItsType)
{
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    Record(P::Logs).m_ProductSalePrice = 10;
    // Stock for the sale below; selling has to have something to sell.
    game().AddProduct(P::Logs, 5);
    const std::function<void()> earnings[] = {
        [&] { game().SellProduct(P::Logs, 1); },
        [&] { game().ModifyMoney(450); },
        [&] { game().ReceiveInvestment(4000000000u); },
    };
    for (const auto& earn : earnings) {
        // Set again before each way of earning, 10 below the maximum. Each one brings in more than
        // 10; without the limit, a sale at 105 would wrap to 94.
        game().m_Money = top - 10;
        earn();
        EXPECT_EQ(game().GetMoney(), top);
    }
}

TEST_F(EconomyTest, SellingAddsCountTimesPrice)
{
    Record(P::Logs).m_ProductSalePrice = 10; // sells for 105
    game().AddProduct(P::Logs, 5);
    game().SellProduct(P::Logs, 3);
    // Three at 105 each make 315. The sale also moves three units from the storage count to the
    // sold count.
    EXPECT_EQ(game().GetMoney(), 1000u + 315u);
    EXPECT_EQ(game().GetProductSold(P::Logs), 3);
    EXPECT_EQ(game().GetProductCountInStorage(P::Logs), 2.0f);
    // A product value below the valid range reads as nothing sold.
    EXPECT_EQ(game().GetProductSold(static_cast<P>(-2)), 0);
}

TEST_F(EconomyTest, RecipesAreBoughtAsOftenAsAsked)
{
    // Logs need no purchase, being a base product.
    EXPECT_TRUE(game().HasRecipe(P::Logs));
    EXPECT_FALSE(game().HasRecipe(P::Timber));
    game().BuyRecipe(P::Timber);
    // BuyRecipe does not look for an existing copy: a second call charges again and adds a second
    // entry, 1000 - 2 * 400 = 200. Callers that want one copy must check HasRecipe first.
    game().BuyRecipe(P::Timber);
    EXPECT_TRUE(game().HasRecipe(P::Timber));
    EXPECT_EQ(game().m_OwnedRecipes.size(), 2u);
    EXPECT_EQ(game().GetMoney(), 200u);
    EXPECT_EQ(recorder().CountEvents("BoughtRecipe_Timber"), 2);
}

TEST_F(EconomyTest, ClassificationOfLocationsAndProducts)
{
    // Value 0 is the odd one: it counts as a default department but is not owned.
    const std::vector<std::tuple<int, bool, bool>> locations{
        {0, true, false}, {1, true, true},  {2, true, true},  {3, false, false}, {10, false, false},
        {11, true, true}, {12, true, true}, {13, true, true}, {14, false, false}};
    for (const auto& [value, isDefault, owned] : locations) {
        const auto location = static_cast<L>(value);
        EXPECT_EQ(Gameplay::IsDefaultDepartment(location), isDefault) << value;
        EXPECT_EQ(game().OwnsLocation(location), owned) << value;
    }
    // Runs one step beyond the valid values 0 to 32 on both sides. Base products are every fourth
    // from 1 to 29, so 33 would continue the pattern and must be refused.
    for (int v = -1; v <= 33; ++v) {
        const bool base =
            v == 1 || v == 5 || v == 9 || v == 13 || v == 17 || v == 21 || v == 25 || v == 29;
        EXPECT_EQ(Gameplay::IsBaseProduct(static_cast<P>(v)), base) << v;
    }
}

TEST_F(EconomyTest, BuyingALocationWithMoneyGivesItsFirstBuilding)
{
    // The second argument chooses money over gems: 1000 - 500 = 500.
    game().BuyLocation(L::Lumberyard, true);
    EXPECT_EQ(game().GetMoney(), 500u);
    EXPECT_TRUE(game().OwnsLocation(L::Lumberyard));
    EXPECT_EQ(game().GetSlotCountForLocation(L::Lumberyard), 1);
    EXPECT_EQ(game().GetSlotCountForLocation(L::Farm), 0);
    EXPECT_EQ(game().GetLocation(L::Farm), nullptr);
    // A location is bought once: a second unlock changes nothing.
    game().UnlockLocationForPlayer(L::Lumberyard);
    // Unlocking City adds no entry either, so the list still holds just the lumberyard.
    game().UnlockLocationForPlayer(L::City);
    EXPECT_EQ(game().m_AllLocations.size(), 1u);
}

TEST_F(EconomyTest, BuyingALocationWithTooFewGemsChangesNothing)
{
    // One gem short of the price of 5. The attempt is still recorded as an event, but the waiting
    // flag has to be down again, or a later purchase could be blocked.
    host->Wallet().SetGemCount(4);
    game().BuyLocation(L::Farm, false);
    EXPECT_FALSE(game().OwnsLocation(L::Farm));
    EXPECT_FALSE(Gameplay::m_IsWaitingForLocationPurchase);
    EXPECT_EQ(game().GetPlayerGemCount(), 4u);
    ASSERT_EQ(recorder().CountEvents("GemSpending"), 1);
    EXPECT_EQ(recorder().m_AnalyticsEvents.back().parameters.at("purpose"), "3");

    // 4 + 1 = 5 gems pay for the farm exactly, leaving 0.
    game().AddGems(1, GemSource::Quest);
    game().BuyLocation(L::Farm, false);
    EXPECT_TRUE(game().OwnsLocation(L::Farm));
    EXPECT_EQ(game().GetPlayerGemCount(), 0u);
}

TEST_F(EconomyTest, BuildingsAndAutomationsAreCounted)
{
    Own(L::Lumberyard).SelectProduct(P::Logs);
    // Set after the lumberyard is obtained, so the balance shows the building's price alone: 1000
    // - 200 = 800.
    game().m_Money = 1000;
    game().BuyBuilding(L::Lumberyard);
    EXPECT_EQ(game().GetMoney(), 800u);
    EXPECT_EQ(game().GetSlotCountForLocation(L::Lumberyard), 2);
    game().AddAutomation(L::Lumberyard);
    // Works on the first of two buildings, so the automated count must be 1 and not the number of
    // slots.
    game().GetLocation(L::Lumberyard)->GetBuilding(0)->MakeMachine();
    EXPECT_EQ(game().GetBuildingsAutomated(), 1);
    EXPECT_EQ(game().GetAutomationCount(L::Lumberyard), 1);
    EXPECT_EQ(game().GetAutomationCount(L::Farm), 0);
}

TEST_F(EconomyTest, IngredientsAreCheckedForOneCycle)
{
    // Logs need nothing, so even an empty storage is enough. Metal needs two IronOre and one Coal,
    // and one of the two alone does not do.
    EXPECT_TRUE(game().HasIngredientsFroProductInStorage(P::Logs));
    EXPECT_FALSE(game().HasIngredientsFroProductInStorage(P::Metal));
    game().AddProduct(P::IronOre, 2);
    EXPECT_FALSE(game().HasIngredientsFroProductInStorage(P::Metal));
    game().AddProduct(P::Coal, 1);
    EXPECT_TRUE(game().HasIngredientsFroProductInStorage(P::Metal));
}

TEST_F(EconomyTest, RequirementsReadTheHoldings)
{
    using Req = BoostBase::RequirementType;
    // Builds a requirement from just the parts a check needs; location and product default to
    // None.
    const auto met = [&](Req type, int value, L location = L::None, P product = P::None) {
        return game().AreRequirementsMet(
            BoostBase::SRequirement(type, location, product, nullptr, value), false);
    };
    EXPECT_FALSE(met(Req::HaveDepartment, 0, L::Farm));
    EXPECT_TRUE(met(Req::MinSold, 1000));
    EXPECT_FALSE(met(Req::MinQuickBoostsUsed, 1));
    EXPECT_TRUE(met(Req::QuestCompleted, 0));
    game().UnlockLocationForPlayer(L::Farm);
    EXPECT_TRUE(met(Req::HaveDepartment, 0, L::Farm));
    // Grain is a base product and counts as a held recipe without being bought, while Meat does
    // not.
    EXPECT_TRUE(met(Req::HaveRecipe, 0, L::None, P::Grain));
    EXPECT_FALSE(met(Req::HaveRecipe, 0, L::None, P::Meat));
}

TEST_F(EconomyTest, StartingABoostCountsAndUpdatesQuests)
{
    const int before = recorder().m_QuestProgressUpdates;
    game().m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost(db().GetQuickBoosts().front().m_ID);
    EXPECT_EQ(game().GetUsedQuickBoostCount(), 1);
    EXPECT_EQ(recorder().m_QuestProgressUpdates, before + 1);
    // Starting a boost updates the quests at once and restarts the two-second wait, so the regular
    // update does not follow right behind it.
    EXPECT_FLOAT_EQ(game().m_QuestUpdateTimer, 2.0f);
    ASSERT_EQ(recorder().CountEvents("QuickBoostActivated"), 1);
    for (const auto& event : recorder().m_AnalyticsEvents) {
        if (event.name == "QuickBoostActivated") {
            // The event is filled in before the boost is counted, hence 0 here although the count
            // above is already 1.
            EXPECT_EQ(event.parameters.at("boostsUsed"), "0");
        }
    }
}

TEST_F(EconomyTest, BagOfGoldPaysExactlyItsAmount)
{
    const std::string id = db().GetQuickBoosts().front().m_ID; // the bag of gold
    // The test relies on the first boost of the list paying money; this stops it early if the
    // order changes.
    ASSERT_EQ(db().GetQuickBoosts().front().m_RewardType, BoostBase::RewardType::InstantMoney);
    game().m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost(id);
    // 0.7 s does not divide the 900 s evenly, so the portions are uneven and the last frame
    // overshoots. The sum must still be exactly 3000, with no rounding lost or added.
    host->SetFrameSeconds(0.7f);
    host->StepSeconds(901.0);
    EXPECT_EQ(game().GetMoney(), 1000u + 3000u);
    EXPECT_FALSE(game().m_BoostsAndUpgrades.GetBoostSlot(0)->HasQuickBoost());
}

} // namespace
