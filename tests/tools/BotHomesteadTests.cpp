#include "BotChains.h"
#include "BotHomestead.h"
#include "host/GameHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

// Before the last level, which asks for diamond rings: every location owned and every recipe
// bought but the ones a case leaves out.
void OwnAllBut(GameHost& host, std::initializer_list<P> missing)
{
    Gameplay& game = host.Game();
    game.m_Money = 1'000'000'000;
    for (int v = 3; v <= 10; ++v) {
        game.UnlockLocationForPlayer(static_cast<L>(v));
    }
    for (int v = 1; v < Database::sProductCount; ++v) {
        const auto product = static_cast<P>(v);
        if (std::find(missing.begin(), missing.end(), product) == missing.end() &&
            !game.HasRecipe(product)) {
            game.BuyRecipe(product);
        }
    }
    Homestead& homestead = host.Features().GetHomestead();
    homestead.m_CurrentLevel = homestead.GetLevelCount() - 2;
}

TEST(BotHomesteadTest, TheRecipeAwaitedMayLieAnywhereAlongTheChain)
{
    struct Case {
        std::initializer_list<P> missing;
        P awaited;
    };
    // Raw diamonds feed the cut ones, which feed the ring: two steps down from the level's good.
    for (const Case& c : {Case{{}, P::None}, Case{{P::DiamondRing}, P::DiamondRing},
                          Case{{P::RawDiamonds}, P::RawDiamonds}}) {
        GameHost host;
        OwnAllBut(host, c.missing);
        ChainPlanner planner(host.Game(), host.Catalogue());
        const BotHomestead homestead(host, planner);
        ASSERT_EQ(homestead.Needs().count(P::DiamondRing), 1u);
        EXPECT_EQ(homestead.RecipeToBuy(), c.awaited)
            << Database::ProductTypeName(homestead.RecipeToBuy());
        EXPECT_EQ(homestead.InReach(), c.awaited == P::None);
    }
}

} // namespace
