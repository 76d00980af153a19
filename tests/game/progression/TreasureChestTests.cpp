/*
 * Tests what a chest holds and how chests come and go on the map. The content is drawn directly
 * from GenerateChestContent under fixed seeds, and its range is compared with the money and
 * locations behind it. The map is driven by setting m_ChestTimer and stepping the host, or by
 * spawning a chest outright; the chest is then opened, left until its time runs out or replaced.
 * Opening credits the content at once and raises the count of chests found.
 */
#include "ProgressionFixture.h"
#include "engine/Random.h"

#include <algorithm>

namespace progression_test {
namespace {

class TreasureChestTest : public ProgressionFixture {
protected:
    // Money chests only: the draws of many seeds, with their smallest and largest content.
    std::pair<std::uint32_t, std::uint32_t> MoneyRange(int draws = 400)
    {
        // If the draws gave gem chests only, low would stay above high, which the first test
        // catches by asking for low below high.
        std::uint32_t low = UINT32_MAX, high = 0;
        for (int i = 0; i < draws; ++i) {
            const TreasureChestContent content = TreasureChest::GenerateChestContent(game());
            if (content.m_ChestHasGems) {
                EXPECT_GE(content.m_GemValue, 1);
                EXPECT_LE(content.m_GemValue, 3);
                continue;
            }
            low = std::min(low, content.m_GoldValue);
            high = std::max(high, content.m_GoldValue);
        }
        return {low, high};
    }
};

TEST_F(TreasureChestTest, MoneyDependsOnTheMoneyHeldAndTheLocationsOwned)
{
    struct Case {
        const char* what;
        std::uint64_t money;
        std::vector<Location> owned;
        std::uint32_t low, high; // the whole span after the random factor and the price step
    };
    // The first two spans are 15 percent either side of 1000 and of 80000: 0.85 * 80000 = 68000
    // and 1.15 * 80000 = 92000. Ten million in hand does not raise the content in proportion.
    const Case cases[] = {
        {"1000 money, no location", 1000, {}, 850, 1150},
        {"a rich player with farm, furnace and mine",
         10'000'000,
         {Location::Farm, Location::Furnace, Location::Mine},
         68000,
         92000},
        {"the farm alone", 0, {Location::Farm}, 4450, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game, so the locations of the previous case have to go first.
        game().ResetLocations();
        for (const Location where : c.owned) {
            game().UnlockLocationForPlayer(where);
        }
        game().m_Money = c.money;
        engine::Random::Seed(11);
        const auto [low, high] = MoneyRange();
        EXPECT_GE(low, c.low);
        EXPECT_LE(high, c.high);
        EXPECT_LT(low, high);
    }
}

TEST_F(TreasureChestTest, ClaimedChestRewardsRaiseMoneyButNeverGems)
{
    game().m_Money = 1000;
    engine::Random::Seed(5);
    const auto plain = MoneyRange();
    game().m_BoostsAndUpgrades.m_PrecalculatedRewards.AddPercentageModifier(
        BoostBase::RewardType::TreasureChestValue, Location::None, 100);
    // The same seed repeats the same draws, so the added 100 percent shows as exactly twice the
    // smallest and largest sums. Gem chests are still held to 1 to 3 inside MoneyRange.
    engine::Random::Seed(5);
    const auto doubled = MoneyRange();
    EXPECT_EQ(doubled.first, plain.first * 2);
    EXPECT_EQ(doubled.second, plain.second * 2);
}

TEST_F(TreasureChestTest, TheTimerPlacesAChestThatOpensOnceAndCounts)
{
    TreasureChestMap& map = features().GetTreasureChests();
    game().m_ChestTimer = 1.0f;
    host().StepSeconds(1.5);
    ASSERT_TRUE(map.HasTreasureChest());
    const MapPoint at = map.GetTreasureChest()->m_Position;
    EXPECT_NE(std::find(TreasureChestMap::m_TreasureChestPositions.begin(),
                        TreasureChestMap::m_TreasureChestPositions.end(), at),
              TreasureChestMap::m_TreasureChestPositions.end());

    // Both balances are read before opening, because the opening itself credits the content.
    const std::uint64_t money = game().GetMoney();
    const std::uint32_t gems = game().GetPlayerGemCount();
    const auto content = map.OpenTreasureChest();
    ASSERT_TRUE(content.has_value());
    EXPECT_FALSE(map.HasTreasureChest());
    EXPECT_EQ(game().GetTreasureChestFoundCount(), 1);
    EXPECT_EQ(records().playerData_LowFrequency.m_TreasureChestOpenedCount, 1);
    if (content->m_ChestHasGems) {
        EXPECT_EQ(game().GetPlayerGemCount(),
                  gems + static_cast<std::uint32_t>(content->m_GemValue));
    } else {
        EXPECT_EQ(game().GetMoney(), money + content->m_GoldValue);
    }
    EXPECT_FALSE(map.OpenTreasureChest().has_value()) << "only the first tap counts";

    // The timer's removal after the minute leaves the opened chest's count alone.
    host().StepSeconds(61.0);
    EXPECT_FALSE(map.HasTreasureChest());
    EXPECT_EQ(game().GetTreasureChestFoundCount(), 1);
}

TEST_F(TreasureChestTest, AChestNotOpenedInTimeGoesAndANewOneReplacesAnOld)
{
    TreasureChestMap& map = features().GetTreasureChests();
    game().m_ChestTimer = 0.5f;
    host().StepSeconds(1.0);
    ASSERT_TRUE(map.HasTreasureChest());
    host().StepSeconds(60.0);
    EXPECT_FALSE(map.HasTreasureChest());
    EXPECT_GE(game().m_ChestTimer, 4.0f * 60.0f);

    map.SpawnTreasureChest();
    const TreasureChest* first = map.GetTreasureChest();
    // Spawned over a chest that is still there: one remains, and the replaced one is not counted
    // as opened.
    map.SpawnTreasureChest();
    EXPECT_TRUE(map.HasTreasureChest());
    EXPECT_EQ(game().GetTreasureChestFoundCount(), 0);
    (void)first;
}

TEST_F(TreasureChestTest, TheScreenReaderHearsWhatWasInside)
{
    // Answers the game's question whether a screen reader is active. It has to be installed before
    // the chest is opened, as the opening is what produces the spoken text.
    const EventSubscription reader =
        game().Questions().IsScreenReaderActive.Install([] { return true; });
    TreasureChestMap& map = features().GetTreasureChests();
    map.SpawnTreasureChest();
    const auto content = map.OpenTreasureChest();
    ASSERT_TRUE(content.has_value());
    ASSERT_EQ(recorder().m_Spoken.size(), 1u);
    EXPECT_NE(recorder().m_Spoken[0].find(content->m_ChestHasGems
                                              ? std::to_string(content->m_GemValue)
                                              : std::string("Accessibility")),
              std::string::npos);
}

} // namespace
} // namespace progression_test
