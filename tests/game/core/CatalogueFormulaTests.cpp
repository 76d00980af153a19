/*
 * Checks the numbers the catalogue derives for prices, times, counts and durations once claimed
 * rewards and running boosts are taken into account. Each test writes its modifiers through
 * claimed() or RunBoost() and reads the outcome back through db(). Modifiers pile up within a
 * test, so later expectations depend on the lines before them and can't be reordered freely. Where
 * a value is missing, the fallback and its log line are checked instead.
 */
#include "engine/testing/LogCapture.h"
#include "game/simulation/GameFixture.h"

#include <algorithm>

namespace {

using P = Database::Products;
using L = Database::LocationTypes;
using R = BoostBase::RewardType;

class CatalogueFormulaTest : public GameFixture {
protected:
    // Returns the live sums by reference, so a modifier added here shows in the next db() query
    // without a refresh step.
    BoostManagement::SPreCalculatedModifiers& claimed()
    {
        return game().m_BoostsAndUpgrades.m_PrecalculatedRewards;
    }
};

TEST_F(CatalogueFormulaTest, NeutralModifiersGiveTheBaseValues)
{
    EXPECT_FLOAT_EQ(db().GetAutomationDurationInSecs(), 600.5f);
    EXPECT_EQ(db().GetBoostDurationInMin(), 15);
    EXPECT_EQ(game().GetBagOfGoldBoostValue(), 200u);
    EXPECT_EQ(db().GetProductionCount(P::Logs), 1);
    // The stored figure is not the price itself: 10 in the record comes out as 105.
    Record(P::Logs).m_ProductSalePrice = 10;
    EXPECT_EQ(db().GetProductSalePrice(P::Logs), 105u);
}

TEST_F(CatalogueFormulaTest, SalePriceCombinesLocationGlobalAndPunchCard)
{
    // A modifier at None reaches each location, while the boost below is tied to the farm. The two
    // multiply: adding them would give 50 x 2.1 = 105 instead of 110. The final step goes strictly
    // upwards to a multiple of five, so 110 becomes 115 rather than staying put.
    claimed().AddPercentageModifier(R::SalesPrice, L::None, 10);
    RunBoost(R::SalesPrice, 100, L::Farm);
    EXPECT_EQ(db().GetProductSalePrice(P::Meat), 115u); // 50 x 2 x 1.1 = 110, rounded up a step
    EXPECT_EQ(db().GetProductSalePrice(P::Salt),
              135u); // 120 x 1.1 = 132: the farm boost is not here

    const EventSubscription stamps = // x 1.1 on top
        game().Questions().PunchCardStampLevel.Install([] { return 5; });
    EXPECT_EQ(db().GetProductSalePrice(P::Salt), 150u); // 132 x 1.1 = 145.2 -> 145, a step up
}

TEST_F(CatalogueFormulaTest, SalePriceTiesGoToTheEvenNeighbour)
{
    // Both prices end in exactly one half. Rounding halves upwards would give 13 for the first, so
    // this pins ties to even. Prices this small also skip the step to a multiple of five.
    RunBoost(R::SalesPrice, 25, L::Lumberyard);
    EXPECT_EQ(db().GetProductSalePrice(P::Logs), 12u);   // 12.5
    EXPECT_EQ(db().GetProductSalePrice(P::Timber), 38u); // 37.5
}

TEST_F(CatalogueFormulaTest, RecipePriceTakesPercentOffAndNeverDropsBelowOne)
{
    EXPECT_EQ(db().GetProductRecipePrice(P::Timber), 400u);
    // The flat amount is read as percent off: 400 less 25 % is 300. The amount at None below is
    // added to it, not multiplied, so 25 + 75 takes off the full 100 % and the lower bound of 1
    // applies. The ladder has just the 75 from None, which leaves 625 before rounding.
    claimed().AddFlatModifier(R::RecipeCost, P::Timber, 25);
    EXPECT_EQ(db().GetProductRecipePrice(P::Timber), 300u);
    claimed().AddFlatModifier(R::RecipeCost, P::None, 75);
    EXPECT_EQ(db().GetProductRecipePrice(P::Timber), 1u);
    EXPECT_EQ(db().GetProductRecipePrice(P::Ladder), 600u); // 25 % of 2500, rounded down

    Record(P::Ladder).m_RecipePrice = 40;
    claimed().AddFlatModifier(R::RecipeCost, P::Ladder, 24); // 99 % off: floor(0.4) = 0
    EXPECT_EQ(db().GetProductRecipePrice(P::Ladder), 1u);
}

TEST_F(CatalogueFormulaTest, ProductionTimeAndCountFollowTheirModifiers)
{
    EXPECT_FLOAT_EQ(db().GetProductionTime(P::Logs), 4.0f);
    // 4 seconds less 90 % would be 0.4, so the expected 1.0 is a lower bound. Grain is made
    // elsewhere and keeps its time.
    RunBoost(R::ProductionSpeed, -90, L::Lumberyard);
    EXPECT_FLOAT_EQ(db().GetProductionTime(P::Logs), 1.0f);
    EXPECT_FLOAT_EQ(db().GetProductionTime(P::Grain), 5.0f);
    // Output is added, 1 + 2 = 3, and is tied to the product: timber shares the lumberyard but
    // stays at 1.
    RunBoost(R::ProductionOutput, 2, L::None, P::Logs);
    EXPECT_EQ(db().GetProductionCount(P::Logs), 3);
    EXPECT_EQ(db().GetProductionCount(P::Timber), 1);

    // With its record gone, grain must get a harmless default from each query. It still turns up
    // in the list for None, so that list is built from the product numbers and not from the
    // records. Erasing also moves records, so no reference into m_Products may be kept across this
    // line.
    std::erase_if(db().m_Products, [](const ProductData& d) { return d.m_Product == P::Grain; });
    EXPECT_FLOAT_EQ(db().GetProductionTime(P::Grain), 1.0f);
    EXPECT_EQ(db().GetProductSalePrice(P::Grain), 0u);
    EXPECT_EQ(db().GetProductName(P::Grain), "<Product Not Found>");
    EXPECT_EQ(db().GetProductSpriteName(P::Grain), "ReplaceMe");
    EXPECT_EQ(db().GetProductListForDepartment(L::None), (std::vector<P>{P::None, P::Grain}));
}

TEST_F(CatalogueFormulaTest, BuildingPriceCountsBeyondTheFreeBuildings)
{
    EXPECT_EQ(db().GetBuildingPrice(L::Lumberyard), 0); // not owned: index -1
    Own(L::Lumberyard);
    EXPECT_EQ(db().GetBuildingPrice(L::Lumberyard), 200); // first table entry 40, times 5
    game().AddNewSlot(L::Lumberyard);
    EXPECT_EQ(db().GetBuildingPrice(L::Lumberyard), 400);

    game().AddNewSlot(L::Lumberyard); // third building: entry 150
    // The location's own factor and the one at None multiply. Rounding comes before the times 5:
    // 52 x 5 would be 260, not 250.
    claimed().AddPercentageModifier(R::BuildingCosts, L::Lumberyard, -30);
    RunBoost(R::BuildingCosts, -50, L::None);
    EXPECT_EQ(db().GetBuildingPrice(L::Lumberyard), 250); // floor(150 x 0.7 x 0.5) = 52 -> 50, x 5
}

TEST_F(CatalogueFormulaTest, MissingPriceTableIsLoggedAndFree)
{
    std::erase_if(db().m_DepartmentPriceTables,
                  [](const DepartmentPriceTable& t) { return t.m_Location == L::Farm; });
    // A location without a building is free as well, so a price of 0 proves little here. The two
    // log lines, one for each query, show that the table was missed.
    engine::testing::LogCapture log;
    EXPECT_EQ(db().GetBuildingPrice(L::Farm), 0);
    EXPECT_EQ(db().GetAutomationPrice(L::Farm), 0u);
    EXPECT_EQ(log.Count(engine::log::Level::Error,
                        "[Database] Could not find price table for department 'Farm'"),
              2);
}

TEST_F(CatalogueFormulaTest, AutomationPriceUsesOnlyTheLocationsOwnFactor)
{
    EXPECT_EQ(db().GetAutomationPrice(L::Lumberyard), 7500u);
    // Unlike building prices, automation ignores both the reward and the boost at None. The
    // location's own -20 % then gives 7500 x 0.8 = 6000.
    claimed().AddPercentageModifier(R::AutomationCosts, L::None, -50);
    RunBoost(R::AutomationCosts, -50, L::None);
    EXPECT_EQ(db().GetAutomationPrice(L::Lumberyard), 7500u);
    claimed().AddPercentageModifier(R::AutomationCosts, L::Lumberyard, -20);
    EXPECT_EQ(db().GetAutomationPrice(L::Lumberyard), 6000u);
}

TEST_F(CatalogueFormulaTest, AutomationGemPriceGrowsPerTenAutomatedBuildings)
{
    Building& first = Own(L::Lumberyard);
    first.SelectProduct(P::Logs);
    // Pairs of automated buildings and gems, chosen around the steps. They fit 1 + n / 10 with
    // ties to even: 5 gives 0.5 -> 0, so 1 gem, 15 gives 1.5 -> 2, so 3, and 25 gives 2.5 -> 2, so
    // 3 again. Counts must ascend, as the loop below can't take a machine away.
    const std::vector<std::pair<int, unsigned>> table{{0, 1},  {4, 1},  {5, 1},  {6, 2},
                                                      {14, 2}, {15, 3}, {25, 3}, {26, 4}};
    Location& location = *game().GetLocation(L::Lumberyard);
    for (const auto& [automated, gems] : table) {
        while (location.GetAutomationCount() < automated) {
            // Buildings are automated in order, so the count is also the index of the first one
            // without a machine. Null means all of them have one and another building is needed.
            Building* next = location.GetBuilding(location.GetAutomationCount());
            if (next == nullptr) {
                next = &location.AddNewBuilding();
            }
            next->MakeMachine();
        }
        EXPECT_EQ(db().GetAutomationPrice_Gems(L::Lumberyard), gems) << automated;
    }
}

TEST_F(CatalogueFormulaTest, LocationPrices)
{
    // A new player must be able to afford the first location.
    EXPECT_LE(db().GetLocationPrice(L::Lumberyard),
              static_cast<std::int32_t>(game().m_StartingMoney));
    EXPECT_EQ(db().GetLocationPrice(L::City), 0);
    const std::vector<std::pair<L, unsigned>> gems{
        {L::Farm, 5},     {L::Lumberyard, 1}, {L::Blacksmith, 20}, {L::Furnace, 15},
        {L::Jeweler, 35}, {L::Workshop, 30},  {L::Quarry, 10},     {L::Mine, 25}};
    for (const auto& [location, price] : gems) {
        EXPECT_EQ(db().GetLocationPrice_Gems(location), price);
    }
    // Opened after the loop so that it counts the city's query alone. The fallback of 5 equals the
    // farm's real price, so the log line is what tells them apart.
    engine::testing::LogCapture log;
    EXPECT_EQ(db().GetLocationPrice_Gems(L::City), 5u);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "No gem price set up for this location City"),
              1);
}

TEST_F(CatalogueFormulaTest, DurationsFollowTheirFlatModifiers)
{
    // The modifier counts in minutes while the result is in seconds: 600.5 + 5 x 60 = 900.5.
    claimed().AddFlatModifier(R::AutomationDuration, P::Wool,
                              5); // counted at None whatever it names
    EXPECT_FLOAT_EQ(db().GetAutomationDurationInSecs(), 900.5f);
    RunBoost(R::QuickBoostDuration, 5);
    EXPECT_EQ(db().GetBoostDurationInMin(), 20);
}

TEST_F(CatalogueFormulaTest, LookupsFallBackWithoutData)
{
    EXPECT_EQ(db().GetDefaultBuildingCount(L::City), 1);
    EXPECT_FALSE(db().DepartmentRequiresRecipes(L::City));
    EXPECT_TRUE(db().DepartmentRequiresRecipes(L::Furnace));
    EXPECT_EQ(db().GetProductLocation(P::None), L::None);
    EXPECT_TRUE(db().GetIngredientsForProduct(P::Logs).empty());
    EXPECT_EQ(db().GetIngredientsForProduct(P::Metal).size(), 2u);
    EXPECT_EQ(db().GetQuickBoostByID("no such boost"), nullptr);
    EXPECT_EQ(db().GetHomesteadLevelPrice(-1), nullptr);
    // None gives its bare name without the FlavorText_ prefix, and ContentTest likewise asks for
    // no such key for number 0.
    EXPECT_EQ(db().GetLocationDescription(L::None), "None");
    EXPECT_EQ(db().GetLocationDescription(L::Farm), "FlavorText_Farm");
    EXPECT_EQ(db().GetProductionSFXForLocation(L::Lumberyard), "production_lumberyard");
    EXPECT_EQ(db().GetProductionSFXForLocation(L::Mine), "production_default");
}

} // namespace
