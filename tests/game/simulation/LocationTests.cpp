/*
 * Exercises one location at a time on a fresh headless game: its building list, its per-product
 * tally and its save and load. In a production step the buildings' finished goods are gathered in
 * the tally and then handed to the shared storage in product order, which decides who gets the
 * last free room. The tally is empty again after the step.
 */
#include "game/simulation/GameFixture.h"

namespace {

using P = Database::Products;
using L = Database::LocationTypes;

class LocationTest : public GameFixture {};

TEST_F(LocationTest, AnEmptyLocationReportsNothing)
{
    // CreateLocation gives a location without buildings, unlike Own, so index 0 is already out of
    // range and must give null, just as -1 does.
    Location& location = game().CreateLocation(L::Farm);
    EXPECT_FALSE(location.HasProductionErrors());
    EXPECT_EQ(location.GetAutomationCount(), 0);
    EXPECT_EQ(location.GetNetProductionRatio(), 0.0f);
    EXPECT_EQ(location.m_ModifiedProducts.size(), 33u);
    EXPECT_EQ(location.GetBuilding(0), nullptr);
    EXPECT_EQ(location.GetBuilding(-1), nullptr);
}

TEST_F(LocationTest, DeliveriesGoInAscendingProductOrderAndStopAtCapacity)
{
    // Equal production times let all four buildings finish within the single 5-second step, so
    // they compete for the same room.
    Record(P::Logs).m_ProductionTime = 5;
    Record(P::Timber).m_ProductionTime = 5;
    Own(L::Lumberyard);
    Location& location = *game().GetLocation(L::Lumberyard);
    location.AddNewBuilding();
    location.AddNewBuilding();
    location.AddNewBuilding();
    EXPECT_EQ(location.GetBuilding(4), nullptr);
    // Timber first in slot order, Logs after: the storage still takes Logs first.
    const P products[] = {P::Timber, P::Timber, P::Logs, P::Logs};
    for (int i = 0; i < 4; ++i) {
        location.GetBuilding(i)->SelectProduct(products[i]);
        EXPECT_EQ(location.GetBuilding(i)->m_Index, i);
        location.GetBuilding(i)->OnManual_ButtonPressed();
    }
    // Leaves room for three of the four finished goods: both Logs fit, then one Timber.
    Fill(P::Stone, game().GetStorage() - 3);
    location.UpdateProduction(5.0f);
    EXPECT_EQ(game().GetProductCountInStorage(P::Logs), 2.0f);
    EXPECT_EQ(game().GetProductCountInStorage(P::Timber), 1.0f);
    for (const std::int32_t tally : location.m_ModifiedProducts) {
        EXPECT_EQ(tally, 0);
    }
}

TEST_F(LocationTest, TallyIgnoresValuesOutsideTheProducts)
{
    Location& location = game().CreateLocation(L::Farm);
    // -1 and 33 lie just outside the 33 entries of the tally, one at each end.
    location.AddProduct(static_cast<P>(-1), 5);
    location.AddProduct(static_cast<P>(33), 5);
    location.AddProduct(P::Grain, 2);
    location.AddProduct(P::Grain, 3);
    EXPECT_EQ(location.m_ModifiedProducts[5], 5);
    location.UpdateProduction(0.0f); // clears the tally before its buildings run
    EXPECT_EQ(game().GetProductCountInStorage(P::Grain), 0.0f);
}

TEST_F(LocationTest, SaveAndLoadKeepEveryBuilding)
{
    Building& first = Own(L::Lumberyard);
    first.SelectProduct(P::Logs);
    first.MakeMachine();
    Location& location = *game().GetLocation(L::Lumberyard);
    location.AddNewBuilding().SelectProduct(P::Timber);
    const auto saved = location.Save();
    ASSERT_EQ(saved.size(), 2u);
    // Loads into the location that was just saved. The count stays at two, so loading replaces the
    // buildings and does not append to them.
    location.Load(saved);
    ASSERT_EQ(location.GetSlotCount(), 2);
    EXPECT_FALSE(location.GetBuilding(0)->IsManual());
    EXPECT_EQ(location.GetBuilding(1)->GetProduct(), P::Timber);
    EXPECT_EQ(location.GetAutomationCount(), 1);
    EXPECT_GT(location.GetNetProductionRatio(), 0.0f);
}

} // namespace
