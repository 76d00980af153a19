// Whole games on the headless host: what a player does and what they would see.
#include "game/simulation/GameFixture.h"

namespace {

using P = Database::Products;
using L = Database::LocationTypes;

class ScenarioTest : public GameFixture {
protected:
    // Taps a building `perSecond` times a second for `seconds` of play.
    void TapFor(Building& building, double seconds, int perSecond)
    {
        // One press per frame, so the frame length sets the tapping rate: 30 seconds at 4 taps are
        // 120 frames of 0.25 s. The host keeps this frame length afterwards.
        host->SetFrameSeconds(1.0f / static_cast<float>(perSecond));
        const auto frames = static_cast<std::int64_t>(seconds * perSecond);
        for (std::int64_t i = 0; i < frames; ++i) {
            building.OnManual_ButtonPressed();
            host->StepFrames(1);
        }
    }
};

TEST_F(ScenarioTest, FirstGoodsAreSoldWithinAMinute)
{
    game().BuyLocation(L::Lumberyard, true);
    Building& building = *game().GetLocation(L::Lumberyard)->GetBuilding(0);
    building.SelectProduct(P::Logs);
    TapFor(building, 30.0, 4);
    const auto logs = static_cast<std::uint32_t>(game().GetProductCountInStorage(P::Logs));
    ASSERT_GT(logs, 0u);
    // Read after the tapping, with no frame before the checks, so the sale alone can change the
    // money.
    const std::uint64_t before = game().GetMoney();
    game().SellProduct(P::Logs, logs);
    EXPECT_EQ(game().GetMoney(), before + logs * db().GetProductSalePrice(P::Logs));
    EXPECT_EQ(game().GetProductCountInStorage(P::Logs), 0.0f);
}

TEST_F(ScenarioTest, AnAutomatedChainOfCraftedGoodsRunsForAnHour)
{
    // Quarry ore and coal feed a furnace that makes metal, all automated.
    game().m_Money = 10'000'000;
    game().BuyLocation(L::Quarry, true);
    game().BuyLocation(L::Furnace, true);
    // Only the ore recipe is bought; coal and metal are selected below without a purchase.
    game().BuyRecipe(P::IronOre);
    Location& quarry = *game().GetLocation(L::Quarry);
    // With the building that came with the quarry, these two make three slots, one for each entry
    // of quarryProducts.
    quarry.AddNewBuilding();
    quarry.AddNewBuilding();
    const P quarryProducts[] = {P::IronOre, P::IronOre, P::Coal};
    for (int i = 0; i < 3; ++i) {
        quarry.GetBuilding(i)->SelectProduct(quarryProducts[i]);
        // One automation is added for each building before it becomes a machine. Three here and
        // one for the furnace give the four expected at the end.
        game().AddAutomation(L::Quarry);
        quarry.GetBuilding(i)->MakeMachine();
    }
    Building& furnace = *game().GetLocation(L::Furnace)->GetBuilding(0);
    furnace.SelectProduct(P::Metal);
    game().AddAutomation(L::Furnace);
    furnace.MakeMachine();

    host->SetFrameSeconds(0.1f);
    for (int minute = 0; minute < 60; ++minute) {
        host->StepSeconds(60.0);
        // True at minutes 8, 17, 26, 35, 44 and 53, so the workers are refreshed six times, after
        // every nine minutes of play.
        if (minute % 9 == 8) { // the player drops by to refresh the workers
            for (Location* location : {&quarry, game().GetLocation(L::Furnace)}) {
                for (auto& building : location->m_AllBuildings) {
                    building->OnWorkerWakeUp_ButtonPressed(false, false);
                }
            }
        }
        const auto metal = static_cast<std::uint32_t>(game().GetProductCountInStorage(P::Metal));
        // Storage is shared by all products, so selling the metal each minute keeps it from
        // crowding out the ore and coal.
        game().SellProduct(P::Metal, metal);
    }
    EXPECT_GT(game().GetProductSold(P::Metal), 100);
    EXPECT_EQ(game().GetBuildingsAutomated(), 4);
    // A frame of 0.1 s has no exact binary value, so the summed time may drift a little; one
    // second is allowed.
    EXPECT_NEAR(game().GetTotalPlayTimeInSecs(), 3600, 1);
    EXPECT_LE(game().m_StorageUsed, game().GetStorage());
    int stored = 0;
    for (const std::int32_t count : game().m_ProductsInStorage) {
        EXPECT_GE(count, 0);
        stored += count;
    }
    // The used total is held apart from the counts per product. A change that reached only one of
    // them would show here.
    EXPECT_EQ(stored, game().m_StorageUsed);
}

// A simple player: taps the best building four times a second, sells what is stored, and buys
// the cheapest next step. Measures the pace the content is designed for.
TEST_F(ScenarioTest, AnActivePlayerReachesTheMilestonesInTime)
{
    host->SetFrameSeconds(0.25f);
    // -1 means not reached yet. The loop runs until both are set, or for 9,600 frames, which are
    // 40 minutes at 0.25 s.
    double secondLocationAt = -1.0, firstAutomationAt = -1.0;
    const L order[] = {L::Lumberyard, L::Farm, L::Quarry};
    for (int frame = 0; frame < 4 * 60 * 40 && (firstAutomationAt < 0.0 || secondLocationAt < 0.0);
         ++frame) {
        // Derived from the frame number, so the factor must match the frame length set above.
        const double now = frame * 0.25;
        for (const L location : order) {
            if (!game().OwnsLocation(location) &&
                game().GetMoney() >= static_cast<std::uint64_t>(db().GetLocationPrice(location))) {
                game().BuyLocation(location, true);
                if (location == L::Farm) {
                    secondLocationAt = now;
                }
            }
        }
        for (const auto& location : game().m_AllLocations) {
            const L type = location->GetLocationType();
            // The best product whose recipe is owned, buying the next recipe when affordable.
            P best = P::None;
            for (const P product : db().GetProductListForDepartment(type)) {
                // Twice the price must be at hand, so a recipe costing 500 is bought from 1,000 on
                // and at least its price is left over.
                if (!game().HasRecipe(product) &&
                    game().GetMoney() >= db().GetProductRecipePrice(product) * 2ull) {
                    game().BuyRecipe(product);
                }
                if (game().HasRecipe(product)) {
                    // The last owned product in the list wins, so "best" rests on the list's
                    // order. A recipe bought just above counts at once.
                    best = product;
                }
            }
            if (game().GetMoney() >= static_cast<std::uint64_t>(db().GetBuildingPrice(type)) * 3 &&
                location->GetSlotCount() < 6) {
                game().BuyBuilding(type);
            }
            if (game().GetMoney() >= db().GetAutomationPrice(type) &&
                location->GetSlotCount() >= 3 && location->GetAutomationCount() == 0) {
                // The player pays here by hand before the automation is added. The price is
                // negated as a signed 32-bit value, so it has to fit one.
                game().ModifyMoney(-static_cast<std::int32_t>(db().GetAutomationPrice(type)));
                game().AddAutomation(type);
                location->GetBuilding(0)->MakeMachine();
                firstAutomationAt = now;
            }
            for (auto& building : location->m_AllBuildings) {
                building->SelectProduct(best);
            }
        }
        // One tap per frame, on the buildings in turn.
        std::vector<Building*> manual;
        // Gathered anew each frame, because the steps above may have added a building or turned
        // one into a machine.
        for (const auto& location : game().m_AllLocations) {
            for (auto& building : location->m_AllBuildings) {
                if (building->IsManual()) {
                    manual.push_back(building.get());
                }
            }
        }
        if (!manual.empty()) {
            // All buildings share the one tap: with three manual ones, frame 7 taps index 1. More
            // buildings do not bring more taps.
            manual[static_cast<std::size_t>(frame) % manual.size()]->OnManual_ButtonPressed();
        }
        host->StepFrames(1);
        for (int v = 1; v < Database::sProductCount; ++v) {
            const auto product = static_cast<P>(v);
            // Sold after the step, so the next frame decides with this income. Products with
            // nothing stored are passed a count of zero.
            game().SellProduct(
                product, static_cast<std::uint32_t>(game().GetProductCountInStorage(product)));
        }
    }
    // Recorded before the checks, so the measured times are reported even when a check fails.
    RecordProperty("SecondLocationSeconds", std::to_string(secondLocationAt));
    RecordProperty("FirstAutomationSeconds", std::to_string(firstAutomationAt));
    // The farm is a goal of the first minutes, not of the first one.
    EXPECT_GT(secondLocationAt, 5 * 60.0);
    // A farm that was not bought leaves -1, which already fails the lower bound.
    EXPECT_LT(secondLocationAt, 15 * 60.0);
    EXPECT_GT(firstAutomationAt, 60.0);
    EXPECT_LT(firstAutomationAt, 40 * 60.0);
}

} // namespace
