// The shipped quick boosts, four at a time in every combination (the same boost may run in
// several slots): none makes a price free or sells anything for more than three times its price.
#include "actions/PlayerActions.h"
#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "game/progression/ProgressionFixture.h"
#include "quests/Quest.h"

#include <string>
#include <utility>
#include <vector>

namespace progression_test {
namespace {

// A price to compare with and without boosts. The sale flag marks what the player receives, which
// has an upper limit as well; the others are costs that just have to stay above zero.
struct Price {
    std::string what;
    double value = 0.0;
    bool sale = false;
};

class BoostCombinationTest : public ProgressionFixture {
protected:
    void OwnEverything()
    {
        // Grants the price of each location right before buying it through the normal player
        // action. ASSERT_TRUE leaves this helper alone, not the calling test.
        for (int v = 3; v <= 10; ++v) {
            const auto location = static_cast<Location>(v);
            game().m_Money += static_cast<std::uint64_t>(db().GetLocationPrice(location));
            ASSERT_TRUE(actions::Perform(host().Parts(), actions::BuyLocation{location}));
        }
    }

    // Every price a boost may change, with what it is for.
    std::vector<Price> Prices() const
    {
        std::vector<Price> prices;
        // The list must come out in the same order and length on every call, because the check
        // pairs plain and boosted prices by index.
        for (const ProductData& data : session->Catalogue().m_Products) {
            const std::string name(Database::ProductTypeName(data.m_Product));
            prices.push_back({"sale of " + name,
                              double(session->Catalogue().GetProductSalePrice(data.m_Product)),
                              true});
            if (data.m_RecipePrice > 0) {
                // A recipe at its floor of 1 is free.
                prices.push_back(
                    {"recipe of " + name,
                     double(session->Catalogue().GetProductRecipePrice(data.m_Product)) - 1.0});
            }
        }
        for (int v = 3; v <= 10; ++v) {
            const auto location = static_cast<Location>(v);
            const std::string name(Database::LocationTypeName(location));
            prices.push_back(
                {"building in " + name, double(session->Catalogue().GetBuildingPrice(location))});
            prices.push_back(
                {"worker in " + name, double(session->Catalogue().GetAutomationPrice(location))});
        }
        prices.push_back({"storage", double(session->Game().GetStoragePrice())});
        return prices;
    }

    // Fills all four slots, so ids must hold at least four entries; an id may repeat.
    void Run(const std::vector<std::string>& ids)
    {
        BoostManagement& boosts = game().m_BoostsAndUpgrades;
        // Stops here if the slot count differs, before the loop dereferences slots 0 to 3.
        ASSERT_EQ(boosts.GetBoostSlotCount(), 4);
        for (int i = 0; i < 4; ++i) {
            boosts.GetBoostSlot(i)->ActivateBoost(ids[static_cast<std::size_t>(i)]);
        }
    }

    void StopAll()
    {
        BoostManagement& boosts = game().m_BoostsAndUpgrades;
        for (int i = 0; i < 4; ++i) {
            boosts.GetBoostSlot(i)->CancelBoost();
        }
    }

    // Every multiset of four boosts against the prices without boosts.
    void CheckEveryCombination(const std::string& when)
    {
        // Taken with no boost running but with claimed rewards included, so the comparison shows
        // the effect of the boosts alone.
        const std::vector<Price> plain = Prices();
        std::vector<std::string> ids;
        for (const QuickBoost& boost : db().GetQuickBoosts()) {
            ids.push_back(boost.m_ID);
        }
        // Each inner index starts at the outer one, so every choice is tried once regardless of
        // order, repeats included. Two boosts a and b give five runs: aaaa, aaab, aabb, abbb,
        // bbbb.
        const std::size_t n = ids.size();
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a; b < n; ++b) {
                for (std::size_t c = b; c < n; ++c) {
                    for (std::size_t d = c; d < n; ++d) {
                        const std::vector<std::string> running{ids[a], ids[b], ids[c], ids[d]};
                        Run(running);
                        const std::vector<Price> boosted = Prices();
                        // Stopped before the checks, so the slots are empty for the next
                        // combination and also when a failure returns early.
                        StopAll();
                        const std::string names =
                            when + ": " + ids[a] + ", " + ids[b] + ", " + ids[c] + ", " + ids[d];
                        for (std::size_t k = 0; k < plain.size(); ++k) {
                            // Already free without boosts, for instance a recipe at its floor,
                            // which is listed as 1 - 1 = 0; the boosts can't be blamed for it.
                            if (plain[k].value <= 0.0) {
                                continue;
                            }
                            EXPECT_GT(boosted[k].value, 0.0)
                                << boosted[k].what << " free with " << names;
                            if (plain[k].sale) {
                                // Exactly three times is still allowed: a sale price of 100 may
                                // reach 300.
                                EXPECT_LE(boosted[k].value, 3.0 * plain[k].value)
                                    << boosted[k].what << " with " << names;
                            }
                        }
                        // Ends all four loops at the first failing combination; otherwise one bad
                        // boost would be reported again for each combination containing it.
                        if (HasFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
};

TEST_F(BoostCombinationTest, NoFourBoostsMakeAnythingFreeOrTripleASale)
{
    OwnEverything();
    CheckEveryCombination("a new kingdom");
}

// Claimed rewards already take off recipe and building prices: the boosts must leave room.
TEST_F(BoostCombinationTest, NoFourBoostsMakeAnythingFreeWithEveryQuestClaimed)
{
    OwnEverything();
    for (const auto& quest : db().GetQuests()) {
        quest->Grandfather(true);
    }
    // Claimed rewards are precalculated, so the quests have no effect until this runs. False keeps
    // the existing slots.
    game().m_BoostsAndUpgrades.CalculateAllModifiers(false);
    CheckEveryCombination("every quest claimed");
}

} // namespace
} // namespace progression_test
