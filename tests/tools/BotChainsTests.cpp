/*
 * Checks which products ChainPlanner gives the buildings of a game and what it says one more slot
 * is worth. The fixture makes a new GameHost with ample money, Own brings a location to a number
 * of slots, and Made counts what its buildings produce. A test sets up locations and recipes,
 * builds the planner on that game and calls ChooseProducts with the goods the homestead waits for;
 * the choice is then read back from the buildings themselves.
 */
#include "BotChains.h"
#include "host/GameHost.h"
#include "simulation/Building.h"
#include "simulation/Location.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

class BotChainsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<GameHost>();
        game().m_Money = 100'000'000;
    }

    Gameplay& game() { return host->Game(); }
    Database& db() { return host->Catalogue(); }

    Location& Own(L location, int slots)
    {
        if (game().GetLocation(location) == nullptr) {
            game().UnlockLocationForPlayer(location);
        }
        Location& owned = *game().GetLocation(location);
        // Slots are added up to the wanted count and none are removed, so a later call can enlarge
        // a location: asking for 40 on a quarry with one slot adds 39.
        while (owned.GetSlotCount() < slots) {
            owned.AddNewBuilding();
        }
        return owned;
    }

    std::map<P, int> Made(L location)
    {
        std::map<P, int> made;
        for (const auto& building : game().GetLocation(location)->m_AllBuildings) {
            // A product that no building makes has no entry here, so tests look for its absence
            // with count; at would throw.
            ++made[building->GetProduct()];
        }
        return made;
    }

    std::unique_ptr<GameHost> host;
};

TEST_F(BotChainsTest, AFurnaceGetsItsOreAndCoalFromTheQuarry)
{
    Own(L::Quarry, 6);
    Own(L::Furnace, 2);
    game().BuyRecipe(P::IronOre);
    ChainPlanner planner(game(), db());
    planner.ChooseProducts({});
    const auto furnace = Made(L::Furnace);
    EXPECT_EQ(furnace.at(P::Metal), 2);
    const auto quarry = Made(L::Quarry);
    // Metal takes two ore and one coal a cycle: the ore needs the larger share.
    ASSERT_GT(quarry.count(P::IronOre), 0u);
    ASSERT_GT(quarry.count(P::Coal), 0u);
    EXPECT_GT(quarry.at(P::IronOre), quarry.at(P::Coal));
}

TEST_F(BotChainsTest, NoCraftEatsTheGoodsTheHomesteadWaitsFor)
{
    Own(L::Quarry, 3);
    Own(L::Furnace, 2);
    Own(L::Blacksmith, 2);
    game().BuyRecipe(P::IronOre);
    ChainPlanner planner(game(), db());
    planner.ChooseProducts({});
    ASSERT_EQ(Made(L::Blacksmith).at(P::MetalParts), 2);

    // While metal is gathered for the homestead, metal parts would use it up.
    planner.ChooseProducts({{P::Metal, 200}});
    EXPECT_EQ(Made(L::Blacksmith).count(P::MetalParts), 0u);
    EXPECT_GT(Made(L::Furnace).at(P::Metal), 0);
    EXPECT_TRUE(planner.EatsHomesteadGoods(P::MetalParts, {{P::Metal, 200}}));
    // Metal is the awaited good itself, so making it adds to the 200 and does not use them up.
    EXPECT_FALSE(planner.EatsHomesteadGoods(P::Metal, {{P::Metal, 200}}));
}

TEST_F(BotChainsTest, AGathererThatStarvesAChainIsWorthMoreThanItsOwnGoods)
{
    Own(L::Quarry, 1);
    Own(L::Furnace, 6);
    game().BuyRecipe(P::IronOre);
    ChainPlanner planner(game(), db());
    planner.ChooseProducts({});
    EXPECT_GT(planner.SlotGain(L::Quarry), planner.BestRate(L::Quarry));

    // Forty quarry slots against six furnaces leave no chain short of ore, so one more is worth
    // its own goods and the two figures must be equal.
    Own(L::Quarry, 40);
    planner.ChooseProducts({});
    EXPECT_DOUBLE_EQ(planner.SlotGain(L::Quarry), planner.BestRate(L::Quarry));
}

} // namespace
