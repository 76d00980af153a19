/*
 * Checks how claimed quests and running boosts turn into the factors and flat amounts that the
 * rest of the game asks for. Each test builds its own fake game, adds quests and boosts, and
 * queries its BoostManagement. Quests need CalculateAllModifiers(false) to enter the precalculated
 * table, whereas a boost counts from the moment it starts in a slot. Percentages multiply and flat
 * amounts add up. The last group covers the production answers, which are kept between calls and
 * must follow each change.
 */
#include "FakeBoostGame.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace boosts_test;

namespace {

// Neutral means a factor of exactly 1 and a flat amount of 0, for every reward type at every
// location and product. The values below are the bases that later tests build on: 15 minutes,
// 600.5 seconds, 200 gold and four slots.
TEST(BoostModifiers, NeutralWithoutQuestsOrBoosts)
{
    FakeBoostGame game;
    const BoostManagement& boosts = game.m_Boosts;
    for (int type = 0; type < BoostBase::sRewardTypeCounts; ++type) {
        for (int location = 0; location < DatabaseIdentifiers::sLocationTypeValueCount;
             ++location) {
            EXPECT_EQ(boosts.GetPercentageModifier(static_cast<Reward>(type),
                                                   static_cast<Location>(location)),
                      1.0f);
        }
        for (int product = 0; product < DatabaseIdentifiers::sProductCount; ++product) {
            EXPECT_EQ(
                boosts.GetFlatModifier(static_cast<Reward>(type), static_cast<Product>(product)),
                0);
        }
    }
    EXPECT_EQ(boosts.GetBoostDurationInMin(), 15);
    EXPECT_EQ(boosts.GetAutomationDurationInSecs(), 600.5f);
    EXPECT_EQ(boosts.GetBagOfGoldBoostValue(), 200u);
    EXPECT_EQ(boosts.GetExtraQuickBoostSlots(), 0);
    EXPECT_EQ(boosts.GetBoostSlotCount(), 4);
}

// Sale price factors the catalogue multiplies: the product's location, then None.
float SaleFactor(const BoostManagement& boosts, Location location)
{
    // Both queries are needed because each finds just its own kind: a Farm boost shows up under
    // Farm, a global one under None.
    return boosts.GetPercentageModifier(Reward::SalesPrice, location) *
           boosts.GetPercentageModifier(Reward::SalesPrice, Location::None);
}

TEST(BoostModifiers, ClaimedGlobalQuestAndRunningLocationBoostCombine)
{
    FakeBoostGame game;
    game.AddQuest(MakeClaimedQuest(Reward::SalesPrice, 10));
    game.AddBoost(MakeBoost("FarmPrices", Reward::SalesPrice, 100, Location::Farm));
    game.m_Boosts.CalculateAllModifiers(false);
    game.Start("FarmPrices");

    EXPECT_FLOAT_EQ(SaleFactor(game.m_Boosts, Location::Farm), 2.0f * 1.1f);
    EXPECT_FLOAT_EQ(SaleFactor(game.m_Boosts, Location::Mine), 1.1f);
}

// Two boosts of 50 give 1.5 * 1.5 = 2.25, not 2.0 as adding them would. That product is exact in a
// float, so plain equality holds.
TEST(BoostModifiers, FactorsMultiplyInSinglePrecision)
{
    FakeBoostGame game;
    game.AddBoost(MakeBoost("A", Reward::ProductionSpeed, 50, Location::Farm));
    game.AddBoost(MakeBoost("B", Reward::ProductionSpeed, 50, Location::Farm));
    game.Start("A");
    game.Start("B");
    EXPECT_EQ(game.m_Boosts.GetPercentageModifier(Reward::ProductionSpeed, Location::Farm), 2.25f);

    game.AddQuest(MakeClaimedQuest(Reward::ProductionSpeed, 10, Location::Farm));
    game.m_Boosts.CalculateAllModifiers(false);
    // Built in float with the same steps as the expected calculation, because the comparison below
    // is exact; a double 2.475 rounded at the end could differ in the last bit.
    const float expected = 2.25f * (110.0f / 100.0f);
    EXPECT_EQ(game.m_Boosts.GetPercentageModifier(Reward::ProductionSpeed, Location::Farm),
              expected);
    EXPECT_FLOAT_EQ(expected, 2.475f);
}

// The boost's value is 100 in all cases, so expected is 2 where the boost counts for the query and
// 1 where it doesn't.
struct MatchCase {
    const char* name;
    Reward reward;
    Location boostLocation; // where the running boost points
    Location asked;         // what the consumer asks for
    float expected;
};

class RunningBoostMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RunningBoostMatching, ActsOnlyWhereAsked)
{
    const MatchCase& c = GetParam();
    FakeBoostGame game;
    game.AddBoost(MakeBoost("Boost", c.reward, 100, c.boostLocation));
    game.Start("Boost");
    EXPECT_FLOAT_EQ(game.m_Boosts.GetPercentageModifier(c.reward, c.asked), c.expected);
}

// A global sale boost must not also answer the Farm query: consumers multiply both answers, so it
// would count twice and give 4 instead of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunningBoostMatching,
    ::testing::Values(
        // A global sale boost reaches every product through the None query.
        MatchCase{"SalesNoneAskedNone", Reward::SalesPrice, Location::None, Location::None, 2.0f},
        MatchCase{"SalesNoneAskedFarm", Reward::SalesPrice, Location::None, Location::Farm, 1.0f},
        MatchCase{"SalesMineAskedFarm", Reward::SalesPrice, Location::Mine, Location::Farm, 1.0f},
        // Automation prices ask only for the location, so a global boost changes nothing.
        MatchCase{"AutomationNoneAskedFarm", Reward::AutomationCosts, Location::None,
                  Location::Farm, 1.0f},
        // Global-only types count whatever location the boost names.
        MatchCase{"StorageWithLocation", Reward::StoragePrices, Location::Farm, Location::None,
                  2.0f},
        MatchCase{"ChestValue", Reward::TreasureChestValue, Location::None, Location::None, 2.0f},
        // A bag of gold never counts as a percentage.
        MatchCase{"BagOfGold", Reward::InstantMoney, Location::None, Location::None, 1.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A claimed reward is filed under one location or product and found by asking for exactly that.
// The global -20 on automation costs therefore leaves the Farm's factor at 1, and the recipe
// reward for Timber doesn't appear under None.
TEST(BoostModifiers, ClaimedQuestsCountOnlyAtTheirKey)
{
    FakeBoostGame game;
    game.AddQuest(MakeClaimedQuest(Reward::AutomationCosts, -20));
    game.AddQuest(MakeClaimedQuest(Reward::AutomationDuration, 5, Location::None, Product::Logs));
    game.AddQuest(MakeClaimedQuest(Reward::ProductionOutput, 2, Location::None, Product::Logs));
    game.AddQuest(MakeClaimedQuest(Reward::RecipeCost, 30, Location::None, Product::Timber));
    Quest unclaimed = MakeClaimedQuest(Reward::QuickBoostDuration, 10);
    // Done but not claimed, so its 10 extra minutes must not show and the boost duration stays at
    // 15.
    unclaimed.m_QuestState = Quest::QuestState::Done;
    game.AddQuest(unclaimed);
    game.m_Boosts.CalculateAllModifiers(false);
    const BoostManagement& boosts = game.m_Boosts;

    EXPECT_EQ(boosts.GetPercentageModifier(Reward::AutomationCosts, Location::Farm), 1.0f);
    // Automation time is global whatever product the quest names.
    EXPECT_EQ(boosts.GetFlatModifier(Reward::AutomationDuration, Product::None), 5);
    // The five extra minutes become seconds on top of the base: 5 * 60 + 600.5 = 900.5.
    EXPECT_EQ(boosts.GetAutomationDurationInSecs(), 900.5f);
    EXPECT_EQ(boosts.GetFlatModifier(Reward::ProductionOutput, Product::Logs), 2);
    EXPECT_EQ(boosts.GetFlatModifier(Reward::ProductionOutput, Product::Timber), 0);
    EXPECT_EQ(boosts.GetFlatModifier(Reward::RecipeCost, Product::Timber), 30);
    EXPECT_EQ(boosts.GetFlatModifier(Reward::RecipeCost, Product::None), 0);
    // Only claimed quests count.
    EXPECT_EQ(boosts.GetBoostDurationInMin(), 15);
}

// Both boosts name Logs. Output is a product type, so it counts for Logs and not for Grain;
// automation time ignores the product and is found under None.
TEST(BoostModifiers, RunningFlatBoostsMatchProductOnlyForProductTypes)
{
    FakeBoostGame game;
    game.AddBoost(MakeBoost("Logs", Reward::ProductionOutput, 1, Location::None, Product::Logs));
    game.AddBoost(MakeBoost("Time", Reward::AutomationDuration, 10, Location::None, Product::Logs));
    game.Start("Logs");
    game.Start("Time");
    EXPECT_EQ(game.m_Boosts.GetFlatModifier(Reward::ProductionOutput, Product::Logs), 1);
    EXPECT_EQ(game.m_Boosts.GetFlatModifier(Reward::ProductionOutput, Product::Grain), 0);
    EXPECT_EQ(game.m_Boosts.GetFlatModifier(Reward::AutomationDuration, Product::None), 10);
}

// Two claimed rewards of 100 double the base twice, 200 * 2 * 2 = 800, where adding them would
// give 600. The running bag itself leaves the value alone.
TEST(BoostModifiers, BagOfGoldValueFollowsClaimedQuestsOnly)
{
    FakeBoostGame game;
    game.AddQuest(MakeClaimedQuest(Reward::InstantMoney, 100));
    game.AddQuest(MakeClaimedQuest(Reward::InstantMoney, 100));
    game.AddBoost(MakeBoost("Bag", Reward::InstantMoney, 0));
    game.m_Boosts.CalculateAllModifiers(false);
    game.Start("Bag");
    EXPECT_EQ(game.m_Boosts.GetBagOfGoldBoostValue(), 800u);
}

TEST(BoostModifiers, BagOfGoldValueRoundsTiesToEven)
{
    FakeBoostGame game;
    auto& table = game.m_Boosts.m_PrecalculatedRewards;
    // Adding 0 percent keeps the factor at 1 but makes sure the entry for this type is there
    // before it is dereferenced.
    table.AddPercentageModifier(Reward::InstantMoney, Location::None, 0);
    // A reference straight into the table, so each case can set a factor that whole percentages
    // can't express. It holds as long as the table isn't resized.
    float& factor =
        table.m_RewardType[static_cast<int>(Reward::InstantMoney)]->m_PercentModifier[0];
    // Factors exact in single precision whose products with 200 are exact halves.
    const std::pair<float, std::uint32_t> cases[] = {{0.0625f, 12u}, {0.1875f, 38u}, {1.5f, 300u}};
    for (const auto& [f, expected] : cases) {
        factor = f;
        EXPECT_EQ(game.m_Boosts.GetBagOfGoldBoostValue(), expected) << f;
    }
}

// A boost fixes its length when it starts. The first doesn't lengthen itself and lasts 15 * 60 =
// 900 seconds; the second starts while it runs and gets (15 + 15) * 60 = 1800.
TEST(BoostModifiers, RunningDurationBoostLengthensLaterStartsOnly)
{
    FakeBoostGame game;
    game.AddBoost(MakeBoost("Long", Reward::QuickBoostDuration, 15));
    game.AddBoost(MakeBoost("Other", Reward::SalesPrice, 10));
    game.Start("Long");
    game.Start("Other");
    EXPECT_EQ(game.m_Boosts.GetBoostSlot(0)->GetBoostDurationInSeconds(), 900.0f);
    EXPECT_EQ(game.m_Boosts.GetBoostSlot(1)->GetBoostDurationInSeconds(), 1800.0f);
}

// Extra slots from several quests add up, 1 + 2 = 3, and are reported separately from the actual
// slot count.
TEST(BoostModifiers, RefreshAllAndExtraSlotsFromClaimedQuests)
{
    FakeBoostGame game;
    game.AddQuest(MakeClaimedQuest(Reward::RefreshAll, 0, Location::Workshop));
    game.AddQuest(MakeClaimedQuest(Reward::QuickBoostSlots, 1));
    game.AddQuest(MakeClaimedQuest(Reward::QuickBoostSlots, 2));
    game.m_Boosts.CalculateAllModifiers(false);
    EXPECT_TRUE(game.m_Boosts.HasRefreshAllUnlocked(Location::Workshop));
    EXPECT_FALSE(game.m_Boosts.HasRefreshAllUnlocked(Location::Farm));
    EXPECT_EQ(game.m_Boosts.GetExtraQuickBoostSlots(), 3);
    // The slot count stays four.
    EXPECT_EQ(game.m_Boosts.GetBoostSlotCount(), 4);

    // A later recalculation without the quest keeps the unlock but drops the slots.
    game.m_Quests.clear();
    game.m_Boosts.CalculateAllModifiers(false);
    EXPECT_TRUE(game.m_Boosts.HasRefreshAllUnlocked(Location::Workshop));
    EXPECT_EQ(game.m_Boosts.GetExtraQuickBoostSlots(), 0);
}

TEST(BoostModifiers, TablesGrowOnDemandAndReadNeutralPastTheEnd)
{
    BoostManagement::SModifier modifier;
    EXPECT_EQ(modifier.m_FlatModifier.size(), 33u);
    EXPECT_EQ(modifier.m_PercentModifier.size(), 13u);
    // Index 13 lies just past the 13 initial entries, so the write grows the table to 14. The
    // reads below with 40 and -1 fall outside it and answer the neutral value.
    modifier.AddPercentageModifier(Location::Merchant, 50);
    EXPECT_EQ(modifier.m_PercentModifier.size(), 14u);
    EXPECT_EQ(modifier.GetPercentageModifier(Location::Merchant), 1.5f);
    EXPECT_EQ(modifier.GetPercentageModifier(static_cast<Location>(40)), 1.0f);
    EXPECT_EQ(modifier.GetFlatModifier(static_cast<Product>(40)), 0);
    EXPECT_EQ(modifier.GetFlatModifier(static_cast<Product>(-1)), 0);

    BoostManagement::SPreCalculatedModifiers table;
    EXPECT_EQ(table.m_RewardType.size(), 21u);
    EXPECT_EQ(table.GetFlatModifier(Reward::RecipeCost, Product::Logs), 0);
    // An unknown reward type is neutral too, so callers needn't check the range first.
    EXPECT_EQ(table.GetPercentageModifier(static_cast<Reward>(99), Location::None), 1.0f);
}

TEST(BoostModifiers, CancelAllBoostsReplacesTheSlots)
{
    FakeBoostGame game;
    game.AddBoost(MakeBoost("Prices", Reward::SalesPrice, 100));
    game.Start("Prices");
    // False recalculates the claimed rewards and leaves running boosts alone; true below puts
    // fresh, empty slots in place, so slot pointers fetched earlier must not be used after it.
    game.m_Boosts.CalculateAllModifiers(false);
    EXPECT_TRUE(game.m_Boosts.GetBoostSlot(0)->m_HasQuickBoost);
    game.m_Boosts.CalculateAllModifiers(true);
    EXPECT_EQ(game.m_Boosts.GetBoostSlotCount(), 4);
    EXPECT_FALSE(game.m_Boosts.GetBoostSlot(0)->m_HasQuickBoost);
    EXPECT_EQ(game.m_Boosts.GetBoostSlot(3)->GetName(), "QuickBoost Slot 3");
    // Slot numbers run from 0 to 3; outside that range the answer is null, not a failure.
    EXPECT_EQ(game.m_Boosts.GetBoostSlot(4), nullptr);
    EXPECT_EQ(game.m_Boosts.GetBoostSlot(-1), nullptr);
}

TEST(BoostModifiers, DebugOutputExplainsSkippedSlots)
{
    FakeBoostGame game;
    game.AddBoost(MakeBoost("Bag", Reward::InstantMoney, 0));
    game.AddBoost(MakeBoost("Mine", Reward::SalesPrice, 10, Location::Mine));
    game.Start("Bag");
    game.Start("Mine");
    // Capturing starts after the boosts do, so the log holds just what the query writes.
    engine::testing::LogCapture log;
    game.m_Boosts.GetPercentageModifier(Reward::SalesPrice, Location::Farm, true);
    EXPECT_TRUE(log.Contains("[Boosts] Found Bag of Gold boost. Skipping."));
    EXPECT_TRUE(log.Contains("building type doesn't match"));
    // Slots 0 and 1 hold the bag and the Mine boost; the remaining two are empty and give one
    // message each.
    EXPECT_EQ(log.Count(engine::log::Level::Info, "[Boosts] Found boost that is null"), 2);
}

// The production answers are kept between changes; each change below must show at once, in the
// same answer the plain queries give.
struct ProductionChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture and get the game as
    // their argument.
    void (*change)(FakeBoostGame&);
    float speed;        // ProductionSpeed for the lumberyard afterwards
    std::int32_t extra; // ProductionOutput for Logs afterwards
};

class ProductionAnswers : public ::testing::TestWithParam<ProductionChange> {};

// Asks once to fill the kept answers, applies the change, then asks again. Comparing with the
// plain queries as well catches a kept answer that is stale even where the table's number is
// right, and the Mine shows that other locations stay in step.
TEST_P(ProductionAnswers, FollowEveryChangeOfBoostsAndRewards)
{
    FakeBoostGame game;
    BoostManagement& boosts = game.m_Boosts;
    game.AddBoost(MakeBoost("Fast", Reward::ProductionSpeed, -50, Location::Lumberyard));
    game.AddBoost(MakeBoost("More", Reward::ProductionOutput, 2, Location::None, Product::Logs));
    game.Start("Fast");
    game.Start("More");
    // Asked once, so the answers are kept before the change.
    EXPECT_EQ(boosts.GetProductionSpeedModifier(Location::Lumberyard), 0.5f);
    EXPECT_EQ(boosts.GetProductionOutputModifier(Product::Logs), 2);

    GetParam().change(game);
    EXPECT_EQ(boosts.GetProductionSpeedModifier(Location::Lumberyard), GetParam().speed);
    EXPECT_EQ(boosts.GetProductionOutputModifier(Product::Logs), GetParam().extra);
    EXPECT_EQ(boosts.GetProductionSpeedModifier(Location::Lumberyard),
              boosts.GetPercentageModifier(Reward::ProductionSpeed, Location::Lumberyard));
    EXPECT_EQ(boosts.GetProductionOutputModifier(Product::Logs),
              boosts.GetFlatModifier(Reward::ProductionOutput, Product::Logs));
    EXPECT_EQ(boosts.GetProductionSpeedModifier(Location::Mine),
              boosts.GetPercentageModifier(Reward::ProductionSpeed, Location::Mine));
}

// All cases start from speed 0.5 and output 2. A further -20 gives 0.5 * 0.8 = 0.4 and a claimed
// -10 gives 0.5 * 0.9 = 0.45; halving is exact in binary, so equality can be tested. 901 seconds
// is just past the 900 a boost lasts, so both end. Slot 1 holds the output boost and slot 0 the
// speed boost, which is why cancelling or emptying one leaves the other's answer unchanged.
INSTANTIATE_TEST_SUITE_P(
    BoostModifiers, ProductionAnswers,
    ::testing::Values(
        ProductionChange{"BoostStarts",
                         [](FakeBoostGame& game) {
                             game.AddBoost(MakeBoost("Faster", Reward::ProductionSpeed, -20,
                                                     Location::Lumberyard));
                             game.Start("Faster");
                         },
                         0.4f, 2},
        ProductionChange{"BoostRunsOut",
                         [](FakeBoostGame& game) { game.m_Boosts.UpdateQuickBoosts(901.0f); }, 1.0f,
                         0},
        ProductionChange{"BoostCancelled",
                         [](FakeBoostGame& game) { game.m_Boosts.GetBoostSlot(1)->CancelBoost(); },
                         0.5f, 0},
        ProductionChange{"SlotLoadedEmpty",
                         [](FakeBoostGame& game) {
                             game.m_Boosts.GetBoostSlot(0)->LoadBoostSlot(BoostSlotRecord{});
                         },
                         1.0f, 2},
        ProductionChange{"RewardAdded",
                         [](FakeBoostGame& game) {
                             // Writes to the claimed table directly, without
                             // CalculateAllModifiers, so the kept answers have to notice this path
                             // too: 0.5 * 2 = 1.0 and 2 + 3 = 5.
                             auto& claimed = game.m_Boosts.m_PrecalculatedRewards;
                             claimed.AddPercentageModifier(Reward::ProductionSpeed,
                                                           Location::Lumberyard, 100);
                             claimed.AddFlatModifier(Reward::ProductionOutput, Product::Logs, 3);
                         },
                         1.0f, 5},
        ProductionChange{"QuestClaimed",
                         [](FakeBoostGame& game) {
                             game.AddQuest(MakeClaimedQuest(Reward::ProductionSpeed, -10,
                                                            Location::Lumberyard));
                             game.m_Boosts.CalculateAllModifiers(false);
                         },
                         0.45f, 2},
        ProductionChange{"GameLoaded",
                         [](FakeBoostGame& game) { game.m_Boosts.CalculateAllModifiers(true); },
                         1.0f, 0}),
    [](const ::testing::TestParamInfo<ProductionChange>& caseInfo) { return caseInfo.param.name; });

} // namespace
