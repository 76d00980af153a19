/*
 * Checks one building's production cycle by reading its timers, carried time, worker time and
 * error after hand-made updates. A cycle length goes into the product record, the location is
 * obtained, the product selected, and then a machine or a tap starts production. Time reaches the
 * building through the location's UpdateProduction with explicit seconds, so the tests do not
 * depend on a running frame loop. Two tables vary the storage level and the tap sizes, and the
 * remaining tests cover product changes, error order and loading.
 */
#include "engine/Time.h"
#include "game/simulation/GameFixture.h"

namespace {

using P = Database::Products;
using L = Database::LocationTypes;
using E = Building::EProductionError;

class BuildingTest : public GameFixture {
protected:
    // A building of the lumberyard making Logs in `seconds` per cycle.
    Building& LogsBuilding(int seconds)
    {
        // Written before the product is selected, so the first cycle already sees this length.
        Record(P::Logs).m_ProductionTime = seconds;
        Building& building = Own(L::Lumberyard);
        building.SelectProduct(P::Logs);
        return building;
    }
    Location& Lumberyard() { return *game().GetLocation(L::Lumberyard); }
    float Stored(P product) { return game().GetProductCountInStorage(product); }
    // Passes the seconds in directly. This is separate from the frame length in engine::Time,
    // which the tap tests set on their own.
    void Update(float seconds) { Lumberyard().UpdateProduction(seconds); }
};

TEST_F(BuildingTest, CarriedTimeStartsTheNextCycleEarly)
{
    // A 10 s cycle gets 9.5 + 1.0 = 10.5 s. The spare 0.5 s goes into the next cycle within the
    // same update, and it shortens the duration as well as the timer: 10 - 0.5 = 9.5 for both.
    Building& building = LogsBuilding(10);
    building.MakeMachine();
    Update(9.5f);
    Update(1.0f);
    EXPECT_EQ(Stored(P::Logs), 1.0f);
    EXPECT_FLOAT_EQ(building.m_ActionTimer, 9.5f);
    EXPECT_FLOAT_EQ(building.m_ActionDuration, 9.5f);
}

TEST_F(BuildingTest, AFrameLongerThanTheCycleMakesNoMoreThanItsTimeAllows)
{
    Building& building = LogsBuilding(1);
    building.MakeMachine();
    Update(10.0f);
    // Ten seconds of one-second cycles: nine delivered and the tenth all but done.
    EXPECT_GE(Stored(P::Logs), 9.0f);
    EXPECT_LE(Stored(P::Logs), 10.0f);
}

TEST_F(BuildingTest, WorkerTimeCountsOnlyTheFramesOwnTime)
{
    Building& building = LogsBuilding(4);
    building.MakeMachine();
    // Taken after MakeMachine, so the difference below is purely what the update used up. Charging
    // the carried 0.5 s a second time would show as a drop of 5.0 instead of 4.5.
    const float full = building.GetRemainingWakeTime();
    Update(4.5f); // one cycle ends with 0.5 s to carry
    EXPECT_FLOAT_EQ(building.GetRemainingWakeTime(), full - 4.5f);
}

struct StorageCase {
    int stored;      // Timber units filling the storage besides the building's output
    float timerLeft; // cycle time left before the update
    float delivered; // Logs in storage after the update
    E error;
};

class BlockedStorageTest : public BuildingTest,
                           public ::testing::WithParamInterface<StorageCase> {};

TEST_P(BlockedStorageTest, AFullStorageHoldsTheFinishedCycle)
{
    const StorageCase c = GetParam();
    Building& building = LogsBuilding(10);
    building.MakeMachine();
    Fill(P::Timber, c.stored);
    // Brings the 10 s cycle to exactly timerLeft; the next update of 1 s then either crosses its
    // end or does not.
    Update(10.0f - c.timerLeft);
    Update(1.0f);
    EXPECT_EQ(Stored(P::Logs), c.delivered);
    if (c.stored >= game().GetStorage()) {
        // With the storage full, 5.0 s left still counts down to 4.0. With 0.5 s left the update
        // would end the cycle, so the timer is held at 0.5 until there is room.
        const float expected = c.timerLeft > 1.0f ? c.timerLeft - 1.0f : c.timerLeft;
        EXPECT_FLOAT_EQ(building.m_ActionTimer, expected);
    }
    EXPECT_EQ(building.GetProductionError(), c.error);
}

// The capacity is 200. With 199 stored, the one finished unit takes the last place and no error
// shows. With 200 stored, StorageFull is expected for the cycle that is due, but not for the one
// that still has seconds to run.
INSTANTIATE_TEST_SUITE_P(Table, BlockedStorageTest,
                         ::testing::Values(StorageCase{199, 0.5f, 1.0f, E::None},
                                           StorageCase{200, 0.5f, 0.0f, E::StorageFull},
                                           StorageCase{200, 5.0f, 0.0f, E::None},
                                           StorageCase{100, 0.5f, 1.0f, E::None}));

struct TapCase {
    int cycleSeconds;
    float timerLeft;
    float expectedAfterTap;
};

class TapTest : public BuildingTest, public ::testing::WithParamInterface<TapCase> {};

// A tap cuts a tenth of the whole cycle, not of the time left: 40 s gives 20 - 4 = 16, and 2 s
// gives 1 - 0.2 = 0.8. The 100 s row shows the upper limit, since 5 s come off and not 10.
TEST_P(TapTest, ATapCutsTenPercentWithinItsLimits)
{
    const TapCase c = GetParam();
    Building& building = LogsBuilding(c.cycleSeconds);
    // Without a machine the first tap starts the cycle; a tap during the cycle shortens it.
    ASSERT_TRUE(building.OnManual_ButtonPressed());
    Update(static_cast<float>(c.cycleSeconds) - c.timerLeft);
    ASSERT_TRUE(building.OnManual_ButtonPressed());
    EXPECT_FLOAT_EQ(building.m_ActionTimer, c.expectedAfterTap);
    // A second tap inside the delay cuts nothing.
    building.OnManual_ButtonPressed();
    EXPECT_FLOAT_EQ(building.m_ActionTimer, c.expectedAfterTap);
}

INSTANTIATE_TEST_SUITE_P(Table, TapTest,
                         ::testing::Values(TapCase{40, 20.0f, 16.0f}, TapCase{2, 1.0f, 0.8f},
                                           TapCase{100, 50.0f, 45.0f}));

TEST_F(BuildingTest, ATapPastTheEndLeavesHalfAFrameAndDeliversNextUpdate)
{
    // Fixes the frame length at 0.1 s, from which the 0.05 s expected below follows.
    engine::Time::BeginFrame(0.1f);
    Building& building = LogsBuilding(4);
    building.OnManual_ButtonPressed();
    Update(3.9f);
    // There is 0.1 s left and the tap is worth 0.4 s. The timer stops at half a frame instead of
    // going negative, so the delivery is left to the next update and does not happen inside the
    // tap.
    building.OnManual_ButtonPressed();
    EXPECT_FLOAT_EQ(building.m_ActionTimer, 0.05f);
    EXPECT_EQ(Stored(P::Logs), 0.0f);
    Update(0.1f);
    EXPECT_EQ(Stored(P::Logs), 1.0f);
    EXPECT_TRUE(building.m_Interactable);
}

TEST_F(BuildingTest, ATapLandingExactlyOnZeroStillEndsTheCycle)
{
    engine::Time::Reset(); // no frame yet: half a frame would be nothing
    Building& building = LogsBuilding(2);
    building.OnManual_ButtonPressed();
    Update(1.0f);
    // Set by hand so that the cut, a tenth of 2 s, matches the remaining time exactly.
    building.m_ActionTimer = 0.2f;
    building.OnManual_ButtonPressed(); // 0.2 s left, 0.2 s cut
    // Zero is also the timer of a building with no cycle, as the product change test shows. The
    // timer must therefore stay above it, or the finished unit could be lost.
    EXPECT_GT(building.m_ActionTimer, 0.0f);
    Update(0.01f);
    EXPECT_EQ(Stored(P::Logs), 1.0f);
}

TEST_F(BuildingTest, TappingASleepingWorkerRefillsAndAnnounces)
{
    Building& building = LogsBuilding(4);
    building.MakeMachine();
    // 700 s outlast the worker time. One unit per 4 s stays below the capacity of 200, so storage
    // does not stop the building first.
    for (int i = 0; i < 700; ++i) {
        Update(1.0f);
    }
    // Empties the storage of Logs, which leaves the timed-out worker as the reason for the error.
    game().SellProduct(P::Logs, static_cast<std::uint32_t>(Stored(P::Logs)));
    EXPECT_EQ(building.GetProductionError(), E::AutomationTimedOut);
    // Only what the tap says; buying the lumberyard had its own instruction spoken.
    recorder().m_Spoken.clear();
    EXPECT_TRUE(building.OnManual_ButtonPressed());
    EXPECT_FLOAT_EQ(building.GetRemainingWakeTime(), db().GetAutomationDurationInSecs());
    ASSERT_EQ(recorder().m_Spoken.size(), 1u);
    EXPECT_EQ(recorder().m_Spoken[0], "Accessibility_AutomationRestarted");
    Update(1.0f); // starts the cycle
    Update(1.0f);
    EXPECT_TRUE(building.IsActivelyProducing());
}

TEST_F(BuildingTest, ChangingTheProductDropsTheCycleWithoutRefund)
{
    game().UnlockLocationForPlayer(L::Furnace);
    Building& furnace = *game().GetLocation(L::Furnace)->GetBuilding(0);
    furnace.SelectProduct(P::Metal);
    // Two ore and one coal are exactly one cycle of Metal. Starting takes them at once, hence the
    // empty storage two checks later.
    Fill(P::IronOre, 2);
    Fill(P::Coal, 1);
    ASSERT_TRUE(furnace.OnManual_ButtonPressed());
    EXPECT_EQ(game().m_StorageUsed, 0);
    const float timer = furnace.m_ActionTimer;
    // Selecting the product that is already set must leave the running cycle alone. Choosing
    // another one clears the timer and frees the button, and the ingredients already used do not
    // come back.
    furnace.SelectProduct(P::Metal);
    EXPECT_FLOAT_EQ(furnace.m_ActionTimer, timer);
    furnace.SelectProduct(P::Copper);
    EXPECT_EQ(furnace.m_ActionTimer, 0.0f);
    EXPECT_EQ(game().m_StorageUsed, 0);
    EXPECT_TRUE(furnace.m_Interactable);
}

TEST_F(BuildingTest, WithoutRecipesIngredientsAreAwaitedButNotTaken)
{
    // Gives Timber a need for two Logs through the two parallel lists. The start is refused until
    // they are in storage, yet both are still there afterwards, unlike the furnace's ore and coal.
    Record(P::Timber).m_Ingredients = {P::Logs};
    Record(P::Timber).m_IngredientCount = {2};
    Building& building = Own(L::Lumberyard);
    building.SelectProduct(P::Timber);
    EXPECT_FALSE(building.OnManual_ButtonPressed());
    EXPECT_EQ(building.GetProductionError(), E::MissingIngredients);
    Fill(P::Logs, 2);
    EXPECT_TRUE(building.OnManual_ButtonPressed());
    EXPECT_EQ(Stored(P::Logs), 2.0f);
}

TEST_F(BuildingTest, ErrorsAreReportedInOrder)
{
    Building& building = Own(L::Lumberyard);
    EXPECT_EQ(building.GetProductionError(), E::NoProductSet);
    building.SelectProduct(P::Logs);
    EXPECT_EQ(building.GetProductionError(), E::None);
    building.MakeMachine();
    building.StopAutomation();
    EXPECT_EQ(building.GetProductionError(), E::AutomationTimedOut);
    // Waking the worker clears the time-out, which would otherwise still be an error when the
    // storage is filled.
    EXPECT_TRUE(building.OnWorkerWakeUp_ButtonPressed(false, false));
    Fill(P::Timber, game().GetStorage());
    // No update runs in this test to refresh the flag, so it is cleared by hand to present a
    // building that is not producing.
    building.m_IsProducingThisFrame = false;
    EXPECT_EQ(building.GetProductionError(), E::StorageFull);
}

TEST_F(BuildingTest, NetProductionRatioSubtractsIngredients)
{
    game().UnlockLocationForPlayer(L::Furnace);
    Building& furnace = *game().GetLocation(L::Furnace)->GetBuilding(0);
    EXPECT_EQ(furnace.GetNetProductionRatio(), 0.0f);
    furnace.SelectProduct(P::Metal); // 1 made of 3, in 10 s
    // (1 - 3) / 10 s = -0.2 units per second; without a product the ratio is 0.
    EXPECT_FLOAT_EQ(furnace.GetNetProductionRatio(), -0.2f);
}

TEST_F(BuildingTest, LoadClampsTheCarryAndRebuildsTheState)
{
    Building& building = Own(L::Lumberyard);
    BuildingState state;
    state.m_Manual = true;
    state.m_ActionTimer = 3.0f;
    state.m_ActionDuration = 4.0f;
    // More than a loaded building may carry: 9 s come back as 5. The 3 s left on a manual cycle
    // also have to keep the button locked after loading.
    state.m_CarryOvertime = 9.0f;
    state.m_Product = P::Logs;
    building.Load(state);
    EXPECT_EQ(building.m_CarryOvertime, 5.0f);
    EXPECT_FALSE(building.m_Interactable);
    const BuildingState saved = building.Save();
    EXPECT_EQ(saved.m_ActionTimer, 3.0f);
    EXPECT_EQ(saved.m_Product, P::Logs);
}

} // namespace
